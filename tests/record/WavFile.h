/*
 * Reads a WAV file back into plain fields so that tests can compare header and samples separately.
 * It accepts just the layout with a 44-byte header directly followed by the samples, and leaves
 * valid false for anything else.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtEndian>

// The fields of a canonical PCM WAV file, read back for checks.
struct WavFile
{
    bool valid = false;
    quint16 audioFormat = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QByteArray samples;

    static WavFile read(const QString &path)
    {
        QFile file(path);
        WavFile wav;
        if (!file.open(QIODevice::ReadOnly)) {
            return wav;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE" ||
            bytes.mid(12, 4) != "fmt " || bytes.mid(36, 4) != "data") {
            return wav;
        }
        const char *p = bytes.constData();
        // The RIFF size leaves out its own first 8 bytes: 3200 sample bytes make a 3244-byte file
        // that must say 3236 here.
        if (qFromLittleEndian<quint32>(p + 4) != quint32(bytes.size() - 8)) {
            return wav;
        }
        wav.audioFormat = qFromLittleEndian<quint16>(p + 20);
        wav.channels = qFromLittleEndian<quint16>(p + 22);
        wav.sampleRate = qFromLittleEndian<quint32>(p + 24);
        wav.byteRate = qFromLittleEndian<quint32>(p + 28);
        wav.blockAlign = qFromLittleEndian<quint16>(p + 32);
        wav.bitsPerSample = qFromLittleEndian<quint16>(p + 34);
        const quint32 dataBytes = qFromLittleEndian<quint32>(p + 40);
        // A mismatch here returns with the header fields already filled in but samples empty, so
        // check valid before relying on them.
        if (dataBytes != quint32(bytes.size() - 44)) {
            return wav;
        }
        wav.samples = bytes.mid(44);
        wav.valid = true;
        return wav;
    }
};
