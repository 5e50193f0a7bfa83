#pragma once

#include "AudioApiExport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// A source of microphone samples. Whatever the device delivers, samplesCaptured()
// carries interleaved 16-bit signed little-endian PCM at sampleRate() with
// channelCount() channels; both are known once start() has succeeded.
//
// The Qt Multimedia implementation is QtAudioInput; tests use a fake that
// emits scripted samples.
class KOUTOU_AUDIO_API AudioInput : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioInput() override;

    // Opens the device and starts delivering. False when there is no
    // microphone or it refuses every format; errorText() then says why.
    virtual bool start() = 0;
    // Stops delivering without closing the device (resume continues).
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Closes the device.
    virtual void stop() = 0;

    virtual bool isActive() const = 0;
    virtual int sampleRate() const = 0;
    virtual int channelCount() const = 0;
    QString errorText() const { return m_errorText; }

signals:
    void samplesCaptured(const QByteArray &pcm16);
    // The device stopped on its own (unplugged, taken away).
    void failed(const QString &reason);

protected:
    void setErrorText(const QString &text) { m_errorText = text; }

private:
    QString m_errorText;
};
