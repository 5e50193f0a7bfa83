/*
 * Turns a scoring record into scores, texts and word details. A record without all three scores is
 * refused as a whole, while bad word details cost only the word list.
 */
#include "EvaluationResult.h"

#include "ReplyNumber.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {

std::optional<double> score(const QJsonObject &record, const char *key)
{
    return ReplyNumber::readScore(record.value(QLatin1String(key)));
}

} // namespace

double EvaluationResult::scoreOf(const QJsonValue &value)
{
    return ReplyNumber::readScore(value).value_or(0.0);
}

std::optional<EvaluationResult> EvaluationResult::fromJson(const QJsonValue &evalResult)
{
    if (!evalResult.isObject()) {
        return std::nullopt;
    }
    const QJsonObject record = evalResult.toObject();
    const auto total = score(record, "total");
    const auto pron = score(record, "pron");
    const auto flu = score(record, "flu");
    // The optionals are tested, not their numbers: scores of 0, 0 and 0 give a result, a missing
    // "flu" gives none.
    if (!total || !pron || !flu) {
        return std::nullopt;
    }
    EvaluationResult result;
    result.total = *total;
    result.pron = *pron;
    result.flu = *flu;
    result.text = record.value(QLatin1String("text")).toString();
    result.displayText = record.value(QLatin1String("displayText")).toString();
    // The display text is read before this because the word parsing takes it as input.
    if (record.contains(QLatin1String("words"))) {
        result.words =
            WordTips::wordsFromJson(record.value(QLatin1String("words")), result.displayText)
                .value_or(QList<EvaluatedWord>());
    }
    return result;
}
