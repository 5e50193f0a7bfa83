#pragma once

#include <QJsonValue>
#include <optional>

// The one reading of a number in a logic-server reply: a JSON number, or a
// text of decimal digits (an optional minus, an optional fraction: "91",
// "-3", "87.5"), is that number; anything else (null, a boolean, "", " 9",
// "9分", "1e3", an object) is no number, and
// the caller takes the reply as malformed rather than reading it as 0.
class ReplyNumber
{
public:
    static std::optional<double> read(const QJsonValue &value);
    // A whole number that fits an int ("3", 3, 3.0); 3.5 is none.
    static std::optional<int> readInt(const QJsonValue &value);
    // A score: a number, held to 0 … 100.
    static std::optional<double> readScore(const QJsonValue &value);
};
