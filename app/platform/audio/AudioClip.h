#pragma once

#include <QByteArray>
#include <QMetaType>

// A clip of sound: either an MP3 file as received from speech synthesis, or
// bare 16-bit signed little-endian PCM samples with a mix rate and a stereo
// flag (the learner's recordings; 16 000 Hz mono on the phone).
struct AudioClip
{
    enum class Format
    {
        Pcm16,
        Mp3
    };

    Format format = Format::Pcm16;
    QByteArray data;
    int mixRate = 16000;
    bool stereo = false;

    static AudioClip pcm16(const QByteArray &samples, int mixRate = 16000, bool stereo = false)
    {
        return AudioClip{Format::Pcm16, samples, mixRate, stereo};
    }
    static AudioClip mp3(const QByteArray &file) { return AudioClip{Format::Mp3, file, 0, false}; }

    bool isEmpty() const { return data.isEmpty(); }
    int channels() const { return stereo ? 2 : 1; }
    // Length of a PCM clip in milliseconds (0 for MP3, whose length is known once decoded).
    qint64 durationMs() const
    {
        if (format != Format::Pcm16 || mixRate <= 0) {
            return 0;
        }
        return qint64(data.size()) / (2 * channels()) * 1000 / mixRate;
    }
};

Q_DECLARE_METATYPE(AudioClip)
