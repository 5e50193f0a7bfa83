#pragma once

#include "FakeAppPlugin.h"
#include "Hand.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <memory>

class QQuickWindow;

// The whole app in its real window (offscreen, 600 × 1067 pixels), a fake
// host, a learner signed in, against a scripted server that answers every
// list, record and store with a small fixture, and a hand to press it.
class PressRig
{
public:
    static inline const QString Learner = QStringLiteral("13800138000");

    // tested: whether the learner's record says the level test was done
    // (the course tab then recommends a course instead of the test).
    // failOnce: paths whose first request (after the start's record) fails
    // in transfer (an HTTP error status).
    explicit PressRig(bool tested = true, const QStringList &failOnce = {});
    ~PressRig();

    // False with why() when the window did not come up.
    bool ready() const { return m_window != nullptr; }
    QString why() const { return m_why; }

    // Shows a screen the way a learner reaches it: a tab by its label,
    // then the control that opens it ("练习设置" on "我的", ...); a step
    // "camera:MODE" is a photo from the host's camera in that mode.
    bool open(const QString &route);
    // Waits (bounded) until the condition holds, the window drawing.
    bool settle(const std::function<bool()> &condition, int timeoutMs = 15000);
    QString current() const { return router->currentDisplayName(); }

    ScriptedHttpServer server;
    QTemporaryDir dataDir;
    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    std::unique_ptr<appmain> router;
    QQmlApplicationEngine engine;
    std::unique_ptr<Hand> hand;

    static QByteArray textScene(const QString &scId, const QString &title, bool favorite = false,
                                const QString &reportId = QString());
    static QByteArray pictureScene(const QString &scId, const QString &title, const QUrl &base);
    // A photo of a page with one line on it, as the camera delivers it (JPEG).
    static QByteArray photo();

private:
    void script(bool tested, const QStringList &failOnce);

    QQuickWindow *m_window = nullptr;
    QString m_why;
};
