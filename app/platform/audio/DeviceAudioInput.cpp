/*
 * Forwards its calls to an inner input that the first start() creates and later ones reuse. Until
 * then suspend(), resume() and stop() do nothing, and the rate and channel count are 0, so callers
 * must start it before they rely on the format. The inner input's signals are passed on as this
 * object's own.
 */
#include "DeviceAudioInput.h"

#include "AudioDeviceLibrary.h"
#include "AudioDevices.h"
#include "QXLogging.h"

DeviceAudioInput::DeviceAudioInput(QObject *parent, int preferredRate, int preferredChannels)
    : AudioInput(parent), m_preferredRate(preferredRate), m_preferredChannels(preferredChannels)
{
}

DeviceAudioInput::~DeviceAudioInput() = default;

bool DeviceAudioInput::start()
{
    if (!m_input) {
        AudioDevices *devices = AudioDeviceLibrary::devices();
        if (!devices) {
            setErrorText(QStringLiteral("the sound card library is missing"));
            qCCritical(lcRecord) << "##no microphone found";
            return false;
        }
        m_input.reset(devices->createInput(m_preferredRate, m_preferredChannels));
        // Connected only when the inner input is made, so starting again does not deliver the
        // samples twice.
        connect(m_input.get(), &AudioInput::samplesCaptured, this, &AudioInput::samplesCaptured);
        connect(m_input.get(), &AudioInput::failed, this, &AudioInput::failed);
    }
    const bool started = m_input->start();
    // Copied after a success too, so the text of an earlier failed attempt does not linger.
    setErrorText(m_input->errorText());
    return started;
}

void DeviceAudioInput::suspend()
{
    if (m_input) {
        m_input->suspend();
    }
}

void DeviceAudioInput::resume()
{
    if (m_input) {
        m_input->resume();
    }
}

void DeviceAudioInput::stop()
{
    if (m_input) {
        m_input->stop();
    }
}

bool DeviceAudioInput::isActive() const
{
    return m_input && m_input->isActive();
}

int DeviceAudioInput::sampleRate() const
{
    return m_input ? m_input->sampleRate() : 0;
}

int DeviceAudioInput::channelCount() const
{
    return m_input ? m_input->channelCount() : 0;
}
