/*
 * Corrects typical misreadings in one line of recognised words, such as "l" for "I", digits for
 * letters and words run together. repairLine takes each word apart with partsOf, tries its rules
 * in a fixed order on the letters only and puts the punctuation back around the result. isKnown
 * decides in most rules whether a guess is accepted, by looking up the word or its stem in the
 * built-in glossary. The text last written, starting from the previous line's, tells the rules
 * whether a sentence begins. A word that no rule fits is kept as read.
 */
#include "OcrWordRepair.h"

#include "Glossary.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace koutou {

namespace {

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string lower(std::string text)
{
    // Changes ASCII capitals only, so the result does not depend on the locale and other bytes
    // stay as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

bool allLower(std::string_view word)
{
    // all_of is true for an empty range, so without the first test a missing next word would pass
    // as lower case.
    return !word.empty() && std::all_of(word.begin(), word.end(), isLower);
}

// A word split into what precedes its letters, the letters and digits, and
// what follows ("(I'm," -> "(", "I'm", ",").
struct Parts
{
    std::string before;
    std::string core;
    std::string after;
    std::string text() const { return before + core + after; }
};

Parts partsOf(const std::string &word)
{
    auto inner = [](char c) { return isLower(c) || isUpper(c) || isDigit(c) || c == '\''; };
    std::size_t begin = 0;
    while (begin < word.size() && !inner(word[begin])) {
        ++begin;
    }
    std::size_t end = word.size();
    while (end > begin && !inner(word[end - 1])) {
        --end;
    }
    return {word.substr(0, begin), word.substr(begin, end - begin), word.substr(end)};
}

bool endsSentence(const std::string &word)
{
    // Closing quotes and brackets are passed over, so a full stop inside them still ends the
    // sentence. The colon counts too, so what follows "Amy:" is a sentence start. An empty word
    // gives false.
    const std::size_t last = word.find_last_not_of("\"')");
    return last != std::string::npos &&
           (word[last] == '.' || word[last] == '!' || word[last] == '?' || word[last] == ':');
}

// Words that follow "I" at once, so "lam" and "Ilike" read as "I am", "I like".
bool followsI(const std::string &word)
{
    static const std::set<std::string, std::less<>> words{
        "am",     "was",  "have", "had",   "like", "love",  "can",     "could",  "will",  "would",
        "think",  "live", "lost", "found", "go",   "went",  "want",    "do",     "did",   "don't",
        "know",   "see",  "saw",  "need",  "got",  "play",  "feel",    "hope",   "agree", "must",
        "should", "'m",   "'ll",  "'ve",   "'d",   "often", "usually", "always", "never", "also",
        "really", "just", "get",  "come",  "made", "said"};
    return words.count(word) > 0;
}

// Short words that recognition glues to a neighbour ("mea", "itis", "acup").
bool gluedWord(const std::string &word)
{
    return word == "a" || word == "is" || word == "it" || word == "I";
}

bool knownCore(const std::string &core)
{
    if (core.find('\'') != std::string::npos) {
        return true; // contractions and possessives are left as read
    }
    return OcrWordRepair::isKnown(lower(core));
}

// Digits that recognition reads for letters of a similar shape.
std::string digitsAsLetters(const std::string &core)
{
    // Letters keep their case, so "C1ass" gives "Class". A digit without an entry, such as 3,
    // stays in the result.
    std::string out = core;
    for (char &c : out) {
        switch (c) {
        case '0':
            c = 'o';
            break;
        case '1':
            c = 'l';
            break;
        case '5':
            c = 's';
            break;
        case '6':
            c = 'b';
            break;
        case '9':
            c = 'g';
            break;
        default:
            break;
        }
    }
    return out;
}

// One letter changed for a letter of similar shape (rounded faces draw "a"
// almost as "o"): the single known word this gives, or "".
std::string lookAlike(const std::string &core)
{
    static const std::array<std::pair<char, char>, 8> swaps{{{'o', 'a'},
                                                             {'a', 'o'},
                                                             {'t', 'l'},
                                                             {'l', 't'},
                                                             {'c', 'e'},
                                                             {'e', 'c'},
                                                             {'q', 'g'},
                                                             {'i', 'l'}}};
    std::string found;
    // Each candidate differs from core in one place; swaps are not combined, so a word with two
    // misread letters is not found. The caller cannot tell no match from two matches, as both give
    // "".
    for (std::size_t i = 0; i < core.size(); ++i) {
        for (const auto &[from, to] : swaps) {
            if (core[i] != from) {
                continue;
            }
            std::string candidate = core;
            candidate[i] = to;
            if (OcrWordRepair::isKnown(candidate)) {
                if (!found.empty() && found != candidate) {
                    return {}; // two readings: leave the word as read
                }
                found = candidate;
            }
        }
    }
    return found;
}

} // namespace

// Expects lower case, which the callers here pass. A word that is not listed still counts as known
// when cutting a regular ending leaves a listed stem.
bool OcrWordRepair::isKnown(const std::string &word)
{
    const Glossary &glossary = Glossary::builtIn();
    auto has = [&](const std::string &w) {
        return !w.empty() && (glossary.has(w) || glossary.irregular(w) != nullptr);
    };
    if (has(word)) {
        return true;
    }
    const std::size_t n = word.size();
    auto ends = [&](std::string_view suffix) {
        // At least two letters must stand before the ending, so "is" is not cut down to "i". This
        // also keeps the longest cuts, such as base(4) for "ing", from running past the start of
        // the word.
        return n > suffix.size() + 1 && std::string_view(word).substr(n - suffix.size()) == suffix;
    };
    auto base = [&](std::size_t cut, std::string_view add = {}) {
        return word.substr(0, n - cut) + std::string(add);
    };
    if (ends("s") && has(base(1))) {
        return true;
    }
    if (ends("es") && has(base(2))) {
        return true;
    }
    if (ends("ies") && has(base(3, "y"))) {
        return true;
    }
    // Three ways back to the stem: "walked" to "walk", "liked" to "like", and "stopped" to "stop"
    // without its doubled letter. "er" and "est" work the same way, while "ing" needs its "e" put
    // back, as in "making" to "make".
    if (ends("ed") && (has(base(2)) || has(base(1)) || has(base(3)))) {
        return true;
    }
    if (ends("ing") && (has(base(3)) || has(base(3, "e")) || has(base(4)))) {
        return true;
    }
    // "slowly" gives "slow"; "happily" loses "ily" and gets a "y", which gives "happy".
    if (ends("ly") && (has(base(2)) || has(base(3, "y")))) {
        return true;
    }
    if (ends("er") && (has(base(2)) || has(base(1)) || has(base(3)))) {
        return true;
    }
    if (ends("est") && (has(base(3)) || has(base(2)) || has(base(4)))) {
        return true;
    }
    return false;
}

// The first rule that applies writes the word and moves on, so the order of the rules decides
// between competing repairs. A word read is written once, or as two words when it is split. An
// empty previous counts as the start of a sentence.
void OcrWordRepair::repairLine(std::vector<OcrNoiseFilter::Word> &words,
                               const std::string &previous)
{
    std::vector<OcrNoiseFilter::Word> out;
    out.reserve(words.size() + 2);
    // Follows the output, not the input: push sets it to the text just written, so the sentence
    // tests see earlier repairs.
    std::string before = previous;
    auto startsSentence = [&] { return before.empty() || endsSentence(before); };
    auto push = [&](OcrNoiseFilter::Word word) {
        before = word.box.text;
        out.push_back(std::move(word));
    };
    // Splits a word in two at a character position, each part with its share
    // of the box.
    auto pushSplit = [&](const OcrNoiseFilter::Word &word, const Parts &parts,
                         const std::string &first, const std::string &second) {
        const int length = int(parts.text().size());
        const int width = word.box.x2 - word.box.x1;
        // The cut is placed by character count. "lam" in a box from 100 to 130 is cut at 100 + 30
        // * 1 / 3 = 110, so "I" ends at 109 and "am" starts at 111. The limits below keep either
        // part from leaving a very narrow box. Both parts inherit the confidence of the whole.
        const int cut =
            word.box.x1 + width * int(parts.before.size() + first.size()) / std::max(1, length);
        OcrNoiseFilter::Word left = word;
        left.box.text = parts.before + first;
        left.box.x2 = std::max(word.box.x1, cut - 1);
        OcrNoiseFilter::Word right = word;
        right.box.text = second + parts.after;
        right.box.x1 = std::min(word.box.x2, cut + 1);
        push(left);
        push(right);
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        OcrNoiseFilter::Word word = words[i];
        Parts parts = partsOf(word.box.text);
        // A reference, so it changes with parts.core. The rules below build the new core from
        // rest, which is a copy.
        const std::string &core = parts.core;
        // Taken from the input, so this is the next word as read, before any repair, and without
        // its punctuation.
        const std::string next =
            i + 1 < words.size() ? partsOf(words[i + 1].box.text).core : std::string();
        if (core.empty()) {
            push(word);
            continue;
        }
        // A lone "l" is no English word; a lone "1" before "was" is "I".
        if (core == "l" || (core == "1" && parts.before.empty() && parts.after.empty() &&
                            followsI(lower(next)) && allLower(next))) {
            parts.core = "I";
            word.box.text = parts.text();
            push(word);
            continue;
        }
        // Rounded faces draw "a" close to "o" and "q".
        if ((core == "o" || core == "q" || core == "Q") && allLower(next) && !startsSentence()) {
            // "have o dog" becomes "have a dog". At the start of a sentence, or before a word that
            // is not all lower case, the letter stays as read.
            parts.core = "a";
            word.box.text = parts.text();
            push(word);
            continue;
        }
        if (core.size() < 2 || knownCore(core)) {
            // "Class" inside a sentence, its capital drawn as its small letter.
            const std::string small = lower(core);
            const bool sameShape = std::string_view("cosvwxz").find(small[0]) != std::string::npos;
            // "in Class" becomes "in class". The capital stays at the start of a sentence, after a
            // comma, as in "Hello, Will", and on letters whose two forms differ in shape, as in
            // "Dog".
            if (core.size() >= 2 && sameShape && isUpper(core[0]) && allLower(core.substr(1)) &&
                !startsSentence() && !before.empty() && before.back() != ',' && isKnown(small)) {
                parts.core = small;
                word.box.text = parts.text();
            }
            push(word);
            continue;
        }
        // From here on the word as read is not English.
        const char first = core[0];
        const std::string rest = core.substr(1);
        // Has to come before the test for capitals further down, which would leave "Ilike" alone
        // as if it were a name.
        if ((first == 'l' || first == 'I' || first == '1') && allLower(rest) && followsI(rest)) {
            pushSplit(word, parts, "I", rest); // "lam" -> "I am"
            continue;
        }
        if (first == 'I' && allLower(rest) && isKnown("l" + rest)) {
            parts.core = (startsSentence() ? "L" : "l") + rest; // "Iittle" -> "little"
            word.box.text = parts.text();
            push(word);
            continue;
        }
        if (first == 'l' && allLower(rest) && isKnown("i" + rest)) {
            // The capital is used inside a sentence too, because it is the capital "I" that looks
            // like an "l".
            parts.core = "I" + rest; // "lt" -> "It", "ls" -> "Is"
            word.box.text = parts.text();
            push(word);
            continue;
        }
        const bool hasDigit = std::any_of(core.begin(), core.end(), isDigit);
        const bool hasLetter =
            std::any_of(core.begin(), core.end(), [](char c) { return isLower(c) || isUpper(c); });
        if (hasDigit && hasLetter) {
            // The word is written either way: a mix of letters and digits that gives no known word
            // is kept as read and does not reach the guesses below.
            const std::string letters = digitsAsLetters(core);
            if (isKnown(lower(letters))) {
                parts.core = letters; // "900d" -> "good"
                word.box.text = parts.text();
            }
            push(word);
            continue;
        }
        // Plain numbers and cores with a hyphen or other symbol inside stop here as well, since
        // allLower accepts only a to z. The steps below can rely on a lower-case core.
        if (!allLower(core)) {
            push(word); // names and other capitalised words are left alone
            continue;
        }
        // Gluing and look-alike letters show in the recogniser's doubt.
        constexpr float doubtful = 90.0f;
        bool split = false;
        // The leftmost cut that fits wins. "itis" fails as "i" and "tis" and is split into "it"
        // and "is". The partner of a glued word needs two letters, so a core of two letters is
        // never split. Words read at 90 or more skip this step and the next.
        for (std::size_t at = 1; at < core.size() && !split && word.confidence < doubtful; ++at) {
            const std::string left = core.substr(0, at);
            const std::string right = core.substr(at);
            if ((gluedWord(left) && isKnown(right) && right.size() >= 2) ||
                (gluedWord(right) && isKnown(left) && left.size() >= 2)) {
                pushSplit(word, parts, left, right); // "mea" -> "me a"
                split = true;
            }
        }
        if (split) {
            continue;
        }
        // Tried only after no split was found, so a run-together word is separated rather than
        // turned into another word. An empty result leaves the word as read.
        const std::string alike = word.confidence < doubtful ? lookAlike(core) : std::string();
        if (!alike.empty()) {
            parts.core = alike; // "yeors" -> "years"
            word.box.text = parts.text();
        }
        push(word);
    }
    // Replaced only now, because the loop looks ahead in the words as read. Splits can make the
    // list longer, so positions noted before the call may no longer match.
    words = std::move(out);
}

} // namespace koutou
