/*
 * Converts PCM chunk by chunk, carrying state between calls: bytes of an unfinished frame and the
 * converter's own history. Chunks must therefore arrive in stream order, with the flush after the
 * last one. Samples are averaged to mono first, so the converter handles a single channel, and
 * they pass through it as floats before returning to 16 bits. When the rates are equal no
 * converter exists, and its absence selects the integer paths.
 */
#include "AudioResampler.h"

#include "QXLogging.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <samplerate.h>

AudioResampler::AudioResampler(int inputRate, int inputChannels, int outputRate)
    : m_inputRate(inputRate), m_inputChannels(inputChannels), m_outputRate(outputRate)
{
    // The object stays invalid and without a converter, so process() and flush() both return
    // nothing.
    if (inputRate <= 0 || inputChannels <= 0 || outputRate <= 0) {
        qCCritical(lcRecord) << "##invalid resampler format:" << inputRate << inputChannels
                             << outputRate;
        return;
    }
    m_valid = true;
    if (inputRate == outputRate) {
        return;
    }
    int error = 0;
    // The fastest sinc converter keeps speech clean (passband to 80 % of the
    // output's Nyquist, about 97 dB of rejection) at far more than real time.
    m_state = src_new(SRC_SINC_FASTEST, 1, &error);
    if (!m_state) {
        qCCritical(lcRecord) << "##failed to create resampler:" << src_strerror(error);
        m_valid = false;
    }
}

AudioResampler::~AudioResampler()
{
    if (m_state) {
        src_delete(m_state);
    }
}

QByteArray AudioResampler::process(const QByteArray &pcm16)
{
    if (!m_valid) {
        return {};
    }
    const int frameBytes = 2 * m_inputChannels;
    QByteArray bytes;
    if (m_partial.isEmpty()) {
        bytes = pcm16;
    } else {
        bytes = m_partial + pcm16;
        m_partial.clear();
    }
    // Chunks may end inside a frame: 10 bytes of stereo are two frames of 4 bytes, and the other 2
    // bytes wait for the next call.
    const qsizetype frames = bytes.size() / frameBytes;
    if (bytes.size() % frameBytes != 0) {
        m_partial = bytes.mid(frames * frameBytes);
    }
    if (frames == 0) {
        return {};
    }
    if (m_inputChannels == 1 && !m_state) {
        return bytes.left(frames * frameBytes);
    }

    const auto *samples = reinterpret_cast<const uchar *>(bytes.constData());
    if (!m_state) {
        // Same rate, more channels: average them.
        QByteArray out(frames * 2, Qt::Uninitialized);
        auto *dst = reinterpret_cast<uchar *>(out.data());
        for (qsizetype f = 0; f < frames; ++f) {
            // Summed as int, because two loud 16-bit samples already exceed the 16-bit range; the
            // average fits again.
            int sum = 0;
            for (int c = 0; c < m_inputChannels; ++c) {
                sum += qFromLittleEndian<qint16>(samples + (f * m_inputChannels + c) * 2);
            }
            qToLittleEndian<qint16>(qint16(sum / m_inputChannels), dst + f * 2);
        }
        return out;
    }

    m_in.resize(size_t(frames));
    // One factor both averages and normalises: stereo samples of 16384 and 16384 sum to 32768,
    // which becomes 0.5.
    const float scale = 1.0f / (32768.0f * float(m_inputChannels));
    for (qsizetype f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < m_inputChannels; ++c) {
            sum += qFromLittleEndian<qint16>(samples + (f * m_inputChannels + c) * 2);
        }
        m_in[size_t(f)] = float(sum) * scale;
    }
    return run(m_in.data(), long(frames), false);
}

QByteArray AudioResampler::flush()
{
    // An unfinished frame can no longer be completed, so it is dropped.
    m_partial.clear();
    if (!m_state) {
        return {};
    }
    // Gives a valid address only; with zero frames the value is not read.
    const float none = 0.0f;
    QByteArray tail = run(&none, 0, true);
    // Forgets the ended stream, so that the next one does not start with its history.
    src_reset(m_state);
    return tail;
}

QByteArray AudioResampler::run(const float *input, long frames, bool endOfInput)
{
    const double ratio = double(m_outputRate) / double(m_inputRate);
    // Room for the expected output plus a margin: 4800 frames from 48000 to 16000 Hz need 1600, so
    // 1856 are reserved.
    m_out.resize(size_t(std::ceil(double(frames) * ratio)) + 256);

    QByteArray result;
    result.reserve(qsizetype(m_out.size()) * 2);
    SRC_DATA data{};
    data.src_ratio = ratio;
    data.end_of_input = endOfInput ? 1 : 0;
    long consumed = 0;
    for (;;) {
        data.data_in = input + consumed;
        data.input_frames = frames - consumed;
        data.data_out = m_out.data();
        data.output_frames = long(m_out.size());
        const int error = src_process(m_state, &data);
        if (error != 0) {
            qCCritical(lcRecord) << "##resampler failed:" << src_strerror(error);
            // Samples converted before the error are still returned.
            return result;
        }
        const qsizetype start = result.size();
        result.resize(start + qsizetype(data.output_frames_gen) * 2);
        auto *dst = reinterpret_cast<uchar *>(result.data() + start);
        for (long i = 0; i < data.output_frames_gen; ++i) {
            // Filtering can overshoot full scale, and without the clamp such peaks would not fit
            // into 16 bits.
            const float v = std::clamp(m_out[size_t(i)], -1.0f, 1.0f);
            qToLittleEndian<qint16>(qint16(std::lround(v * 32767.0f)), dst + i * 2);
        }
        consumed += data.input_frames_used;
        const bool inputDone = consumed >= frames;
        // When flushing, the input is done from the start, so the loop runs on until the converter
        // yields nothing more.
        if (inputDone && (!endOfInput || data.output_frames_gen == 0)) {
            break;
        }
        // Neither input taken nor output made means no progress, and looping on would never end.
        if (!inputDone && data.input_frames_used == 0 && data.output_frames_gen == 0) {
            break;
        }
    }
    return result;
}

QByteArray AudioResampler::convert(const QByteArray &pcm16, int inputRate, int inputChannels,
                                   int outputRate)
{
    AudioResampler resampler(inputRate, inputChannels, outputRate);
    // The flush must follow, or the end of the clip would stay in the converter.
    QByteArray out = resampler.process(pcm16);
    out += resampler.flush();
    return out;
}
