/*
 * Turns band magnitudes into bars: update scales each band's level and feeds the peaks, which rise
 * at once and fall slowly, and barRect works from those peaks alone.
 */
#include "FrequencyWaveform.h"

#include "FrequencyAnalyzer.h"

#include <algorithm>
#include <cmath>

double FrequencyWaveform::energy(double magnitude)
{
    // Written as a negation so that NaN also counts as silence.
    if (!(magnitude > 0.0)) {
        return 0.0;
    }
    // A magnitude of 0.1 is -20 dB, giving (60 - 20) / 60, about 0.67.
    return std::clamp((DbRange + 20.0 * std::log10(magnitude)) / DbRange, 0.0, 1.0);
}

void FrequencyWaveform::update(FrequencyAnalyzer &analyzer)
{
    Values values{};
    for (int band = 0; band < BandCount; ++band) {
        const FrequencyAnalyzer::Magnitude m =
            analyzer.magnitudeForRange(bandFrom(band), bandTo(band));
        values[size_t(band)] = energy(std::hypot(double(m.left), double(m.right))) * MaxValue;
    }
    updatePeaks(values);
}

void FrequencyWaveform::updatePeaks(const Values &values)
{
    for (size_t band = 0; band < values.size(); ++band) {
        double &peak = m_peaks[band];
        if (values[band] > peak) {
            peak = values[band];
        } else {
            // Each frame closes a tenth of the gap: from 1440 toward 0 the peak goes to 1296.
            peak += (values[band] - peak) * PeakFall;
        }
    }
}

void FrequencyWaveform::reset()
{
    m_peaks.fill(0.0);
}

qreal FrequencyWaveform::halfHeight(int position) const
{
    return m_peaks[size_t(bandAt(position))] * HalfHeightShare;
}

QRectF FrequencyWaveform::barRect(int position) const
{
    const qreal h = halfHeight(position);
    return QRectF(BarPitch * position, CentreY - h, BarWidth, 2.0 * h);
}
