/*
 * Separates English writing from noise in recognised text, from the word up to the line. cleanWord
 * normalises one word, trims stray symbols from its edges and judges it more strictly when its
 * confidence is low; an empty result means noise. keepLineWords expects words already cleaned and
 * compares their boxes within one line by height and horizontal distance. isTextLine judges a line
 * by its mix of letters, digits and symbols. The methods are static and pass no state to each
 * other, so the caller has to run them in that order.
 */
#include "OcrNoiseFilter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace koutou {

namespace {

bool isAsciiLetter(char c)
{
    // isalpha depends on the locale and may accept bytes from 0x80 on; the mask keeps those out.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 && (c & 0x80) == 0;
}
bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isVowel(char c)
{
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
        return true;
    default:
        return false;
    }
}

constexpr std::string_view leadingPunctuation = "\"'([";
constexpr std::string_view trailingPunctuation = ".,!?;:'\")]%";

bool isInnerCharacter(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '\'' || c == '-' || c == '.' || c == ',' ||
           c == '/' || c == '&' || c == '$' || c == '%' || c == ':' || c == '+';
}

// Lower case, Capitalised or ALL CAPS; recognition garbage mixes cases.
bool hasWordCasing(std::string_view letters)
{
    // A capital in first place is not counted, so "Hello" and "HELLO" pass while "hELlo" and
    // "McDonald" fail.
    bool anyUpperAfterFirst = false;
    bool anyLower = false;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(letters[i]);
        if (std::islower(c)) {
            anyLower = true;
        } else if (std::isupper(c) && i > 0) {
            anyUpperAfterFirst = true;
        }
    }
    return !(anyUpperAfterFirst && anyLower);
}

// Apostrophes and hyphens are skipped, so "don't" is judged as "dont"; a digit or another symbol
// refuses the word at once. Up to three letters may go without a vowel ("Mr"), while "Hmmm" is
// refused.
bool looksLikeWord(std::string_view core)
{
    std::string letters;
    for (char c : core) {
        if (isAsciiLetter(c)) {
            letters += c;
        } else if (c != '\'' && c != '-') {
            return false;
        }
    }
    if (letters.empty() || !hasWordCasing(letters)) {
        return false;
    }
    bool vowel = false;
    for (char c : letters) {
        vowel = vowel || isVowel(c);
    }
    return vowel || letters.size() <= 3;
}

} // namespace

std::string OcrNoiseFilter::normalise(const std::string &text)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 21> replacements{{
        {"\u2018", "'"},  {"\u2019", "'"},  {"\u201A", "'"},  {"\u2032", "'"},   {"\u201C", "\""},
        {"\u201D", "\""}, {"\u201E", "\""}, {"\u2013", "-"},  {"\u2014", "-"},   {"\u2010", "-"},
        {"\u2011", "-"},  {"\uFB01", "fi"}, {"\uFB02", "fl"}, {"\u2026", "..."}, {"\u00A0", " "},
        {"\u00AD", ""},   {"\uFF1A", ":"},  {"\uFF0C", ","},  {"\u3002", "."},   {"\uFF1F", "?"},
        {"\uFF01", "!"},
    }};
    std::string out;
    // No replacement is longer than the bytes it stands for, so the input size is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            for (const auto &[from, to] : replacements) {
                if (std::string_view(text).substr(i, from.size()) == from) {
                    out += to;
                    i += from.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Copying one byte at a time through an unlisted character cannot cause a false match
        // further in: the table's entries start with UTF-8 lead bytes, which never equal
        // continuation bytes.
        if (!replaced) {
            out += text[i];
            ++i;
        }
    }
    return out;
}

std::string OcrNoiseFilter::cleanWord(const std::string &rawWord, float confidence)
{
    if (confidence < 10.0f) {
        return {};
    }
    std::string word = normalise(rawWord);
    // A sans-serif capital "I" is a bare stroke, often read as "|" (a rule
    // at a line's edge stays a rule: "|Hello").
    if (!word.empty() && word[0] == '|' &&
        (word.size() == 1 || word[1] == '\'' || std::islower(static_cast<unsigned char>(word[1])) ||
         trailingPunctuation.find(word[1]) != std::string_view::npos)) {
        word[0] = 'I';
    }
    // Further down the colon would be taken for trailing punctuation and leave an empty core,
    // which counts as noise.
    if (word == ":") {
        return word; // a colon set apart, as in "A : Hello", still marks a speaker
    }
    // Anything outside ASCII left now is foreign script or a misread symbol.
    for (char c : word) {
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            return {};
        }
    }
    // Two half-open ranges are worked out: begin to end is the text returned, with its
    // punctuation, and coreBegin to coreEnd the part that is judged. "~(Hello,)*" returns
    // "(Hello,)" and is judged as "Hello". The loops stop where the ends meet, so a word of
    // symbols alone leaves an empty core.
    std::size_t begin = 0;
    std::size_t end = word.size();
    auto strayAt = [&](std::size_t i) {
        const char c = word[i];
        return !isAsciiLetter(c) && !isAsciiDigit(c) &&
               leadingPunctuation.find(c) == std::string_view::npos &&
               trailingPunctuation.find(c) == std::string_view::npos;
    };
    while (begin < end && strayAt(begin)) {
        ++begin;
    }
    while (end > begin && strayAt(end - 1)) {
        --end;
    }
    std::size_t coreBegin = begin;
    std::size_t coreEnd = end;
    while (coreBegin < coreEnd &&
           leadingPunctuation.find(word[coreBegin]) != std::string_view::npos) {
        ++coreBegin;
    }
    while (coreEnd > coreBegin &&
           trailingPunctuation.find(word[coreEnd - 1]) != std::string_view::npos) {
        --coreEnd;
    }
    const std::string_view core = std::string_view(word).substr(coreBegin, coreEnd - coreBegin);
    if (core.empty()) {
        return {};
    }
    for (char c : core) {
        if (!isInnerCharacter(c)) {
            return {}; // symbols inside a word: a misread, not a word
        }
    }
    bool anyAlnum = false;
    for (char c : core) {
        anyAlnum = anyAlnum || isAsciiLetter(c) || isAsciiDigit(c);
    }
    if (!anyAlnum) {
        return {};
    }
    // A lone letter that is no English word needs more confidence: "b" is dropped at 59 and kept
    // at 60, while "a" and "I" pass this test at lower values too.
    if (core.size() == 1 && isAsciiLetter(core[0]) && core[0] != 'a' && core[0] != 'A' &&
        core[0] != 'I' && confidence < 60.0f) {
        return {};
    }
    // Below 55 the core must have the shape of a word or a number: "12:30" is kept for its digits
    // and separators, "B2" is dropped.
    if (confidence < 55.0f && !looksLikeWord(core)) {
        bool number = true;
        for (char c : core) {
            number = number && (isAsciiDigit(c) || c == '.' || c == ',' || c == ':');
        }
        if (!number) {
            return {};
        }
    }
    return word.substr(begin, end - begin);
}

