/*
 * Turns a JSON value into a number strictly, giving no value instead of a default when it is
 * malformed. read() does the parsing, with isDigitText() vetting texts before conversion;
 * readInt() and readScore() narrow its result.
 */
#include "ReplyNumber.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isDigitText(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-')) {
        ++i;
    }
    qsizetype digits = 0;
    for (; i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9'; ++i) {
        ++digits;
    }
    // A lone "-" has no digits and is refused. A double holds whole numbers of up to 15 digits
    // exactly; leading zeros count towards the limit.
    if (digits == 0 || digits > 15) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text.at(i) != QLatin1Char('.')) {
        return false;
    }
    ++i;
    qsizetype fraction = 0;
    for (; i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9'; ++i) {
        ++fraction;
    }
    // A point needs digits after it, and nothing may follow them: "5." and "5.0x" are both
    // refused.
    return fraction > 0 && fraction <= 15 && i == text.size();
}

} // namespace

std::optional<double> ReplyNumber::read(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        return number;
    }
    if (value.isString()) {
        const QString text = value.toString();
        if (!isDigitText(text)) {
            return std::nullopt;
        }
        return text.toDouble();
    }
    return std::nullopt;
}

std::optional<int> ReplyNumber::readInt(const QJsonValue &value)
{
    const std::optional<double> number = read(value);
    // The range is tested before the cast, since converting an out-of-range double to int is
    // undefined behaviour.
    if (!number || std::trunc(*number) != *number ||
        *number < double(std::numeric_limits<int>::min()) ||
        *number > double(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::optional<double> ReplyNumber::readScore(const QJsonValue &value)
{
    const std::optional<double> number = read(value);
    if (!number) {
        return std::nullopt;
    }
    // Out-of-range scores are pulled in, not refused: 120 becomes 100 and -3 becomes 0.
    return std::clamp(*number, 0.0, 100.0);
}
