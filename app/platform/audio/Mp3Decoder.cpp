/*
 * Feeds the whole file to libmpg123 at once and reads PCM until the decoder has no more to give.
 * It then checks that audio came out and that the input was used up to its end or to a trailing
 * tag, which tells a complete clip from one cut short. Failures found during or after the reading
 * clear the PCM, so partial audio is not returned with an error.
 */
#include "Mp3Decoder.h"

#include <mpg123.h>

#include <memory>

namespace {

struct HandleDeleter
{
    void operator()(mpg123_handle *handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Bytes after the last audio frame that belong to no frame: none, or an
// ID3v1 tag (128 bytes beginning "TAG").
bool isTrailingTag(const QByteArray &file, qint64 from)
{
    const qint64 rest = file.size() - from;
    return rest == 0 || (rest == 128 && file.mid(from, 3) == "TAG");
}

} // namespace

Mp3Decoder::Result Mp3Decoder::decode(const QByteArray &file)
{
    Result result;
    if (file.isEmpty()) {
        result.error = QStringLiteral("the clip is empty");
        return result;
    }
#if MPG123_API_VERSION < 46
    // This older library interface needs a global initialisation before the first handle; the
    // static local runs it once per process.
    static const int initialised = mpg123_init();
    Q_UNUSED(initialised)
#endif
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle) {
        result.error = QStringLiteral("the MP3 decoder cannot start");
        return result;
    }
    // Signed 16-bit output at whatever rate and channel count the file has.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every output format is switched off first and then only 16-bit ones are allowed, as
    // PcmFormat can describe no other sample type.
    mpg123_format_none(handle.get());
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), reinterpret_cast<const unsigned char *>(file.constData()),
                    size_t(file.size())) != MPG123_OK) {
        result.error = QStringLiteral("the MP3 decoder refuses the clip");
        return result;
    }

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    unsigned char buffer[32768];
    for (;;) {
        size_t got = 0;
        const int status = mpg123_read(handle.get(), buffer, sizeof buffer, &got);
        // Stored before the status is examined, since a read can deliver its last bytes together
        // with a status that ends the loop.
        if (got > 0) {
            result.pcm.append(reinterpret_cast<const char *>(buffer), qsizetype(got));
        }
        // The only place where rate and channels are set, so they are still 0 below if no audio
        // format was found.
        if (status == MPG123_NEW_FORMAT) {
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            continue;
        }
        if (status == MPG123_OK) {
            continue;
        }
        // MPG123_NEED_MORE is a normal end here: the whole file has been fed, and the decoder
        // merely asks for input that will not come.
        if (status != MPG123_NEED_MORE && status != MPG123_DONE) {
            result.error = QString::fromUtf8(mpg123_plain_strerror(status));
            result.pcm.clear();
            return result;
        }
        break;
    }

    if (result.pcm.isEmpty() || rate <= 0 || channels <= 0) {
        result.error = QStringLiteral("the clip holds no MP3 audio");
        result.pcm.clear();
        return result;
    }
    // Compares the input offset reached with the file size. For 10 000 bytes, stopping at 10 000
    // passes, 9872 passes if a tag begins there, and 9900 counts as truncated.
    if (!isTrailingTag(file, mpg123_tell_stream(handle.get()))) {
        result.error = QStringLiteral("the MP3 clip is truncated");
        result.pcm.clear();
        return result;
    }
    result.format = PcmFormat{int(rate), channels};
    result.pcm.truncate(result.pcm.size() - result.pcm.size() % result.format.bytesPerFrame());
    return result;
}