std::vector<TextBox> OcrNoiseFilter::keepLineWords(const std::vector<Word> &words)
{
    constexpr float confident = 60.0f;
    std::vector<int> heights;
    float confidenceSum = 0;
    for (const Word &word : words) {
        confidenceSum += word.confidence;
        if (word.confidence >= confident) {
            heights.push_back(word.box.y2 - word.box.y1);
        }
    }
    // Without a confident word the line needs a mean confidence of 40. Two words at 30 and 45 sum
    // to 75, below 80, so both go. The test for an empty line also protects the median below,
    // which needs at least one height.
    if (words.empty() || (heights.empty() && confidenceSum < 40.0f * float(words.size()))) {
        return {};
    }
    if (heights.empty()) {
        for (const Word &word : words) {
            heights.push_back(word.box.y2 - word.box.y1);
        }
    }
    // nth_element finds the median without a full sort; for an even count it is the upper of the
    // middle two. The minimum of 1 keeps the comparisons below usable when boxes have no height.
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    const int letterHeight = std::max(1, heights[heights.size() / 2]);
    // Asked of the words themselves, because heights may by now have been filled from doubtful
    // ones.
    const bool anyConfident = std::any_of(words.begin(), words.end(),
                                          [](const Word &w) { return w.confidence >= confident; });

    // A doubtful word is writing when it stands close to a confident word,
    // or to a doubtful one that does ("Amy: Good morning" with the first two
    // words doubtful).
    std::vector<bool> near(words.size(), false);
    std::vector<bool> speck(words.size(), false);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Far smaller than the letters is a speck; rather smaller may be a
        // confidently read short word without tall letters ("a" beside
        // "heavy", the more so in the boxes of a turned photo).
        const int height = words[i].box.y2 - words[i].box.y1;
        // For letters 40 high, a height below 10 is tiny and one below 16 is small. A tiny box is
        // a speck at any confidence; a small one is spared only for a short word read at 85 or
        // more.
        const bool tiny = height * 4 < letterHeight;
        const bool small = height * 5 < letterHeight * 2;
        const std::string &text = words[i].box.text;
        const bool shortWord = text.find_first_not_of("aAI.,!?") == std::string::npos;
        speck[i] = tiny || (small && !(shortWord && words[i].confidence >= 85.0f));
        near[i] = !speck[i] && (words[i].confidence >= confident || !anyConfident);
    }
    // Spreads nearness from word to word until a pass marks nothing new; words only ever become
    // near, so this ends. In a line without a confident word all but the specks are marked already
    // and nothing changes here.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (near[i] || speck[i]) {
                continue;
            }
            for (std::size_t j = 0; j < words.size() && !near[i]; ++j) {
                if (!near[j]) {
                    continue;
                }
                const Word &word = words[i];
                const Word &other = words[j];
                // Overlapping boxes give a negative gap and count as close. With letters 40 high,
                // a gap of up to 100, or 2.5 letter heights, is close.
                const int gap = std::max(other.box.x1 - word.box.x2, word.box.x1 - other.box.x2);
                near[i] = gap * 2 <= letterHeight * 5;
            }
            grown = grown || near[i];
        }
    }
    std::vector<TextBox> kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (near[i]) {
            kept.push_back(words[i].box);
        }
    }
    return kept;
}

bool OcrNoiseFilter::isTextLine(const std::string &line)
{
    int letters = 0;
    int digits = 0;
    int others = 0;
    int run = 0;
    int longestRun = 0;
    for (char c : line) {
        if (c == ' ') {
            run = 0;
            continue;
        }
        if (isAsciiLetter(c)) {
            ++letters;
            longestRun = std::max(longestRun, ++run);
        } else {
            ++(isAsciiDigit(c) ? digits : others);
            run = 0;
        }
    }
    // Numbers are writing too ("6258 1937. I was born in 2010"), but weigh
    // less than letters: a line of figures alone is no English.
    return longestRun >= 2 && letters * 2 >= letters + others + digits / 2;
}

} // namespace koutou
