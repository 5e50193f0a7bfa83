#pragma once

#include <QRectF>
#include <array>

class FrequencyAnalyzer;

// The desktop form's waveform: 32 frequency bands up to 11 050 Hz, each with
// an energy on a 60 dB scale and a falling peak, drawn mirrored around the
// middle of a field 832 units wide, centred on y = 180.
class FrequencyWaveform
{
public:
    static constexpr int BandCount = 32;
    static constexpr double MaxFrequency = 11050.0;
    static constexpr double DbRange = 60.0;
    static constexpr double MaxValue = 180.0 * 8.0;
    static constexpr double PeakFall = 0.1;
    static constexpr qreal BarPitch = 26.0;
    static constexpr qreal BarWidth = 13.0;
    static constexpr qreal CentreY = 180.0;
    static constexpr qreal HalfHeightShare = 0.1;

    using Values = std::array<double, BandCount>;

    static double bandFrom(int band) { return band * MaxFrequency / BandCount; }
    static double bandTo(int band) { return (band + 1) * MaxFrequency / BandCount; }
    // (60 + 20 log10 m) / 60, limited to 0 … 1; 0 for silence.
    static double energy(double magnitude);
    // The band drawn at bar position i: 16 − i left of the middle, i − 16 from it on.
    static int bandAt(int position) { return position < 16 ? 16 - position : position - 16; }

    // One displayed frame: reads every band's magnitude and moves the peaks.
    void update(FrequencyAnalyzer &analyzer);
    // Moves the peaks toward new values (energy × 1440 per band).
    void updatePeaks(const Values &values);
    void reset();

    const Values &peaks() const { return m_peaks; }
    // Half-height of the bar at position i: 10 % of its band's peak.
    qreal halfHeight(int position) const;
    // The bar at position i spans 180 − h … 180 + h, 13 wide at x = 26 i.
    QRectF barRect(int position) const;

private:
    Values m_peaks{};
};
