/*
 * Divides a word's letters among its phones, so that each span of letters can be tied to a sound.
 * A table of usual spellings feeds a cheapest-path search over letters and phones, in which silent
 * letters, phones without letters and odd spellings cost extra. The path is then walked back and
 * turned into spans that follow one another and cover the whole word. The overload without phones
 * gets them from letterToSound first.
 */
#include "SoundSpans.h"

#include "LetterToSound.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <sstream>

namespace koutou {

namespace {

// The usual spellings of each phone, longest first where it matters.
const std::map<std::string, std::vector<std::string>> &spellings()
{
    // Built once, on the first call, and shared by later ones.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"AA", {"augh", "ough", "al", "au", "aw", "ah", "o", "a"}},
        {"AE", {"ai", "a"}},
        {"AH", {"ou", "oo", "io", "ai", "u", "o", "a", "e", "i", "y"}},
        {"AO", {"augh", "ough", "oar", "au", "aw", "al", "oa", "oo", "ou", "o", "a"}},
        {"AW", {"ough", "ou", "ow"}},
        {"AY", {"eye", "igh", "ie", "ye", "ai", "ei", "uy", "i", "y"}},
        {"EH", {"ea", "ai", "ie", "ue", "e", "a"}},
        {"ER", {"ear", "our", "er", "ir", "ur", "or", "ar", "yr", "re", "r"}},
        {"EY", {"eigh", "aigh", "ai", "ay", "ei", "ey", "ea", "a", "e"}},
        {"IH", {"ui", "ie", "ee", "i", "y", "e", "a"}},
        {"IY", {"ee", "ea", "ie", "ei", "ey", "eo", "ae", "e", "y", "i"}},
        {"OW", {"ough", "eau", "oa", "ow", "oe", "ew", "o"}},
        {"OY", {"oi", "oy"}},
        {"UH", {"oo", "ou", "u", "o"}},
        {"UW", {"ough", "oo", "ue", "ew", "ou", "ui", "oe", "wo", "u", "o"}},
        {"B", {"bb", "b"}},
        {"CH", {"tch", "ch", "t", "c"}},
        {"D", {"dd", "ed", "d"}},
        {"DH", {"th"}},
        {"F", {"ff", "ph", "gh", "f"}},
        {"G", {"gg", "gu", "gh", "g"}},
        {"HH", {"wh", "h"}},
        {"JH", {"dge", "dg", "ge", "gg", "j", "g", "d"}},
        {"K", {"ck", "ch", "cc", "qu", "k", "c", "q", "x"}},
        {"L", {"ll", "le", "l"}},
        {"M", {"mm", "mb", "mn", "m"}},
        {"N", {"nn", "kn", "gn", "pn", "n"}},
        {"NG", {"ng", "n"}},
        {"P", {"pp", "p"}},
        {"R", {"rr", "wr", "rh", "r"}},
        {"S", {"ss", "sc", "ce", "ps", "s", "c", "x", "z"}},
        {"SH", {"ssi", "sh", "ti", "ci", "si", "ch", "ss", "s"}},
        {"T", {"tt", "ed", "th", "pt", "t", "d"}},
        {"TH", {"th"}},
        {"V", {"vv", "v", "f"}},
        {"W", {"wh", "w", "u", "o"}},
        {"Y", {"y", "i", "j"}},
        {"Z", {"zz", "ss", "z", "s", "x"}},
        {"ZH", {"si", "s", "g", "z"}},
    };
    return table;
}

// A phone's letters, by its own spelling ("AH0" and "ah" alike).
std::string phoneName(const std::string &phone)
{
    // Dropping everything but letters removes the stress digit, so "AH0" finds the entry "AH".
    std::string name;
    for (const char c : phone) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

// A usual spelling costs nothing. The balance between these matters: an unusual letter (4.0) beats
// a shared phone plus an ordinary silent letter (4.5), but loses to a shared phone plus a cheap
// silent one (3.5).
constexpr double kUnusualSpelling = 4.0;   // a phone on one letter it is not usually spelt by
constexpr double kSharedPhone = 3.0;       // a phone without letters of its own
constexpr double kSilentLetter = 1.5;      // a letter without a phone
constexpr double kCheapSilentLetter = 0.5; // a final e, a doubled letter, an apostrophe

double silentCost(const std::string &word, std::size_t at)
{
    const char c = word[at];
    // The second l of "hello" and the e of "make" are cheap; at > 0 guards the look at the letter
    // before.
    if (c == '\'' || (at > 0 && word[at - 1] == c) || (c == 'e' && at + 1 == word.size())) {
        return kCheapSilentLetter;
    }
    return kSilentLetter;
}

} // namespace

std::vector<LetterSpan> soundSpans(const std::string &word, const std::vector<std::string> &phones)
{
    return soundSpans(word, phones, nullptr);
}

// phoneOfSpan may be null; otherwise it is cleared and filled in parallel with the returned spans,
// one phone name each.
std::vector<LetterSpan> soundSpans(const std::string &word, const std::vector<std::string> &phones,
                                   std::vector<std::string> *phoneOfSpan)
{
    if (phoneOfSpan) {
        phoneOfSpan->clear();
    }
    std::string letters;
    for (const char c : word) {
        letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t n = letters.size();
    std::vector<LetterSpan> spans;
    // Without phones each letter becomes its own span, with an empty name to keep the two lists
    // equally long.
    if (phones.empty()) {
        for (std::size_t i = 0; i < n; ++i) {
            spans.push_back({i, 1});
        }
        if (phoneOfSpan) {
            phoneOfSpan->assign(n, std::string());
        }
        return spans;
    }
    const std::size_t m = phones.size();
    // cost[i][j]: the cheapest way to spell the first j phones with the
    // first i letters; step[i][j]: how many letters the last move took and
    // whether it was a phone (or a silent letter).
    constexpr double kNever = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> cost(n + 1, std::vector<double>(m + 1, kNever));
    struct Step
    {
        std::size_t letters = 0;
        bool phone = false;
    };
    std::vector<std::vector<Step>> step(n + 1, std::vector<Step>(m + 1));
    cost[0][0] = 0;
    const auto relax = [&](std::size_t i, std::size_t j, double value, Step s) {
        // Strictly less, so the first path found wins a tie and the result depends on the loop
        // order.
        if (value < cost[i][j]) {
            cost[i][j] = value;
            step[i][j] = s;
        }
    };
    // Each move leads to a larger i, or to the same i and a larger j, so a cell's cost is final
    // when the loops reach it. Silent letters and shared phones alone can reach any cell, so the
    // end always has a path.
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = 0; j <= m; ++j) {
            const double here = cost[i][j];
            if (here == kNever) {
                continue;
            }
            if (i < n) {
                relax(i + 1, j, here + silentCost(letters, i), {1, false});
            }
            if (j == m) {
                continue;
            }
            relax(i, j + 1, here + kSharedPhone, {0, true});
            const auto it = spellings().find(phoneName(phones[j]));
            bool usual = false;
            if (it != spellings().end()) {
                for (const std::string &spelt : it->second) {
                    // Near the end of the word compare sees fewer letters than a longer spelling
                    // has and fails, so i + spelt.size() never passes n.
                    if (letters.compare(i, spelt.size(), spelt) == 0) {
                        relax(i + spelt.size(), j + 1, here, {spelt.size(), true});
                        // Only a one-letter match makes the unusual move pointless, as it reaches
                        // the same cell for free.
                        usual = usual || spelt.size() == 1;
                    }
                }
            }
            if (i < n && !usual) {
                relax(i + 1, j + 1, here + kUnusualSpelling, {1, true});
            }
        }
    }
    // Back from the end: each phone's letters, a silent letter joining the
    // sound before it (or the first sound).
    std::vector<Step> moves;
    // Every recorded step takes a letter, a phone or both, so the walk ends at 0, 0.
    for (std::size_t i = n, j = m; i > 0 || j > 0;) {
        const Step s = step[i][j];
        moves.push_back(s);
        i -= s.letters;
        j -= s.phone ? 1 : 0;
    }
    std::reverse(moves.begin(), moves.end());
    std::size_t at = 0;
    std::size_t phone = 0;
    std::size_t leading = 0; // silent letters before the first sound
    for (const Step &s : moves) {
        // "knight" with N AY T gives "kn", "igh", "t". In "hour" with AW ER the silent h is held
        // in leading and joins "ou", giving {0, 3} and {3, 1}.
        if (s.phone && s.letters > 0) {
            spans.push_back({at - leading, s.letters + leading});
            if (phoneOfSpan) {
                phoneOfSpan->push_back(phoneName(phones[phone]));
            }
            leading = 0;
        } else if (!s.phone) {
            if (spans.empty()) {
                ++leading;
            } else {
                // The final e of "make" widens the span of k to "ke".
                spans.back().count += 1;
            }
        }
        at += s.letters;
        // A phone without letters gets no span but still advances the index: "box" with B AA K S
        // ends in one span for x, named S, because K is passed over.
        phone += s.phone ? 1 : 0;
    }
    // leading is reset by the first span, so it is still above 0 here only when there are no
    // spans.
    if (leading > 0) {
        spans.push_back({0, n}); // no phone had letters of its own
        if (phoneOfSpan) {
            phoneOfSpan->push_back(std::string());
        }
    }
    return spans;
}

std::vector<LetterSpan> soundSpans(const std::string &word)
{
    // The phones come as one string separated by whitespace; if it is empty, each letter becomes
    // its own span.
    std::istringstream in(letterToSound(word));
    std::vector<std::string> phones;
    for (std::string phone; in >> phone;) {
        phones.push_back(phone);
    }
    return soundSpans(word, phones);
}

} // namespace koutou
