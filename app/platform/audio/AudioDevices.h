#pragma once

#include <QtPlugin>

class AudioInput;
class AudioOutput;

// The sound card: its output and its microphone. They are made by a library
// of their own (see AudioDeviceLibrary), loaded when sound is first needed,
// so that Qt Multimedia and the sound server's client libraries behind it
// are not loaded before the app's first frame.
class AudioDevices
{
public:
    virtual ~AudioDevices() = default;

    // True when the system has an audio output device at all.
    virtual bool hasOutputDevice() const = 0;
    // New objects without a parent: the caller owns them.
    virtual AudioOutput *createOutput() = 0;
    virtual AudioInput *createInput(int preferredRate, int preferredChannels) = 0;
};

#define KoutouAudioDevicesIid "org.koutou.AudioDevices/1.0"
Q_DECLARE_INTERFACE(AudioDevices, KoutouAudioDevicesIid)
