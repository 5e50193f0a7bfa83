/*
 * Turns the server's judgement of each word into data that a sentence label can show and react to.
 * A marked sentence is cut at its spaces, and each piece holding one coloured word gets a running
 * index, which is the link from a piece to its evaluated word. wordsFromJson checks the reply
 * against those pieces and pieceList later cuts the text again, so both need the same displayText.
 * Bad word data refuses the whole list, while bad sound data costs only that word's sounds. Apart
 * from this, targetViseme picks a mouth shape from an error code and the word's spelling.
 */
#include "WordTips.h"

#include "RichTextMarkup.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {

// A piece that holds one word: optional marks, the coloured word, optional marks.
const QRegularExpression &wordPiecePattern()
{
    // Anchored at both ends with no brackets allowed outside the one tag pair, so a part with two
    // coloured words or a nested tag does not match. For "[color=#f00]Hi[/color]," capture 2 is
    // "Hi" and capture 3 is the comma; wordsFromJson relies on capture 2 being the bare word.
    static const QRegularExpression pattern(QStringLiteral(
        "^([^\\[\\]]*)\\[color=#[0-9A-Fa-f]{3,8}\\]([^\\[\\]]+)\\[/color\\]([^\\[\\]]*)$"));
    return pattern;
}

// The viseme of a consonant letter (the sound it usually spells).
QString consonantViseme(QChar letter)
{
    // The letter is judged without its neighbours. Vowels, y and anything else not listed fall
    // through to an empty string, which callers pass on as "no viseme".
    switch (letter.toLower().unicode()) {
    case 'd':
    case 't':
    case 'n':
        return QStringLiteral("19");
    case 'k':
    case 'g':
    case 'c':
    case 'q':
        return QStringLiteral("20");
    case 'p':
    case 'b':
    case 'm':
        return QStringLiteral("21");
    case 's':
    case 'z':
    case 'x':
        return QStringLiteral("15");
    case 'f':
    case 'v':
        return QStringLiteral("18");
    case 'l':
        return QStringLiteral("14");
    case 'r':
        return QStringLiteral("13");
    case 'w':
        return QStringLiteral("7");
    case 'h':
        return QStringLiteral("12");
    case 'j':
        return QStringLiteral("16");
    default:
        return {};
    }
}

QString lettersOf(const QString &word)
{
    // Lower case matters because firstOf searches for lower-case letters. Marks and digits drop
    // out, so "Don't" becomes "dont".
    QString letters;
    for (const QChar c : word) {
        if (c.isLetter()) {
            letters += c.toLower();
        }
    }
    return letters;
}

// The viseme of whichever of two letters comes first in the word.
QString firstOf(const QString &letters, QChar a, const QString &visemeA, QChar b,
                const QString &visemeB)
{
    const qsizetype atA = letters.indexOf(a);
    const qsizetype atB = letters.indexOf(b);
    if (atA < 0 && atB < 0) {
        return {};
    }
    // With l and r, "really" has r at 0 and l at 3, so the second viseme wins; "light" has no r,
    // so the first does.
    if (atB < 0 || (atA >= 0 && atA < atB)) {
        return visemeA;
    }
    return visemeB;
}

// The sounds of a reply's word: kept when their letters, joined, are the
// word's own letters (its marks aside, case aside).
QList<WordSound> soundsFromJson(const QJsonValue &value, const QString &word)
{
    // An empty list stands both for "no sounds given" and for "sounds refused"; the caller cannot
    // tell them apart and keeps the word either way.
    QList<WordSound> sounds;
    if (!value.isArray()) {
        return sounds;
    }
    QString joined;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonValue letters = entry.toObject().value(QLatin1String("letters"));
        const QJsonValue score = entry.toObject().value(QLatin1String("score"));
        if (!letters.isString() || letters.toString().isEmpty() || !score.isDouble() ||
            !std::isfinite(score.toDouble())) {
            // One bad entry drops all the sounds, since the rest could no longer cover the word's
            // letters.
            return {};
        }
        sounds.append({letters.toString(), std::clamp(score.toDouble(), 0.0, 100.0)});
        joined += letters.toString();
    }
    // Digits and apostrophes count as part of the spelling here, unlike in lettersOf. The sounds
    // of "don't" must join to "don't", while "well-known" is compared as "wellknown".
    QString lettersOfWord;
    for (const QChar c : word) {
        if (c.isLetterOrNumber() || c == QLatin1Char('\'')) {
            lettersOfWord += c;
        }
    }
    if (joined.compare(lettersOfWord, Qt::CaseInsensitive) != 0) {
        return {};
    }
    return sounds;
}

} // namespace

QJsonArray WordTips::soundsJson(const QList<WordSound> &sounds)
{
    QJsonArray list;
    for (const WordSound &sound : sounds) {
        list.append(QJsonObject{{QStringLiteral("letters"), sound.letters},
                                {QStringLiteral("score"), sound.score}});
    }
    return list;
}

