/*
 * Captures from the default microphone and emits the samples as 16-bit PCM. start() chooses a
 * format and opens a QAudioSource that pushes its data into a CaptureDevice. That device passes
 * the bytes to takeBytes(), which regroups them into whole frames, converts them with toPcm16()
 * and emits samplesCaptured. Rate and channels stay as the device delivers them, so a receiver has
 * to go by sampleRate() and channelCount(), not by the format it asked for.
 */
#include "QtAudioInput.h"

#include "SoundCardLogging.h"

#include <QAudioSource>
#include <QMediaDevices>
#include <QtEndian>
#include <algorithm>
#include <cmath>

// The device the source writes its samples into, handing them to the input.
class QtAudioInput::CaptureDevice : public QIODevice
{
public:
    explicit CaptureDevice(QtAudioInput *input) : m_input(input) {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Reports every byte as taken even when a frame is incomplete, because takeBytes() keeps the
    // rest itself.
    qint64 writeData(const char *data, qint64 size) override
    {
        m_input->takeBytes(data, size);
        return size;
    }

private:
    QtAudioInput *m_input;
};

QtAudioInput::QtAudioInput(QObject *parent, int preferredRate, int preferredChannels)
    : AudioInput(parent)
{
    m_wanted.setSampleRate(preferredRate);
    m_wanted.setChannelCount(preferredChannels);
    m_wanted.setSampleFormat(QAudioFormat::Int16);
}

QtAudioInput::~QtAudioInput()
{
    stop();
}

QAudioFormat QtAudioInput::chooseFormat(const QAudioDevice &device, const QAudioFormat &wanted)
{
    if (device.isNull()) {
        return {};
    }
    if (device.isFormatSupported(wanted)) {
        return wanted;
    }
    QAudioFormat preferred = device.preferredFormat();
    // A format with an unknown sample type is not valid, so Int16 is tried in its place with the
    // device's own rate and channels.
    if (preferred.sampleFormat() == QAudioFormat::Unknown) {
        preferred.setSampleFormat(QAudioFormat::Int16);
    }
    if (preferred.isValid() && device.isFormatSupported(preferred)) {
        return preferred;
    }
    return {};
}

QByteArray QtAudioInput::toPcm16(const QByteArray &bytes, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::Int16:
        return bytes;
    case QAudioFormat::UInt8: {
        QByteArray out(bytes.size() * 2, Qt::Uninitialized);
        auto *dst = reinterpret_cast<qint16 *>(out.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Unsigned samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            dst[i] = qToLittleEndian(qint16((int(quint8(bytes.at(i))) - 128) << 8));
        }
        return out;
    }
    case QAudioFormat::Int32: {
        const qsizetype count = bytes.size() / 4;
        QByteArray out(count * 2, Qt::Uninitialized);
        auto *dst = reinterpret_cast<qint16 *>(out.data());
        for (qsizetype i = 0; i < count; ++i) {
            const qint32 v = qFromLittleEndian<qint32>(bytes.constData() + i * 4);
            // Keeps the upper 16 bits without rounding: 0x12345678 becomes 0x1234.
            dst[i] = qToLittleEndian(qint16(v >> 16));
        }
        return out;
    }
    case QAudioFormat::Float: {
        const qsizetype count = bytes.size() / 4;
        QByteArray out(count * 2, Qt::Uninitialized);
        auto *dst = reinterpret_cast<qint16 *>(out.data());
        for (qsizetype i = 0; i < count; ++i) {
            float v = qFromLittleEndian<float>(bytes.constData() + i * 4);
            // std::clamp lets NaN through and std::lround has no defined result for it. Infinities
            // are silenced here too, not turned into full scale.
            if (!std::isfinite(v)) {
                v = 0.0f;
            }
            v = std::clamp(v, -1.0f, 1.0f);
            // The factor 32767 keeps both ends within 16 bits: 1.0 gives 32767, -1.0 gives -32767
            // and 0.5 gives 16384.
            dst[i] = qToLittleEndian(qint16(std::lround(v * 32767.0f)));
        }
        return out;
    }
    default:
        return {};
    }
}

bool QtAudioInput::start()
{
    if (m_source) {
        resume();
        return true;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        setErrorText(QStringLiteral("no audio input device"));
        qCCritical(lcMicrophone) << "##no microphone found";
        return false;
    }
    m_format = chooseFormat(device, m_wanted);
    if (!m_format.isValid()) {
        setErrorText(QStringLiteral("the microphone refuses every format"));
        qCCritical(lcMicrophone) << "##microphone refuses every format:" << device.description();
        return false;
    }
    m_source = std::make_unique<QAudioSource>(device, m_format);
    // Room for 200 ms of sound, which is 6400 bytes at 16000 Hz mono 16-bit. The size has to be
    // set before start() to take effect.
    m_source->setBufferSize(m_format.bytesForDuration(200000));
    // Push mode: the source writes what it captures into our device. (The
    // device that pull mode hands out reads nothing on some backends.)
    m_device = std::make_unique<CaptureDevice>(this);
    // Needs to be open before the source starts, since a closed QIODevice refuses writes.
    m_device->open(QIODevice::WriteOnly);
    m_source->start(m_device.get());
    if (m_source->error() != QAudio::NoError) {
        setErrorText(QStringLiteral("the microphone cannot be opened"));
        qCCritical(lcMicrophone) << "##failed to open microphone:" << device.description()
                                 << m_source->error();
        // With the source gone, a later start() opens the device afresh and does not take the
        // resume path at the top.
        m_source.reset();
        m_device.reset();
        m_format = {};
        return false;
    }
    // Connected only after a successful start, so a failure to open is reported by the return
    // value and not by failed() as well. The error check tells a breakdown from an ordinary
    // stop(), which also ends in StoppedState.
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError) {
            qCCritical(lcMicrophone) << "##microphone stopped:" << m_source->error();
            emit failed(QStringLiteral("the microphone stopped"));
        }
    });
    qCInfo(lcMicrophone) << "microphone" << device.description() << "opened at"
                         << m_format.sampleRate() << "Hz," << m_format.channelCount()
                         << "channel(s)," << m_format.sampleFormat();
    return true;
}

void QtAudioInput::takeBytes(const char *data, qint64 size)
{
    // Keep a partial frame for the next delivery.
    const int frameBytes = m_format.bytesPerFrame();
    m_partialFrame.append(data, size);
    if (frameBytes <= 0 || m_partialFrame.size() < frameBytes) {
        return;
    }
    // With 4-byte frames and 10 bytes collected, 8 go out and 2 wait for the next delivery.
    const qsizetype whole = m_partialFrame.size() - m_partialFrame.size() % frameBytes;
    const QByteArray bytes = m_partialFrame.left(whole);
    m_partialFrame.remove(0, whole);
    emit samplesCaptured(toPcm16(bytes, m_format.sampleFormat()));
}

void QtAudioInput::suspend()
{
    if (m_source && m_source->state() == QAudio::ActiveState) {
        m_source->suspend();
    }
}

void QtAudioInput::resume()
{
    if (m_source && m_source->state() == QAudio::SuspendedState) {
        m_source->resume();
    }
}

void QtAudioInput::stop()
{
    if (!m_source) {
        return;
    }
    m_source->stop();
    // The source goes before the device it writes into. m_format is kept, so sampleRate() and
    // channelCount() still describe the last capture.
    m_source.reset();
    m_device.reset();
    // A leftover piece of a frame would shift every sample of the next capture.
    m_partialFrame.clear();
}

bool QtAudioInput::isActive() const
{
    // A suspended or idle source still counts as active.
    return m_source && m_source->state() != QAudio::StoppedState;
}
