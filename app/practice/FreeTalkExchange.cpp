/*
 * Reads one teacher and learner exchange strictly: one malformed pair refuses the whole value, so
 * callers never see a half-filled exchange.
 */
#include "FreeTalkExchange.h"

#include <QJsonArray>

namespace {

// Leaves both outputs untouched when it fails.
bool readPair(const QJsonValue &value, QString *role, QString *text)
{
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString()) {
        return false;
    }
    *role = pair.at(0).toString();
    *text = pair.at(1).toString();
    return true;
}

} // namespace

std::optional<FreeTalkExchange> FreeTalkExchange::fromJson(const QJsonValue &value)
{
    const QJsonArray pairs = value.toArray();
    if (!value.isArray() || pairs.size() != 2) {
        return std::nullopt;
    }
    FreeTalkExchange exchange;
    // A teacher text of only spaces is refused, but an empty suggested answer is accepted.
    if (!readPair(pairs.at(0), &exchange.teacherRole, &exchange.teacherText) ||
        !readPair(pairs.at(1), &exchange.learnerRole, &exchange.learnerText) ||
        exchange.teacherText.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return exchange;
}
