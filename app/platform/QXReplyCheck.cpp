#include "QXReplyCheck.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString QXReplyCheck::fill(const QString &pattern, const QString &argument)
{
    QString text = pattern;
    return text.replace(QLatin1String("{0}"), argument);
}

QXReplyCheck::Result QXReplyCheck::check(const QByteArray &body, const Wording &wording,
                                         const QLoggingCategory &category,
                                         const QStringList &requiredKeys,
                                         const QStringList &successKeys)
{
    Result result;
    const QString bodyText = QString::fromUtf8(body);
    const QString missingKeyText =
        wording.missingKey.isEmpty() ? wording.notJson : wording.missingKey;

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qCCritical(category).noquote() << fill(wording.notJson, bodyText);
        result.outcome = Outcome::NotJson;
        return result;
    }
    result.reply = document.object();

    auto missing = [&](const QStringList &keys) {
        for (const QString &key : keys) {
            if (!result.reply.contains(key)) {
                return true;
            }
        }
        return false;
    };

    const QJsonValue retCode = result.reply.value(QLatin1String("retCode"));
    if (missing(requiredKeys) || !retCode.isDouble()) {
        qCCritical(category).noquote() << fill(missingKeyText, bodyText);
        result.outcome = Outcome::MissingKey;
        return result;
    }
    result.retCode = retCode.toInt(-1); // a fraction is no success code

    if (result.retCode != 0) {
        if (wording.errorKey.isEmpty()) {
            result.errorText = bodyText;
        } else {
            result.errorText = result.reply.value(wording.errorKey).toVariant().toString();
        }
        qCCritical(category).noquote() << fill(wording.serverFailed, result.errorText);
        result.outcome = Outcome::ServerFailed;
        return result;
    }

    if (missing(successKeys)) {
        qCCritical(category).noquote() << fill(missingKeyText, bodyText);
        result.outcome = Outcome::MissingKey;
        result.retCode = -1;
        return result;
    }

    result.outcome = Outcome::Ok;
    return result;
}
