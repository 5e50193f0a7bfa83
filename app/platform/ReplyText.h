#pragma once

#include <QJsonObject>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// The bounds every reply of the logic server is held to before any screen
// reads it, so that a broken or hostile reply cannot freeze a view with a
// megabyte line, reverse the rest of a line or put markup on the screen:
// - a text loses its NUL characters, lone surrogates and direction
//   overrides (U+202A … U+202E, U+2066 … U+2069);
// - a text longer than MaxLineChars is cut there, "…" marking the cut;
// - a list longer than MaxListEntries keeps its first MaxListEntries.
// What was changed is logged in one line per reply. The values of the keys
// left alone (Base64 sound, the avatar's viseme timeline: nothing of them is
// shown as text) stay as they came.
class ReplyText
{
public:
    static constexpr qsizetype MaxLineChars = 2000;
    static constexpr qsizetype MaxListEntries = 1000;

    // The text without NUL, lone surrogates and direction overrides.
    static QString clean(const QString &text);
    // clean(), then cut to maxChars (never inside a surrogate pair).
    static QString bounded(const QString &text, qsizetype maxChars = MaxLineChars);

    // Holds every text and list of the reply to the bounds; what changed is
    // logged once on category under the reply's name.
    static QJsonObject bound(const QJsonObject &reply, const QLoggingCategory &category,
                             const QStringList &keysLeftAlone = DefaultKeysLeftAlone);

    // Every text of a request body cleaned (nothing cut): what the app sends
    // carries no NUL, lone surrogate or direction override either.
    static QJsonObject cleanTexts(const QJsonObject &body);

    static inline const QStringList DefaultKeysLeftAlone{
        QStringLiteral("mp3Data"), QStringLiteral("audioData"), QStringLiteral("visemeList")};
};