namespace WordTips {

std::optional<QList<SentencePiece>> sentencePieces(const QString &displayText)
{
    QList<SentencePiece> pieces;
    int words = 0;
    // Empty parts are kept, so a double space yields an empty piece with index -1 and the spacing
    // of the sentence is not lost.
    for (const QString &part : displayText.split(QLatin1Char(' '))) {
        SentencePiece piece{part, -1};
        // The index grows only on a match, so the words are numbered 0, 1, 2 without gaps whatever
        // dashes stand between them. A bracket in a part that does not match means a tag is cut by
        // a space, as in "[color=#f00]good", and no piece could be styled alone.
        if (wordPiecePattern().match(part).hasMatch()) {
            piece.word = words++;
        } else if (part.contains(QLatin1Char('[')) || part.contains(QLatin1Char(']'))) {
            return std::nullopt;
        }
        pieces.append(piece);
    }
    return pieces;
}

std::optional<QList<EvaluatedWord>> wordsFromJson(const QJsonValue &words,
                                                  const QString &displayText)
{
    if (!words.isArray()) {
        return std::nullopt;
    }
    const auto pieces = sentencePieces(displayText);
    if (!pieces) {
        return std::nullopt;
    }
    // Because indexes are handed out in order, marked.at(i) is the word of the piece whose index
    // is i.
    QStringList marked;
    for (const SentencePiece &piece : *pieces) {
        if (piece.word >= 0) {
            marked.append(wordPiecePattern().match(piece.markup).captured(2));
        }
    }
    const QJsonArray list = words.toArray();
    // An empty list is refused too, so a returned list has at least one word.
    if (list.isEmpty() || list.size() != marked.size()) {
        return std::nullopt;
    }
    QList<EvaluatedWord> out;
    // An entry cannot simply be skipped: every later word would move down one place and no longer
    // fit its piece's index.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject()) {
            return std::nullopt;
        }
        const QJsonObject entry = list.at(i).toObject();
        const QJsonValue word = entry.value(QLatin1String("word"));
        const QJsonValue score = entry.value(QLatin1String("score"));
        const QJsonValue issue = entry.value(QLatin1String("issue"));
        const QJsonValue tip = entry.value(QLatin1String("tip"));
        if (!word.isString() || !score.isDouble() || !std::isfinite(score.toDouble()) ||
            !issue.isString() || !tip.isString() ||
            word.toString().compare(marked.at(i), Qt::CaseInsensitive) != 0) {
            return std::nullopt;
        }
        // Trimming turns a tip of blanks into an empty one, so hasTip() is false for it. A score
        // of 120 is stored as 100.
        out.append({word.toString(), std::clamp(score.toDouble(), 0.0, 100.0), issue.toString(),
                    tip.toString().trimmed(),
                    soundsFromJson(entry.value(QLatin1String("sounds")), word.toString())});
    }
    return out;
}

QVariantList pieceList(const QString &displayText, const QList<EvaluatedWord> &words,
                       double labelPixelSize)
{
    QVariantList out;
    const auto pieces = sentencePieces(displayText);
    if (!pieces || words.isEmpty()) {
        return out;
    }
    for (const SentencePiece &piece : *pieces) {
        // The size check keeps the lookup in range if words came from a different text. The index
        // is passed on even for a piece that is not tappable.
        const bool tappable =
            piece.word >= 0 && piece.word < words.size() && words.at(piece.word).hasTip();
        out.append(QVariantMap{
            {QStringLiteral("styled"), RichTextMarkup::toStyledText(piece.markup, labelPixelSize)},
            {QStringLiteral("tappable"), tappable},
            {QStringLiteral("index"), piece.word},
        });
    }
    return out;
}

QString targetViseme(const QString &issue, const QString &word)
{
    // The issues that name a fixed sound are answered before the empty check below because they do
    // not read the spelling; firstOf copes with empty letters by returning an empty string.
    const QString letters = lettersOf(word);
    if (issue == QLatin1String("th")) {
        return QStringLiteral("17"); // the tongue between the teeth
    }
    if (issue == QLatin1String("v_w")) {
        return QStringLiteral("18"); // upper teeth on the lower lip
    }
    if (issue == QLatin1String("w_v")) {
        return QStringLiteral("7"); // rounded lips
    }
    if (issue == QLatin1String("l_n")) {
        return firstOf(letters, QLatin1Char('l'), QStringLiteral("14"), QLatin1Char('n'),
                       QStringLiteral("19"));
    }
    if (issue == QLatin1String("l_r")) {
        return firstOf(letters, QLatin1Char('l'), QStringLiteral("14"), QLatin1Char('r'),
                       QStringLiteral("13"));
    }
    if (issue == QLatin1String("long_short_i")) {
        return QStringLiteral("6");
    }
    if (issue == QLatin1String("ae_e")) {
        return QStringLiteral("1");
    }
    // front() and back() must not be called on an empty string, so a word without letters ends
    // here.
    if (letters.isEmpty()) {
        return {};
    }
    // For "desk" the last letter k gives "20".
    if (issue == QLatin1String("final_dropped") || issue == QLatin1String("vowel_added")) {
        return consonantViseme(letters.back()); // the final consonant, held
    }
    // For "street" the first letter s gives "15".
    if (issue == QLatin1String("cluster_broken")) {
        return consonantViseme(letters.front()); // the cluster's first consonant
    }
    return {};
}

} // namespace WordTips
