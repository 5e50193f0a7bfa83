#pragma once

#include "AudioClip.h"

#include <QByteArray>
#include <QString>

// Writes a 16-bit PCM clip as a canonical RIFF/WAVE file. The file is written
// through a temporary file and renamed into place, so a failure never leaves a
// half-written file under the final name and an earlier file of that name stays
// intact until the new one is complete.
class WavWriter
{
public:
    // The 44-byte header of a PCM16 WAV file holding dataBytes of samples.
    static QByteArray header(qint64 dataBytes, int mixRate, int channels);
    // Header plus samples; false (with the reason in *error) when the clip is
    // not PCM16 or the file cannot be written.
    static bool write(const QString &path, const AudioClip &clip, QString *error = nullptr);
};
