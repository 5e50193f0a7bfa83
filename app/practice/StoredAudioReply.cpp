/*
 * Checks the reply's status first, then decodes its audio, so a caller gets either a recording
 * with at least one byte of samples or nothing.
 */
#include "StoredAudioReply.h"

#include "QXReplyCheck.h"

std::optional<StoredAudio> StoredAudioReply::read(const QByteArray &body,
                                                  const QLoggingCategory &category)
{
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getAudioData request:{0}"), QString(),
        QStringLiteral("##server failed to getAudioData request,error: {0}"),
        QStringLiteral("errorMsg")};
    const auto result = QXReplyCheck::check(body, wording, category);
    if (!result.ok()) {
        return std::nullopt;
    }
    // Decoding is strict: one illegal character rejects the whole recording instead of being
    // skipped, which would shift the samples after it.
    const auto decoded = QByteArray::fromBase64Encoding(
        result.reply.value(QLatin1String("audioData")).toString().toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        qCCritical(category, "##audio data is empty.");
        return std::nullopt;
    }
    return StoredAudio{result.reply.value(QLatin1String("voiceId")).toString(), decoded.decoded};
}
