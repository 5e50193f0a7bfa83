#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// One sound of a word as the server judged it: the letters that spell it
// and its score (0 … 100).
struct WordSound
{
    QString letters;
    double score = 0;
    bool operator==(const WordSound &other) const = default;
};

// One reference word as the server judged it: its score (0 … 100), the
// typical error found in it ("th", "v_w", "w_v", "l_n", "l_r",
// "final_dropped", "vowel_added", "long_short_i", "ae_e",
// "cluster_broken") and a tip in Chinese (both "" when none was found),
// and its sounds covering its letters in order (none when not given).
struct EvaluatedWord
{
    QString word;
    double score = 0;
    QString issue;
    QString tip;
    QList<WordSound> sounds;

    // Red (below 45) and yellow (below 70) words with a tip can be opened.
    bool hasTip() const { return !tip.isEmpty() && score < 70; }
};

// One piece of a marked sentence as its label shows it: the markup of one
// space-separated part of "displayText" and the index of the evaluated word
// it holds, or -1 for a part without one (a dash, a mark).
struct SentencePiece
{
    QString markup;
    int word = -1;
};

namespace WordTips {

// The words of an evaluation reply's "words", checked against its
// "displayText": a list of objects with a text "word", a number "score", a
// text "issue" and a text "tip", one per coloured word of the sentence, in
// order and spelt the same. Anything else (not a list, a wrong type, a
// count or word that does not match, markup that spans words) gives none,
// and the sentence shows as marked. A word's optional "sounds" (objects
// with a text "letters" and a number "score") are kept when their letters
// spell the word's own letters in order, and left out otherwise.
// A word's sounds as the reply's "sounds" list; [] for none.
QJsonArray soundsJson(const QList<WordSound> &sounds);
std::optional<QList<EvaluatedWord>> wordsFromJson(const QJsonValue &words,
                                                  const QString &displayText);

// The sentence cut at its spaces, each piece with its word's index; none
// when a piece's markup is not complete in itself.
std::optional<QList<SentencePiece>> sentencePieces(const QString &displayText);

// The pieces for a label: per piece "styled" (styled text), "tappable" and
// "index" (the word's index, -1 for none).
QVariantList pieceList(const QString &displayText, const QList<EvaluatedWord> &words,
                       double labelPixelSize);

// The viseme of the 22-viseme scheme the teacher's mouth holds to show the
// sound an error is about in a word ("17" for th); "" when there is none.
QString targetViseme(const QString &issue, const QString &word);

} // namespace WordTips
