/*
 * Turns a PCM16 clip into a WAV file. write() checks the clip, trims it to whole frames and sends
 * header() and the samples through a QSaveFile, which takes the final name only at commit(). The
 * two put helpers store numbers in little-endian order on any host.
 */
#include "WavWriter.h"

#include <QSaveFile>
#include <QtEndian>

namespace {

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray WavWriter::header(qint64 dataBytes, int mixRate, int channels)
{
    // Bytes per frame: 2 for mono, 4 for stereo. At 16000 Hz this gives a byte rate of 32000 or
    // 64000 below.
    const quint16 blockAlign = quint16(channels * 2);
    QByteArray out;
    out.reserve(44);
    out.append("RIFF", 4);
    // This size leaves out the first 8 of the 44 header bytes, so 1000 bytes of samples give 1036.
    // The sum must fit in 32 bits, which write() checks before it calls here.
    putU32(out, quint32(36 + dataBytes));
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1); // integer PCM
    putU16(out, quint16(channels));
    putU32(out, quint32(mixRate));
    putU32(out, quint32(mixRate) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, 16);
    out.append("data", 4);
    putU32(out, quint32(dataBytes));
    return out;
}

bool WavWriter::write(const QString &path, const AudioClip &clip, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (clip.format != AudioClip::Format::Pcm16 || clip.mixRate <= 0) {
        return fail(QStringLiteral("not a PCM16 clip"));
    }
    // A trailing odd byte is half a sample; the file holds whole frames only.
    const qsizetype frameBytes = 2 * clip.channels();
    // With 4-byte stereo frames, 4003 bytes shrink to 4000.
    const qsizetype dataBytes = clip.data.size() - clip.data.size() % frameBytes;
    if (dataBytes > qsizetype(0xFFFFFFFFu) - 36) {
        return fail(QStringLiteral("clip too long for a WAV file"));
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    const QByteArray head = header(dataBytes, clip.mixRate, clip.channels());
    if (file.write(head) != head.size() ||
        file.write(clip.data.constData(), dataBytes) != dataBytes) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return true;
}
