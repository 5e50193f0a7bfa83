#pragma once

#include <QByteArray>
#include <vector>

struct kiss_fftr_state;

// The spectrum stage of the capture pipeline: it keeps the newest fftSize
// frames of the microphone signal (left and right; a mono signal feeds both)
// and answers the magnitude of a frequency range as a (left, right) pair.
// A full-scale sine gives a magnitude near 1 in the range that holds it.
// The transform runs lazily, at most once per batch of new samples.
class FrequencyAnalyzer
{
public:
    struct Magnitude
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    static constexpr int DefaultFftSize = 1024;

    explicit FrequencyAnalyzer(int fftSize = DefaultFftSize);
    ~FrequencyAnalyzer();
    FrequencyAnalyzer(const FrequencyAnalyzer &) = delete;
    FrequencyAnalyzer &operator=(const FrequencyAnalyzer &) = delete;

    // Sets the format of the samples to come and forgets the old ones.
    void setFormat(int sampleRate, int channels);
    int sampleRate() const { return m_sampleRate; }
    int fftSize() const { return m_fftSize; }

    // Interleaved 16-bit PCM of the format set.
    void push(const QByteArray &pcm16);
    // Back to silence.
    void clear();

    // Largest bin magnitude with a centre frequency in [fromHz, toHz); a range
    // above the Nyquist frequency is silent.
    Magnitude magnitudeForRange(double fromHz, double toHz);

private:
    void transform();
    void transformChannel(const std::vector<float> &ring, std::vector<float> &magnitudes);

    int m_fftSize;
    int m_sampleRate = 16000;
    int m_channels = 1;
    kiss_fftr_state *m_cfg = nullptr;
    std::vector<float> m_window;
    std::vector<float> m_left;
    std::vector<float> m_right;
    size_t m_writePos = 0;
    bool m_dirty = false;
    std::vector<float> m_frame;
    std::vector<float> m_leftMagnitudes;
    std::vector<float> m_rightMagnitudes;
    std::vector<char> m_spectrumBuffer;
};
