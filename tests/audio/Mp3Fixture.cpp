/*
 * Synthesises a gliding sine as interleaved 16-bit PCM and encodes such PCM to MP3 with LAME.
 */
#include "Mp3Fixture.h"

#include <lame/lame.h>

#include <cmath>
#include <vector>

namespace Mp3Fixture {

QByteArray tonePcm(int sampleRate, int ms, int channels)
{
    // Multiplied in 64 bits before the division, so nothing is lost early: 22050 Hz for 1200 ms
    // gives 26460 frames.
    const qint64 frames = qint64(sampleRate) * ms / 1000;
    QByteArray pcm(frames * channels * 2, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    double phase = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const double frequency = 300.0 + 300.0 * double(i) / double(frames);
        // The phase is summed sample by sample, so the changing frequency causes no jumps in the
        // wave.
        phase += 2 * M_PI * frequency / sampleRate;
        const auto value = qint16(9000 * std::sin(phase));
        for (int c = 0; c < channels; ++c) {
            samples[i * channels + c] = value;
        }
    }
    return pcm;
}

QByteArray encode(const QByteArray &pcm, int sampleRate, int channels)
{
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 48);
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);

    const int frames = int(pcm.size() / (2 * channels));
    // LAME's worst case is 1.25 bytes per sample plus 7200. The larger constant leaves room for
    // the flush as well.
    std::vector<unsigned char> out(size_t(frames) * 5 / 4 + 7200 * 4);
    auto *samples = const_cast<short *>(reinterpret_cast<const short *>(pcm.constData()));
    int written =
        channels == 1
            ? lame_encode_buffer(lame, samples, samples, frames, out.data(), int(out.size()))
            : lame_encode_buffer_interleaved(lame, samples, frames, out.data(), int(out.size()));
    // The encoder holds back its last samples, and without the flush the clip would lose its end.
    written += lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    lame_close(lame);
    return QByteArray(reinterpret_cast<const char *>(out.data()), qMax(0, written));
}

} // namespace Mp3Fixture
