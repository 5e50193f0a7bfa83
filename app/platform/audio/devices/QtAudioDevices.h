#pragma once

#include "AudioDevices.h"

#include <QObject>

// The entry of the sound card library: the output and the microphone
// through Qt Multimedia.
class QtAudioDevices : public QObject, public AudioDevices
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KoutouAudioDevicesIid)
    Q_INTERFACES(AudioDevices)

public:
    bool hasOutputDevice() const override;
    AudioOutput *createOutput() override;
    AudioInput *createInput(int preferredRate, int preferredChannels) override;
};
