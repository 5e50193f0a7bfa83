#pragma once

#include <QtGlobal>

// The format of 16-bit signed little-endian PCM: samples per second and
// channels. Byte counts are always whole frames (one sample per channel).
struct PcmFormat
{
    int sampleRate = 16000;
    int channels = 1;

    bool isValid() const { return sampleRate > 0 && channels > 0; }
    int bytesPerFrame() const { return 2 * channels; }
    qint64 bytesPerSecond() const { return qint64(sampleRate) * bytesPerFrame(); }
    // Whole frames that play in the given time.
    qint64 bytesForUSecs(qint64 usecs) const
    {
        if (!isValid() || usecs <= 0) {
            return 0;
        }
        return usecs * sampleRate / 1000000 * bytesPerFrame();
    }
    qint64 usecsForBytes(qint64 bytes) const
    {
        if (!isValid() || bytes <= 0) {
            return 0;
        }
        return bytes / bytesPerFrame() * 1000000 / sampleRate;
    }
    bool operator==(const PcmFormat &other) const = default;
};
