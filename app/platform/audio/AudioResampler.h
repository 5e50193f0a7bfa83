#pragma once

#include <QByteArray>
#include <vector>

struct SRC_STATE_tag;

// Turns a stream of interleaved 16-bit PCM at any rate and channel count into
// 16-bit mono PCM at the output rate (16 000 Hz by default): channels are
// averaged, then libsamplerate converts the rate. Input already in the output
// form passes through untouched. Feed chunks with process() as they arrive
// and call flush() at the end for the converter's tail.
class AudioResampler
{
public:
    static constexpr int DefaultOutputRate = 16000;

    AudioResampler(int inputRate, int inputChannels, int outputRate = DefaultOutputRate);
    ~AudioResampler();
    AudioResampler(const AudioResampler &) = delete;
    AudioResampler &operator=(const AudioResampler &) = delete;

    bool isValid() const { return m_valid; }
    bool isPassthrough() const { return m_state == nullptr && m_valid; }
    int inputRate() const { return m_inputRate; }
    int inputChannels() const { return m_inputChannels; }
    int outputRate() const { return m_outputRate; }

    // Converts whole frames; a trailing partial frame is kept for the next call.
    QByteArray process(const QByteArray &pcm16);
    // The last samples held inside the converter; the stream may start again afterwards.
    QByteArray flush();

    // One-shot conversion of a whole clip.
    static QByteArray convert(const QByteArray &pcm16, int inputRate, int inputChannels,
                              int outputRate = DefaultOutputRate);

private:
    QByteArray run(const float *input, long frames, bool endOfInput);

    int m_inputRate;
    int m_inputChannels;
    int m_outputRate;
    bool m_valid = false;
    SRC_STATE_tag *m_state = nullptr;
    QByteArray m_partial;
    std::vector<float> m_in;
    std::vector<float> m_out;
};
