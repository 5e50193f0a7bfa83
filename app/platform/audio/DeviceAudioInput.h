#pragma once

#include "AudioInput.h"

#include <memory>

// The sound card's microphone, made through the sound card library when the
// input is first started, so that an input can be made (with its screen)
// before that library is loaded.
class DeviceAudioInput : public AudioInput
{
    Q_OBJECT

public:
    explicit DeviceAudioInput(QObject *parent = nullptr, int preferredRate = 16000,
                              int preferredChannels = 1);
    ~DeviceAudioInput() override;

    bool start() override;
    void suspend() override;
    void resume() override;
    void stop() override;

    bool isActive() const override;
    int sampleRate() const override;
    int channelCount() const override;

private:
    int m_preferredRate;
    int m_preferredChannels;
    std::unique_ptr<AudioInput> m_input;
};
