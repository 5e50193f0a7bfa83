/*
 * Records from a capture pipeline and shows its spectrum as bars. beginCapture switches recording
 * on and resumes the input; stopRecord reverses both, takes the clip and can write it to a file
 * named after the voice id. Between recordings the input is paused rather than closed. One timer
 * drives the waveform, and a change of visibility or pause state has to be followed by
 * updateFrameTimer, which starts or stops it.
 */
#include "DesktopRecordPanel.h"

#include "CapturePipeline.h"
#include "DeviceAudioInput.h"
#include "QXLogging.h"
#include "StartupSettings.h"
#include "WavWriter.h"
#include "WaveformModel.h"

#include <QCoreApplication>
#include <QDir>

DesktopRecordPanel::DesktopRecordPanel(CapturePipeline *pipeline, QObject *parent)
    : RecordPanel(new WaveformModel(832.0, 360.0, true), parent),
      m_pipeline(pipeline ? pipeline : new CapturePipeline(new DeviceAudioInput))
{
    m_pipeline->setParent(this);
    m_recordingsDir = StartupSettings::resolve(QCoreApplication::arguments()).recordingsDir;
    m_frameTimer.setInterval(FrameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &DesktopRecordPanel::updateFrame);
    connect(m_pipeline, &CapturePipeline::inputFailed, this, [this](const QString &reason) {
        qCCritical(lcRecord) << "##microphone failed:" << reason;
        abandonRecording(MicrophoneUnavailableText);
    });
    // Started after inputFailed is connected, so that a failure raised during the start is already
    // heard.
    m_pipeline->startInput();
    updateFrame();
}

DesktopRecordPanel::~DesktopRecordPanel() = default;

QString DesktopRecordPanel::fileNameFor(const QString &voiceId)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(voiceId.size());
    for (const QChar c : voiceId) {
        const bool control =
            c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
        name.append(control || unsafe.contains(c) ? QLatin1Char('_') : c);
    }
    // The separators are replaced by now, so ../a has become .._a and ends as ___a.
    name.replace(QLatin1String(".."), QLatin1String("__"));
    if (name.isEmpty()) {
        name = QStringLiteral("recording");
    }
    // Keep within the 255 bytes a file name may have.
    while (name.toUtf8().size() > 200) {
        // Bytes are counted, not characters: 67 characters of 3 bytes make 201, so one is cut and
        // 198 remain. The suffix adds 4 more.
        name.chop(1);
    }
    return name + QLatin1String(".wav");
}

QString DesktopRecordPanel::filePathFor(const QString &voiceId) const
{
    return QDir(m_recordingsDir).filePath(fileNameFor(voiceId));
}

bool DesktopRecordPanel::beginCapture()
{
    // An input that is not available gets one more try to start before the recording is refused.
    if (!m_pipeline->isInputAvailable() && !m_pipeline->startInput()) {
        emit record_unavailable(MicrophoneUnavailableText);
        return false;
    }
    // Peaks left from the last recording would otherwise still show in the first frames of this
    // one.
    m_spectrumWaveform.reset();
    m_pipeline->setRecording(true);
    m_pipeline->setInputPaused(false);
    updateFrameTimer();
    return true;
}

std::optional<AudioClip> DesktopRecordPanel::stopRecord(bool isSave)
{
    m_pipeline->setRecording(false);
    m_pipeline->setInputPaused(true);
    updateFrameTimer();
    std::optional<AudioClip> clip = m_pipeline->takeRecording();
    if (!clip) {
        qCCritical(lcRecord) << "##failed to get audio recording";
        return std::nullopt;
    }
    qCInfo(lcRecord) << "recording format: PCM16, mix rate" << clip->mixRate << ", stereo"
                     << clip->stereo;
    if (isSave) {
        const QString path = filePathFor(voiceId());
        QString error;
        if (WavWriter::write(path, *clip, &error)) {
            qCInfo(lcRecord) << "recording saved to" << QDir::toNativeSeparators(path);
        } else {
            qCCritical(lcRecord) << "##failed to save recording" << path << ":" << error;
        }
    }
    // The clip is returned even when writing the file failed; that failure is only logged.
    return clip;
}

void DesktopRecordPanel::visibilityChanged()
{
    updateFrameTimer();
}

void DesktopRecordPanel::updateFrameTimer()
{
    // All three must hold: a hidden panel or a silent input has nothing new to draw.
    const bool run = isVisible() && m_pipeline->isInputAvailable() && !m_pipeline->isInputPaused();
    if (run && !m_frameTimer.isActive()) {
        m_frameTimer.start();
    } else if (!run && m_frameTimer.isActive()) {
        m_frameTimer.stop();
    }
}

void DesktopRecordPanel::updateFrame()
{
    m_spectrumWaveform.update(m_pipeline->spectrum());
    QList<QRectF> rects;
    rects.reserve(FrequencyWaveform::BandCount);
    for (int i = 0; i < FrequencyWaveform::BandCount; ++i) {
        rects.append(m_spectrumWaveform.barRect(i));
    }
    waveform()->setBars(rects);
}
