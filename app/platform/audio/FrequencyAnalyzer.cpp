/*
 * Keeps the newest samples in one ring per channel and turns them into magnitudes per frequency
 * bin with a windowed real FFT. push() only stores samples and sets m_dirty; the next
 * magnitudeForRange() runs the FFT, and further queries reuse its result until more samples come.
 * setFormat() has to precede samples of a new format, because the channel count decides how push()
 * splits the bytes. The frame and spectrum buffers are scratch space used for one channel after
 * the other.
 */
#include "FrequencyAnalyzer.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <kiss_fftr.h>
#include <numbers>

// The real FFT needs an even size, so the lowest bit is cleared, with 16 as the minimum: 1023
// becomes 1022 and 5 becomes 16.
FrequencyAnalyzer::FrequencyAnalyzer(int fftSize) : m_fftSize(std::max(16, fftSize & ~1))
{
    m_cfg = kiss_fftr_alloc(m_fftSize, 0, nullptr, nullptr);
    m_window.resize(size_t(m_fftSize));
    for (int i = 0; i < m_fftSize; ++i) {
        // Hann window: it falls to 0 at both ends of the frame, which limits the leakage of a tone
        // into distant bins.
        m_window[size_t(i)] =
            0.5f - 0.5f * float(std::cos(2.0 * std::numbers::pi * i / (m_fftSize - 1)));
    }
    m_left.assign(size_t(m_fftSize), 0.0f);
    m_right.assign(size_t(m_fftSize), 0.0f);
    m_frame.resize(size_t(m_fftSize));
    // A real FFT of n samples has n / 2 + 1 bins, from 0 Hz to the Nyquist frequency: 513 for
    // 1024.
    m_leftMagnitudes.assign(size_t(m_fftSize / 2 + 1), 0.0f);
    m_rightMagnitudes.assign(size_t(m_fftSize / 2 + 1), 0.0f);
    m_spectrumBuffer.resize(sizeof(kiss_fft_cpx) * size_t(m_fftSize / 2 + 1));
}

FrequencyAnalyzer::~FrequencyAnalyzer()
{
    kiss_fftr_free(m_cfg);
}

void FrequencyAnalyzer::setFormat(int sampleRate, int channels)
{
    m_sampleRate = std::max(1, sampleRate);
    m_channels = std::max(1, channels);
    clear();
}

void FrequencyAnalyzer::clear()
{
    std::fill(m_left.begin(), m_left.end(), 0.0f);
    std::fill(m_right.begin(), m_right.end(), 0.0f);
    std::fill(m_leftMagnitudes.begin(), m_leftMagnitudes.end(), 0.0f);
    std::fill(m_rightMagnitudes.begin(), m_rightMagnitudes.end(), 0.0f);
    m_writePos = 0;
    m_dirty = false;
}

void FrequencyAnalyzer::push(const QByteArray &pcm16)
{
    const qsizetype frameBytes = 2 * m_channels;
    // Rounds down, so an incomplete frame at the end is ignored.
    const qsizetype frames = pcm16.size() / frameBytes;
    if (frames == 0) {
        return;
    }
    // Only the newest fftSize frames matter.
    const qsizetype first = std::max<qsizetype>(0, frames - m_fftSize);
    const auto *bytes = reinterpret_cast<const uchar *>(pcm16.constData());
    constexpr float scale = 1.0f / 32768.0f;
    for (qsizetype f = first; f < frames; ++f) {
        const uchar *frame = bytes + f * frameBytes;
        const float left = float(qFromLittleEndian<qint16>(frame)) * scale;
        const float right =
            m_channels > 1 ? float(qFromLittleEndian<qint16>(frame + 2)) * scale : left;
        m_left[m_writePos] = left;
        m_right[m_writePos] = right;
        m_writePos = (m_writePos + 1) % size_t(m_fftSize);
    }
    m_dirty = true;
}

void FrequencyAnalyzer::transformChannel(const std::vector<float> &ring,
                                        std::vector<float> &magnitudes)
{
    const size_t n = size_t(m_fftSize);
    for (size_t i = 0; i < n; ++i) {
        // m_writePos is the next slot to be overwritten and so holds the oldest sample; reading
        // from there restores time order. Slots not yet filled since clear() count as silence.
        m_frame[i] = ring[(m_writePos + i) % n] * m_window[i];
    }
    auto *spectrum = reinterpret_cast<kiss_fft_cpx *>(m_spectrumBuffer.data());
    kiss_fftr(m_cfg, m_frame.data(), spectrum);
    // Amplitude spectrum: 2 |X| / sum(window), and the Hann window sums to n / 2.
    const float scale = 4.0f / float(n);
    for (size_t k = 0; k < magnitudes.size(); ++k) {
        magnitudes[k] = std::hypot(spectrum[k].r, spectrum[k].i) * scale;
    }
}

void FrequencyAnalyzer::transform()
{
    if (!m_dirty) {
        return;
    }
    m_dirty = false;
    transformChannel(m_left, m_leftMagnitudes);
    if (m_channels > 1) {
        transformChannel(m_right, m_rightMagnitudes);
    } else {
        // With mono input both rings hold the same samples, so a copy saves the second FFT.
        m_rightMagnitudes = m_leftMagnitudes;
    }
}

FrequencyAnalyzer::Magnitude FrequencyAnalyzer::magnitudeForRange(double fromHz, double toHz)
{
    transform();
    const double binHz = double(m_sampleRate) / double(m_fftSize);
    const int lastBin = m_fftSize / 2;
    // Bin k is centred at k * binHz. Rounding up includes fromHz, and rounding up less one
    // excludes toHz. At 16 000 Hz and 1024 samples binHz is 15.625, so 100 to 200 Hz reads bins 7
    // to 12. A range without a bin centre gives 0.
    const int begin = std::max(0, int(std::ceil(fromHz / binHz)));
    const int end = std::min(lastBin, int(std::ceil(toHz / binHz)) - 1);
    Magnitude result;
    for (int k = begin; k <= end; ++k) {
        result.left = std::max(result.left, m_leftMagnitudes[size_t(k)]);
        result.right = std::max(result.right, m_rightMagnitudes[size_t(k)]);
    }
    return result;
}
