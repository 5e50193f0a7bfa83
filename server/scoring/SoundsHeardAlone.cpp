/*
 * Scores the sounds of one word by how well its spelling fits the posteriors of its own stretch
 * against rival spellings. For each sound, hearWordAlone aligns the whole word as written, with
 * that sound's letters freed, and with each confusable spelling in their place, and keeps the
 * differences in log likelihood as margins. The rivals come from two constant tables, phone to
 * confusable phones and phone to letters, which confusableSpellings joins. soundScoreHeardAlone
 * then turns one sound's two margins into a score, and takes infinite margins as well as finite
 * ones.
 */
#include "SoundsHeardAlone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace koutou {

namespace {

// Stands for the likelihood of an alignment that failed: a finite likelihood wins std::max against
// it, and subtracting it from one gives an infinite margin.
constexpr double kNever = -std::numeric_limits<double>::infinity();

// The usual letters of the phones a confusion gives.
const std::map<std::string, std::vector<std::string>> &spellingsOfPhone()
{
    static const std::map<std::string, std::vector<std::string>> table = {
        {"TH", {"th"}},      {"DH", {"th"}},       {"S", {"s"}},         {"Z", {"z"}},
        {"SH", {"sh"}},      {"CH", {"ch"}},       {"JH", {"j"}},        {"V", {"v"}},
        {"W", {"w"}},        {"B", {"b"}},         {"P", {"p"}},         {"F", {"f"}},
        {"L", {"l"}},        {"R", {"r"}},         {"N", {"n"}},         {"NG", {"ng"}},
        {"M", {"m"}},        {"D", {"d"}},         {"T", {"t"}},         {"G", {"g"}},
        {"K", {"k", "c"}},   {"IY", {"ee", "ea"}}, {"IH", {"i"}},        {"EH", {"e"}},
        {"AE", {"a"}},       {"AH", {"u"}},        {"AA", {"o"}},        {"UW", {"oo"}},
        {"UH", {"u", "oo"}}, {"OW", {"oa", "o"}},  {"AO", {"ou", "au"}},
    };
    return table;
}

} // namespace

// The keys carry no stress mark, so "IY1" finds nothing. The confusions run one way: "TH" lists
// "F", but "F" does not list "TH".
const std::vector<std::string> &confusablePhones(const std::string &phone)
{
    static const std::map<std::string, std::vector<std::string>> table = {
        {"TH", {"S", "T", "F", "D", "Z"}},
        {"DH", {"D", "Z", "V"}},
        {"S", {"TH", "SH"}},
        {"Z", {"DH", "S"}},
        {"SH", {"S", "CH"}},
        {"CH", {"SH", "T"}},
        {"JH", {"CH", "Z"}},
        {"V", {"W", "B", "F"}},
        {"W", {"V"}},
        {"L", {"R", "N"}},
        {"R", {"L", "W"}},
        {"N", {"L", "NG"}},
        {"NG", {"N"}},
        {"M", {"N"}},
        {"B", {"P"}},
        {"P", {"B", "F"}},
        {"D", {"T"}},
        {"T", {"D"}},
        {"G", {"K"}},
        {"K", {"G"}},
        {"F", {"P", "V"}},
        {"IY", {"IH"}},
        {"IH", {"IY", "EH"}},
        {"AE", {"EH", "AH"}},
        {"EH", {"AE", "IH"}},
        {"AH", {"AA", "AE"}},
        {"AA", {"AH", "AE"}},
        {"UW", {"UH"}},
        {"UH", {"UW"}},
        {"OW", {"AO", "AA"}},
        {"AO", {"OW", "AA"}},
    };
    // Static because the caller gets a reference, which must outlive the call.
    static const std::vector<std::string> none;
    const auto found = table.find(phone);
    return found == table.end() ? none : found->second;
}

// Spellings come in table order, each once: "AO" spelt "ou" gives "oa" and "o" from "OW", and the
// "o" of "AA" is then dropped as a repeat.
std::vector<std::string> confusableSpellings(const std::string &phone, const std::string &letters)
{
    std::vector<std::string> out;
    for (const std::string &other : confusablePhones(phone)) {
        const auto spelt = spellingsOfPhone().find(other);
        if (spelt == spellingsOfPhone().end()) {
            continue;
        }
        for (const std::string &spelling : spelt->second) {
            // The word's own letters must not compete with themselves, which would hold the margin
            // at zero or below: "OW" spelt "o" keeps just "ou" and "au".
            if (spelling != letters && std::find(out.begin(), out.end(), spelling) == out.end()) {
                out.push_back(spelling);
            }
        }
    }
    return out;
}

int soundScoreHeardAlone(double margin, double confusableMargin, const std::string &phone,
                         const std::string &letters)
{
    static const std::vector<std::string> vowels = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                                    "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
    const bool vowel =
        phone.empty()
            ? !letters.empty() && std::string("aeiou").find(letters[0]) != std::string::npos
            : std::find(vowels.begin(), vowels.end(), phone) != vowels.end();
    // A margin equal to `poor` gives 45, and one kAloneMarginWidth higher gives 100: a confusable
    // margin of -2 gives 45 + 55 * 2 / 4 = 72.5, rounded to 73. The clamp must come before the
    // rounding, since an infinite margin has no integer value; it ends at 0 or 100.
    const auto score = [](double value, double poor) {
        const double s = 45.0 + 55.0 * (value - poor) / kAloneMarginWidth;
        return static_cast<int>(std::lround(std::clamp(s, 0.0, 100.0)));
    };
    const int free = score(margin, kAloneFreePoorMargin);
    // A consonant is as good as the worse of its two scores. Without confusable spellings its
    // second margin is infinite and scores 100, so the first decides.
    return vowel ? free : std::min(free, score(confusableMargin, kAloneConfusionPoorMargin));
}

