#pragma once

#include <QByteArray>
#include <QRectF>
#include <array>
#include <random>

// The phone form's waveform: 32 bars whose heights follow the loudness of the
// latest chunk of 16-bit samples, shaped by a fixed weight curve and a little
// randomness, drawn in a field 832 units wide and 180 high.
class PhoneWaveform
{
public:
    static constexpr int BarCount = 32;
    static constexpr qreal BarPitch = 26.0;
    static constexpr qreal BarWidth = 13.0;
    static constexpr qreal CentreY = 90.0;
    static constexpr qreal MinLevel = 20.0;
    static constexpr qreal MaxLevel = 180.0;
    static constexpr qreal MinHeight = 10.0;
    static constexpr qreal MaxJitter = 0.2;

    using Heights = std::array<qreal, BarCount>;

    explicit PhoneWaveform(quint32 seed = std::random_device{}());

    // |cos(2π·3·i/32)| · (1 − |16 − i| / 16): 0 at i = 0, 8 and 24, 1 at 16.
    static qreal weight(int i);
    // The sampling step of a chunk: its length / 32, cut to a whole number.
    static int step(qsizetype chunkBytes);
    // Byte offset of the i-th sample read: i × step rounded down to an even
    // offset, and never so far that the sample would run past the chunk.
    static qsizetype sampleOffset(int i, int step, qsizetype chunkBytes);
    // sum of |sample| / step, limited to 20 … 180; -1 for a chunk under 32 bytes.
    static qreal level(const QByteArray &chunk);

    // New heights from one chunk; a chunk under 32 bytes changes nothing
    // (returns false).
    bool updateBars(const QByteArray &chunk);
    const Heights &heights() const { return m_heights; }

    // Bar i: width 13 at x = 26 i, centred on y = 90.
    static QRectF barRect(int i, qreal height);

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<qreal> m_jitter{0.0, MaxJitter};
    Heights m_heights;
};
