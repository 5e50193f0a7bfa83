/*
 * Cleans and shortens the texts and lists of JSON objects. Bounder walks a value recursively and
 * hands back a replacement only where something changed, so an object within the bounds is
 * returned as it came. bound() runs it with cutting on and logs the tallies gathered in Changes;
 * cleanTexts() runs the same walk with cutting off and logs nothing. Both rest on clean(), which
 * drops unwanted UTF-16 units.
 */
#include "ReplyText.h"

#include <QJsonArray>
#include <QJsonValue>
#include <optional>

namespace {

constexpr QChar Ellipsis(0x2026);

bool isDirectionOverride(char16_t unit)
{
    // The first range holds the embeddings, overrides and their terminator, the second the
    // isolates and theirs. The plain marks U+200E and U+200F are outside both and stay.
    return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

// Whether clean() would change the text.
bool needsCleaning(const QString &text)
{
    const qsizetype size = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit == 0 || isDirectionOverride(unit)) {
            return true;
        }
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(units[i + 1])) {
                return true;
            }
            // Steps over the low half of a valid pair, which the next round would otherwise report
            // as a lone surrogate.
            ++i;
        } else if (QChar::isLowSurrogate(unit)) {
            return true;
        }
    }
    return false;
}

// Tallies of one walk, added up over all nesting levels for the log line. The longest sizes are
// those before cutting.
struct Changes
{
    qsizetype cleanedTexts = 0;
    qsizetype cutTexts = 0;
    qsizetype longestText = 0;
    qsizetype cutLists = 0;
    qsizetype longestList = 0;
};

class Bounder
{
public:
    // The tally is held by reference, so it must outlive the Bounder; the keys are copied. With
    // cut false, sizes are ignored and texts are only cleaned.
    Bounder(const QStringList &binaryKeys, Changes &changes, bool cut = true)
        : m_binaryKeys(binaryKeys), m_changes(changes), m_cut(cut)
    {
    }

    // The bounded value, or none when the value is within the bounds.
    std::optional<QJsonValue> bound(const QJsonValue &value)
    {
        switch (value.type()) {
        case QJsonValue::String:
            return boundText(value.toString());
        case QJsonValue::Array:
            return boundArray(value.toArray());
        case QJsonValue::Object: {
            auto object = boundObject(value.toObject());
            return object ? std::optional<QJsonValue>(*object) : std::nullopt;
        }
        // Numbers, booleans and null have nothing to bound.
        default:
            return std::nullopt;
        }
    }

    std::optional<QJsonObject> boundObject(const QJsonObject &object)
    {
        // Replacements are gathered first, so an object without any is never copied.
        QList<std::pair<QString, QJsonValue>> replaced;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // Applies at every depth and to the whole value under the key, including lists and
            // objects nested in it.
            if (m_binaryKeys.contains(it.key())) {
                continue;
            }
            if (auto bounded = bound(it.value())) {
                replaced.append({it.key(), *bounded});
            }
        }
        if (replaced.isEmpty()) {
            return std::nullopt;
        }
        QJsonObject copy = object;
        for (const auto &[key, value] : replaced) {
            copy.insert(key, value);
        }
        return copy;
    }

