#pragma once

#include "RecordPanel.h"

#include <QPointer>
#include <QTimer>
#include <memory>

class AppPlugin;
class HostCaptureSession;

// The phone form of the recording panel: capture through the host plug-in,
// polled by a worker thread (HostCaptureSession), with the 32-bar waveform
// of PhoneWaveform. Confirm hands the clip on once the loop has ended, so
// that every chunk the host still delivers is in it; a host that never ends
// is waited for at most confirmWaitMs, then the clip keeps what came so far.
// A new capture starts only once the previous loop has ended: while it still
// runs the start is carried out when it ends. Neither waits on the main
// thread: the loop's end arrives as a queued notice, the bound is a timer.
class PhoneRecordPanel : public RecordPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its action panel")

public:
    static constexpr int DefaultConfirmWaitMs = 2000;
    static constexpr int ClipRate = 16000;

    explicit PhoneRecordPanel(AppPlugin *host, QObject *parent = nullptr);
    ~PhoneRecordPanel() override;

    // The host's stopRecordAudio().
    void stopRecord() override;

    void setConfirmWaitMs(int ms) { m_confirmWaitMs = ms; }
    // Seeds the waveform's randomness of later recordings (tests).
    void setRandomSeed(quint32 seed) { m_seed = seed; }
    // A capture loop is still running (possibly one that was cancelled).
    bool isLoopRunning() const;

signals:
    // The loop of the last capture has ended.
    void captureLoopEnded();

protected:
    bool beginCapture() override;
    void abortCapture() override;
    void finishCapture() override;

private:
    void launch();
    void handOnCollected();
    void onConfirmWaitExpired();
    void onBarsReady();
    void onLoopEnded(quint64 generation);
    void dropSession();

    QPointer<AppPlugin> m_host;
    std::shared_ptr<HostCaptureSession> m_session;
    bool m_capturing = false;
    bool m_pendingStart = false;
    bool m_stopRequested = false;
    // The confirmed clip waits for the loop's end (or m_confirmWait).
    bool m_awaitingEnd = false;
    // A confirm gave up on this loop: its host ignores the stop.
    bool m_loopOverran = false;
    QTimer *m_confirmWait;
    int m_confirmWaitMs = DefaultConfirmWaitMs;
    quint32 m_seed;
    quint64 m_generation = 0;
};
