#pragma once

#include "AppPluginRegistry.h"
#include "ClockAudioOutput.h"
#include "FakeAppPlugin.h"
#include "KoutouServerProcess.h"
#include "ManualAudioClock.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "RecordPanel.h"
#include "ScreenCatalog.h"
#include "SynthesizedVoice.h"
#include "appmain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

// The app's main window against the real koutou-server: the seed learner
// signed in, recordings from the fake host fed with synthesised speech, and
// every player on a manual clock that the test moves on.
class E2eRig
{
public:
    KoutouServerProcess server;
    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    ManualAudioClock clock;
    std::unique_ptr<appmain> router;

    bool start()
    {
        if (!server.start()) {
            qWarning().noquote() << server.errorString();
            return false;
        }
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        conf.setQXUserId(QStringLiteral("13800138000"));
        AppPluginRegistry::registerPlugin(&host);
        router = std::make_unique<appmain>(&conf, &host, ScreenCatalog::screens(), &constants);
        return true;
    }

    ~E2eRig() { AppPluginRegistry::registerPlugin(nullptr); }

    template<class Player> void silence(Player *player)
    {
        player->setOutput(new ClockAudioOutput(&clock));
    }

    // Runs the event loop, moving the clock on so that speech plays out,
    // until the condition holds; false after timeoutMs of real time.
    bool settle(const std::function<bool()> &condition, int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs) {
                return false;
            }
            clock.advanceMs(100);
            QTest::qWait(10);
        }
        return true;
    }

    // Says the text into the recording panel and confirms it.
    bool speak(RecordPanel *panel, const QString &text)
    {
        const QByteArray voice = SynthesizedVoice::say(server.baseUrl(), text);
        if (voice.isEmpty() || !settle([panel] { return panel->isRecording(); }, 5000)) {
            return false;
        }
        host.enqueueSpeech(voice);
        panel->confirm();
        return true;
    }

    // One request of the logic server, answered synchronously.
    QJsonObject call(const QString &path, const QJsonObject &body)
    {
        QXHttpRequest request;
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        request.postJson(QUrl(server.baseUrl().toString() + path), body);
        if (!completed.wait(30000)) {
            return {};
        }
        return QJsonDocument::fromJson(completed.first().at(2).toByteArray()).object();
    }
};
