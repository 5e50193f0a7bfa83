#pragma once

#include "AppPlugin.h"

#include <QByteArray>
#include <QQueue>
#include <QStringList>
#include <condition_variable>
#include <mutex>

// A scriptable host plug-in for tests: it records every call by name, raises
// the five host events on demand, and delivers scripted capture chunks to
// the capture loop (blocking like the phone's host until one is there).
class FakeAppPlugin : public AppPlugin
{
    Q_OBJECT

public:
    explicit FakeAppPlugin(QObject *parent = nullptr);

    int statusBarHeight = 96;

    // Names of the operations called, in order ("startRecordAudio", ...).
    QStringList calls() const;
    int callCount(const QString &operation) const;
    void clearCalls();
    QVariantMap lastLoginInfo;
    QVariantMap lastCameraIntent;

    void raise(const QString &eventName, const QVariantMap &info)
    {
        emit hostEvent(eventName, info);
    }

    // Capture script: chunks handed out by getRecordAudio() in order. After
    // the last chunk, the capture ends (an empty chunk) once stopRecordAudio()
    // was called or endCapture() says so; until then getRecordAudio() waits.
    void enqueueChunk(const QByteArray &chunk);
    // A whole recording (16-bit PCM, 16 kHz mono) as the host hands it out:
    // chunks of 100 ms (3200 bytes), the last one shorter.
    void enqueueSpeech(const QByteArray &pcm);
    void enqueueRecord(const std::optional<QVariantMap> &record);
    void endCapture();

    int getStatusBarHeight() override;
    void checkRecordPermission() override;
    void getImagesByCamera() override;
    void getImagesByCameraHistory(const QVariantMap &intentInfo) override;
    void displayAgreementDoc() override;
    void displayPrivateDoc() override;
    void displayAgreementDocInMine() override;
    void saveLoginInfo(const QVariantMap &info) override;
    void userLogout() override;
    void startRecordAudio() override;
    void stopRecordAudio() override;
    std::optional<QVariantMap> getRecordAudio() override;
    void QXOnBack() override;

private:
    void record(const QString &operation);

    // Standard primitives, whose hand-over the thread checker sees (a
    // QWaitCondition wait is invisible to it).
    mutable std::mutex m_mutex;
    std::condition_variable m_chunkReady;
    QStringList m_calls;
    QQueue<std::optional<QVariantMap>> m_records;
    bool m_captureEnded = false;
};
