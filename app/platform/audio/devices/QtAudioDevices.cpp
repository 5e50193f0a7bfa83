/*
 * Creates the Qt Multimedia classes behind the AudioDevices interface. The objects are made
 * without a parent, so the caller owns them.
 */
#include "QtAudioDevices.h"

#include "QtAudioInput.h"
#include "QtAudioOutput.h"

bool QtAudioDevices::hasOutputDevice() const
{
    return QtAudioOutput::hasDevice();
}

AudioOutput *QtAudioDevices::createOutput()
{
    return new QtAudioOutput;
}

AudioInput *QtAudioDevices::createInput(int preferredRate, int preferredChannels)
{
    return new QtAudioInput(nullptr, preferredRate, preferredChannels);
}