private:
    std::optional<QJsonValue> boundText(const QString &text)
    {
        const bool tooLong = m_cut && text.size() > ReplyText::MaxLineChars;
        const bool dirty = needsCleaning(text);
        if (!tooLong && !dirty) {
            return std::nullopt;
        }
        if (dirty) {
            ++m_changes.cleanedTexts;
        }
        if (tooLong) {
            ++m_changes.cutTexts;
            m_changes.longestText = std::max(m_changes.longestText, text.size());
        }
        return QJsonValue(m_cut ? ReplyText::bounded(text) : ReplyText::clean(text));
    }

    std::optional<QJsonValue> boundArray(const QJsonArray &array)
    {
        const qsizetype size = array.size();
        // Entries past the limit are not visited: of 1200 entries the first 1000 are walked, and
        // texts in the other 200 do not enter the tallies.
        const qsizetype kept = m_cut ? std::min(size, ReplyText::MaxListEntries) : size;
        if (size > kept) {
            ++m_changes.cutLists;
            m_changes.longestList = std::max(m_changes.longestList, size);
        }
        QList<std::pair<qsizetype, QJsonValue>> replaced;
        for (qsizetype i = 0; i < kept; ++i) {
            if (auto bounded = bound(array.at(i))) {
                replaced.append({i, *bounded});
            }
        }
        // An overlong list must be rebuilt even when none of its kept entries changed.
        if (replaced.isEmpty() && size == kept) {
            return std::nullopt;
        }
        QJsonArray copy;
        if (size == kept) {
            copy = array;
        } else {
            for (qsizetype i = 0; i < kept; ++i) {
                copy.append(array.at(i));
            }
        }
        // The indexes still fit, because the copy holds the leading entries in their original
        // order.
        for (const auto &[index, value] : replaced) {
            copy.replace(index, value);
        }
        return QJsonValue(copy);
    }

    const QStringList m_binaryKeys;
    Changes &m_changes;
    const bool m_cut;
};

} // namespace

QString ReplyText::clean(const QString &text)
{
    if (!needsCleaning(text)) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text.at(i);
        if (unit.unicode() == 0 || isDirectionOverride(unit.unicode())) {
            continue;
        }
        if (unit.isHighSurrogate()) {
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                out.append(unit);
                out.append(text.at(i + 1));
                ++i;
            }
            // A high surrogate without its partner is dropped alone; the unit after it gets its
            // own round. In high, NUL, low all three go, so removing the NUL cannot join the
            // halves into a new pair.
            continue;
        }
        if (unit.isLowSurrogate()) {
            continue;
        }
        out.append(unit);
    }
    return out;
}

QString ReplyText::bounded(const QString &text, qsizetype maxChars)
{
    QString out = clean(text);
    if (out.size() <= maxChars) {
        return out;
    }
    qsizetype cut = maxChars;
    // After clean() a high surrogate here has its low half just past the cut. With maxChars 2000
    // and a high surrogate at index 1999, cut becomes 1999, so the pair goes as a whole.
    if (cut > 0 && out.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    out.truncate(cut);
    // The mark comes on top of the limit, so a cut text can be maxChars + 1 units long.
    out.append(Ellipsis);
    return out;
}

QJsonObject ReplyText::cleanTexts(const QJsonObject &body)
{
    Changes changes;
    // No key is exempt here, unlike the default in bound(). Only values are cleaned; key names
    // stay as they are. The tally is required by Bounder but not read afterwards.
    Bounder cleaner({}, changes, false);
    return cleaner.boundObject(body).value_or(body);
}

QJsonObject ReplyText::bound(const QJsonObject &reply, const QLoggingCategory &category,
                             const QStringList &keysLeftAlone)
{
    Changes changes;
    Bounder bounder(keysLeftAlone, changes);
    const std::optional<QJsonObject> bounded = bounder.boundObject(reply);
    if (!bounded) {
        return reply;
    }
    // A replacement arises only from a cleaned text, a cut text or a cut list, so at least one
    // part below is filled in. A text both cleaned and cut counts in two of them.
    QStringList said;
    if (changes.cutTexts > 0) {
        said << QStringLiteral("%1 texts cut to %2 characters (the longest had %3)")
                    .arg(changes.cutTexts)
                    .arg(MaxLineChars)
                    .arg(changes.longestText);
    }
    if (changes.cleanedTexts > 0) {
        said << QStringLiteral("%1 texts cleaned of NUL, lone surrogates or direction overrides")
                    .arg(changes.cleanedTexts);
    }
    if (changes.cutLists > 0) {
        said << QStringLiteral("%1 lists cut to %2 entries (the longest had %3)")
                    .arg(changes.cutLists)
                    .arg(MaxListEntries)
                    .arg(changes.longestList);
    }
    qCWarning(category).noquote() << QStringLiteral("##reply held to its bounds: ") +
                                         said.join(QStringLiteral("; "));
    return *bounded;
}
