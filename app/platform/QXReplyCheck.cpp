/*
 * Judges a reply body and words its failures for the log. check() parses the body, holds the
 * object to the ReplyText bounds, then tests required keys, "retCode" and success keys, returning
 * at the first failure. Each failure sets an outcome and logs one of the caller's patterns through
 * fill(), which passes the inserted text through logText() so that a long reply is shortened in
 * the log.
 */
#include "QXReplyCheck.h"

#include "ReplyNumber.h"
#include "ReplyText.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString QXReplyCheck::logText(const QByteArray &utf8)
{
    if (utf8.size() <= LogTextBytes) {
        return QString::fromUtf8(utf8);
    }
    // Reading at(cut) is in range because the size is above LogTextBytes here. A three-byte
    // character at bytes 2046 to 2048 moves cut from 2048 back to 2046, so it is dropped whole.
    qsizetype cut = LogTextBytes;
    // Back to the first byte of a character (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80) {
        --cut;
    }
    return QString::fromUtf8(utf8.constData(), cut) +
           QStringLiteral("…(%1 bytes in all)").arg(utf8.size());
}

QString QXReplyCheck::logText(const QString &text)
{
    // A QString of n units takes at least n bytes of UTF-8: short ones pass as they are.
    if (text.size() * 3 <= LogTextBytes) {
        // One UTF-16 unit becomes at most three bytes of UTF-8, so up to 682 units (2046 bytes)
        // fit without converting to find out.
        return text;
    }
    return logText(text.toUtf8());
}

QString QXReplyCheck::fill(const QString &pattern, const QString &argument)
{
    QString text = pattern;
    return text.replace(QLatin1String("{0}"), logText(argument));
}

QString QXReplyCheck::fill(const QString &pattern, const QByteArray &replyBody)
{
    QString text = pattern;
    return text.replace(QLatin1String("{0}"), logText(replyBody));
}

QXReplyCheck::Result QXReplyCheck::check(const QByteArray &body, const Wording &wording,
                                         const QLoggingCategory &category,
                                         const QStringList &requiredKeys,
                                         const QStringList &successKeys)
{
    Result result;
    const QString missingKeyText =
        wording.missingKey.isEmpty() ? wording.notJson : wording.missingKey;

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qCCritical(category).noquote() << fill(wording.notJson, body);
        result.outcome = Outcome::NotJson;
        return result;
    }
    // Bounding changes values but removes no key, so the key checks below give the same answer as
    // on the raw object.
    result.reply = ReplyText::bound(document.object(), category);

    auto missing = [&](const QStringList &keys) {
        for (const QString &key : keys) {
            // A key whose value is null still counts as present.
            if (!result.reply.contains(key)) {
                return true;
            }
        }
        return false;
    };

    // "0" reads as 0, as every number of a reply does; a fraction is no code.
    const std::optional<int> retCode =
        ReplyNumber::readInt(result.reply.value(QLatin1String("retCode")));
    if (missing(requiredKeys) || !retCode) {
        qCCritical(category).noquote() << fill(missingKeyText, body);
        result.outcome = Outcome::MissingKey;
        return result;
    }
    result.retCode = *retCode;

    if (result.retCode != 0) {
        if (wording.errorKey.isEmpty()) {
            result.errorText = QString::fromUtf8(body);
        } else {
            // Going through a variant also turns a numeric error value into text; an absent key
            // gives an empty text.
            result.errorText = result.reply.value(wording.errorKey).toVariant().toString();
        }
        qCCritical(category).noquote() << fill(wording.serverFailed, result.errorText);
        result.outcome = Outcome::ServerFailed;
        return result;
    }

    if (missing(successKeys)) {
        qCCritical(category).noquote() << fill(missingKeyText, body);
        result.outcome = Outcome::MissingKey;
        // The code was 0 up to here; -1 keeps a caller from taking this failure for a success.
        result.retCode = -1;
        return result;
    }

    result.outcome = Outcome::Ok;
    return result;
}
