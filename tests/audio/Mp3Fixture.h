#pragma once

#include <QByteArray>

// Real MP3 files for tests, encoded at test time with LAME from a tone, so
// the decoder and the players are tested against what an encoder writes.
namespace Mp3Fixture {

// 16-bit PCM of a tone gliding from 300 to 600 Hz, ms long.
QByteArray tonePcm(int sampleRate, int ms, int channels = 1);
// The PCM encoded as a constant-rate MP3 (whole frames, no tag).
QByteArray encode(const QByteArray &pcm, int sampleRate, int channels = 1);
// tonePcm encoded.
inline QByteArray toneMp3(int sampleRate, int ms, int channels = 1)
{
    return encode(tonePcm(sampleRate, ms, channels), sampleRate, channels);
}

} // namespace Mp3Fixture