WordHeardAlone hearWordAlone(const CtcPosteriors &alone, const std::string &word,
                             const std::vector<LetterSpan> &spans,
                             const std::vector<std::string> &phones,
                             const CtcVocabulary &vocabulary)
{
    WordHeardAlone result;
    // Per letter of the word, its token (-1: a letter the model does not spell).
    std::vector<int> tokens(word.size(), -1);
    bool any = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        tokens[i] = vocabulary.tokenOf(word[i]);
        any = any || tokens[i] >= 0;
    }
    // A word with no letter the model spells, an empty word or a stretch without frames returns
    // with `ok` false and no margins, so check `ok` before indexing them by span.
    if (!any || alone.frames <= 0) {
        return result;
    }
    // The word with the letters [first, first + count) spelt as `middle`
    // (or freed to be any speech but their own letters when `free`),
    // between any speech before and after but those letters (so that
    // neither takes the span's sound for free).
    const auto spelt = [&](std::size_t first, std::size_t count, const std::vector<int> *middle) {
        std::uint64_t excluded = 0;
        for (std::size_t i = first; i < first + count && i < word.size(); ++i) {
            // The mask has one bit per token, so a token of 64 or more cannot be excluded, and
            // shifting by it would be undefined.
            if (tokens[i] >= 0 && tokens[i] < 64) {
                excluded |= std::uint64_t(1) << tokens[i];
            }
        }
        std::vector<CtcTargetToken> target = {{CtcTargetToken::kAny, false, excluded}};
        for (std::size_t i = 0; i < word.size(); ++i) {
            const bool inSpan = i >= first && i < first + count;
            if (!inSpan && tokens[i] >= 0) {
                target.push_back({tokens[i], false});
            }
            if (inSpan && (i + 1 == first + count || i + 1 == word.size())) {
                // The replacement goes in once, at the span's last letter: null means any speech,
                // an empty list the letters as written, and other lists their tokens. For "think"
                // with the span "th" and the middle "s", the target is any, s, i, n, k, any, with
                // t and h excluded from both ends.
                if (!middle) {
                    target.push_back({CtcTargetToken::kAny, false, excluded});
                } else if (middle->empty()) {
                    for (std::size_t j = first; j < first + count; ++j) {
                        if (tokens[j] >= 0) {
                            target.push_back({tokens[j], false});
                        }
                    }
                } else {
                    for (const int token : *middle) {
                        target.push_back({token, false});
                    }
                }
            }
        }
        target.push_back({CtcTargetToken::kAny, false, excluded});
        return target;
    };
    const std::vector<int> asWritten;
    result.target = spelt(0, 0, &asWritten);
    const CtcAlignment written = ctcForcedAlignment(alone, result.target, vocabulary.blank);
    const CtcAlignment freed =
        ctcForcedAlignment(alone, {{CtcTargetToken::kAny, false}}, vocabulary.blank);
    if (!written.ok || !freed.ok) {
        return result;
    }
    result.ok = true;
    result.writtenLikelihood = written.logLikelihood;
    result.freedLikelihood = freed.logLikelihood;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const LetterSpan &span = spans[s];
        // Aligned again instead of reusing `written`, whose surrounding speech excludes no
        // letters: likelihoods compare fairly when the targets differ in the span alone.
        const CtcAlignment own =
            ctcForcedAlignment(alone, spelt(span.first, span.count, &asWritten), vocabulary.blank);
        const CtcAlignment free =
            ctcForcedAlignment(alone, spelt(span.first, span.count, nullptr), vocabulary.blank);
        double bestConfusable = kNever;
        const std::string letters = word.substr(span.first, span.count);
        // A span beyond the end of `phones` counts as having no phone, and so gets no confusable
        // spellings.
        for (const std::string &other :
             confusableSpellings(s < phones.size() ? phones[s] : std::string(), letters)) {
            std::vector<int> middle;
            for (const char c : other) {
                middle.push_back(vocabulary.tokenOf(c));
            }
            // A spelling with a letter the model has no token for cannot be aligned, so it does
            // not compete.
            if (std::find(middle.begin(), middle.end(), -1) != middle.end()) {
                continue;
            }
            const CtcAlignment competitor =
                ctcForcedAlignment(alone, spelt(span.first, span.count, &middle), vocabulary.blank);
            if (competitor.ok) {
                bestConfusable = std::max(bestConfusable, competitor.logLikelihood);
            }
        }
        const double ownLikelihood = own.ok ? own.logLikelihood : kNever;
        // With own -20, free -18 and the best confusable -15, both margins are -5. A consonant
        // then scores min(100, 31) = 31, and a vowel 100.
        const double best = std::max(free.ok ? free.logLikelihood : kNever, bestConfusable);
        result.soundMargins.push_back(own.ok ? ownLikelihood - best : kNever);
        result.confusableMargins.push_back(own.ok ? ownLikelihood - bestConfusable : kNever);
    }
    return result;
}

} // namespace koutou
