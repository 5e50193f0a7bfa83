#pragma once

#include "AudioInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <memory>

class QAudioSource;

// The microphone through Qt Multimedia. It asks the default input device for
// the preferred format given at construction (16 000 Hz mono 16-bit unless
// told otherwise); when the device cannot deliver it, it takes the device's
// own preferred format and converts its samples to 16-bit, leaving rate and
// channels as they are (the capture pipeline resamples).
class QtAudioInput : public AudioInput
{
    Q_OBJECT

public:
    explicit QtAudioInput(QObject *parent = nullptr, int preferredRate = 16000,
                          int preferredChannels = 1);
    ~QtAudioInput() override;

    bool start() override;
    void suspend() override;
    void resume() override;
    void stop() override;

    bool isActive() const override;
    int sampleRate() const override { return m_format.sampleRate(); }
    int channelCount() const override { return m_format.channelCount(); }

    // Picks the format to open a device with: the wanted one when supported,
    // else the device's preferred one when its sample type can be converted,
    // else an invalid format.
    static QAudioFormat chooseFormat(const QAudioDevice &device, const QAudioFormat &wanted);
    // Converts samples of a supported format to 16-bit signed PCM.
    static QByteArray toPcm16(const QByteArray &bytes, QAudioFormat::SampleFormat format);

private:
    class CaptureDevice;
    void takeBytes(const char *data, qint64 size);

    QAudioFormat m_wanted;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<CaptureDevice> m_device;
    QByteArray m_partialFrame;
};
