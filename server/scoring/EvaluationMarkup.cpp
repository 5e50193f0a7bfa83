/*
 * Walks the tokens once and wraps each spoken one in a colour tag, joining tokens with single
 * spaces. One cursor runs through wordScores across all tokens, so a token must use up one score
 * per spoken word to keep later ones in step.
 */
#include "EvaluationMarkup.h"

namespace koutou {

namespace {

const char *colourOf(WordGrade grade)
{
    switch (grade) {
    case WordGrade::Good:
        return kGoodColour;
    case WordGrade::Fair:
        return kFairColour;
    case WordGrade::Poor:
        break;
    }
    return kPoorColour;
}

} // namespace

std::string evaluationMarkup(const std::vector<ReferenceToken> &tokens,
                             const std::vector<WordScore> &wordScores)
{
    std::string markup;
    std::size_t next = 0;
    for (const ReferenceToken &token : tokens) {
        if (!markup.empty()) {
            markup += ' ';
        }
        markup += token.before;
        if (!token.spoken.empty()) {
            int sum = 0;
            int count = 0;
            // The mean is a whole number: 80 and 85 give 82. If the scores run out before a token
            // gets one, it is graded poor.
            for (std::size_t i = 0; i < token.spoken.size() && next < wordScores.size(); ++i) {
                sum += wordScores[next++].score;
                ++count;
            }
            const WordGrade grade = count > 0 ? gradeOf(sum / count) : WordGrade::Poor;
            markup += "[color=";
            markup += colourOf(grade);
            markup += ']';
            markup += token.word;
            markup += "[/color]";
        } else {
            markup += token.word;
        }
        markup += token.after;
    }
    return markup;
}

} // namespace koutou
