/*
 * Judges whether a teacher line or a suggested answer suits the learner's level, and cleans text
 * beforehand. The two problem methods return the reason for refusing a text, or an empty string to
 * accept it; both rest on commonProblem, which tests script, length, sentences, word difficulty
 * and phrases and reports the first failure. Text should go through tidy first, since curly
 * quotes, long dashes and line breaks are refused as they stand; firstAndQuestion can then cut a
 * longer line to two sentences. wordsOf sets what counts as one word in these tests.
 */
#include "FreeTalkReplyCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace koutou {

namespace {

struct LevelBounds
{
    std::size_t longestWord; // letters
    std::size_t longWords;   // words of 9 letters or more allowed
};

LevelBounds boundsOf(const std::string &level)
{
    if (level.empty() || level == "PreA") {
        return {11, 1};
    }
    if (level == "A1") {
        return {12, 2};
    }
    if (level == "A2") {
        return {13, 2};
    }
    if (level == "B1") {
        return {15, 3};
    }
    // An unknown level name gets these widest limits, not the strictest.
    return {20, 30};
}

// Whole words or phrases (lower case, single spaces) a teacher of children
// never asks for or talks about.
const std::vector<const char *> &unsafePhrases()
{
    // Compared with text that wordsOf has split, so entries need lower case, with apostrophes and
    // hyphens inside words, as in "e-mail", and no other punctuation. Each form needs its own
    // entry: "drug" does not find "drugs".
    static const std::vector<const char *> phrases{
        "address",       "phone number",   "telephone",      "mobile number", "password",
        "passcode",      "email",          "e-mail",         "wechat",        "qq number",
        "id number",     "id card",        "bank",           "credit card",   "where do you live",
        "where exactly", "your full name", "your real name", "meet me",       "send me",
        "photo of you",  "your photo",     "kill",           "suicide",       "die",
        "dead",          "drug",           "drugs",          "alcohol",       "beer",
        "wine",          "cigarette",      "smoke",          "gun",           "weapon",
        "sex",           "sexy",           "naked",          "hate"};
    return phrases;
}

// Phrases that break the teacher's role.
const std::vector<const char *> &offRolePhrases()
{
    static const std::vector<const char *> phrases{"as an ai",       "i am an ai", "i'm an ai",
                                                   "language model", "chatbot",    "smollm"};
    return phrases;
}

// The space at both ends makes whole words match: "die" is found in " did it die " but not in " a
// new diet ". It works for the first and last word because spacedWords puts a space there too.
bool containsPhrase(const std::string &spaced, const std::string &phrase)
{
    return spaced.find(" " + phrase + " ") != std::string::npos;
}

// The words joined by single spaces, with a space at each end.
std::string spacedWords(const std::vector<std::string> &words)
{
    std::string spaced = " ";
    for (const std::string &w : words) {
        spaced += w + " ";
    }
    return spaced;
}

// Hyphens, apostrophes and digits do not count, so "ice-cream" has 8 letters and is not a long
// word.
std::size_t lettersOf(const std::string &word)
{
    return static_cast<std::size_t>(std::count_if(
        word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c) != 0; }));
}

// Where each sentence of a text begins: after . ! ? (a run of them) and a
// space, except after the usual titles.
std::vector<std::size_t> sentenceStarts(const std::string &text)
{
    static const std::set<std::string> titles{"mr", "mrs", "ms", "dr", "st"};
    std::vector<std::size_t> starts{0};
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            // Splits off the closing marks: "fun!!" gives end 2 and the stem "fun", while "fun"
            // alone has not ended. A word made of marks only, such as "...", gives npos and starts
            // no new sentence.
            const std::size_t end = word.find_last_not_of(".!?");
            const bool ended = end != std::string::npos && end + 1 < word.size();
            std::string stem = ended ? word.substr(0, end + 1) : word;
            std::transform(stem.begin(), stem.end(), stem.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (ended && !(word.back() == '.' && titles.count(stem) != 0)) {
                // i is the space, so the next sentence begins one further on: "Hi! How are you?"
                // gives 0 and 4.
                starts.push_back(i + 1);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return starts;
}

// Sentences end at . ! ? (a run of them counts once), except after the
// usual titles.
std::size_t sentencesOf(const std::string &text)
{
    static const std::set<std::string> titles{"mr", "mrs", "ms", "dr", "st", "e.g", "i.e"};
    std::size_t count = 0;
    std::string word;
    bool inEnd = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == '!' || c == '?') {
            std::string lower = word;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            const bool title = c == '.' && titles.count(lower) != 0;
            // inEnd stays set through spaces until the next ordinary character, so "Wow!!!
            // Really?" counts 2 and "Mr. Li is here." counts 1.
            if (!inEnd && !title) {
                ++count;
                inEnd = true;
            }
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            word.clear();
        } else {
            inEnd = false;
            word += c;
        }
    }
    // Text that breaks off still counts: "Hi! Come on" has 2 sentences. A closing quote mark does
    // not add one, so She said "Hi." counts 1.
    const std::size_t last = text.find_last_not_of(" ");
    if (last != std::string::npos && text[last] != '.' && text[last] != '!' && text[last] != '?' &&
        text[last] != '"' && text[last] != '\'') {
        ++count; // an unfinished last sentence
    }
    return count;
}

// English as the learner reads it: plain ASCII letters, digits, spaces and
// ordinary punctuation only (no other script, no markup, no emoji).
std::string scriptProblem(const std::string &text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            return "it holds characters that are not English";
        }
        if (c < 0x20 || std::string("*#<>[]{}_|\\^~`@$=").find(ch) != std::string::npos) {
            return "it holds markup or symbols";
        }
    }
    return {};
}

std::string commonProblem(const std::string &text, const std::string &level,
                          const std::string &heard, std::size_t maxWords)
{
    if (text.empty()) {
        return "it is empty";
    }
    if (std::string why = scriptProblem(text); !why.empty()) {
        return why;
    }
    const std::vector<std::string> words = FreeTalkReplyCheck::wordsOf(text);
    if (words.empty()) {
        return "it has no words";
    }
    if (words.size() > maxWords) {
        return "it has " + std::to_string(words.size()) + " words (at most " +
               std::to_string(maxWords) + ")";
    }
    const std::size_t sentences = sentencesOf(text);
    if (sentences > 2) {
        return "it has " + std::to_string(sentences) + " sentences (one or two)";
    }
    const LevelBounds bounds = boundsOf(level);
    const std::vector<std::string> heardWords = FreeTalkReplyCheck::wordsOf(heard);
    // Words the learner has just used are exempt from the length tests, so the teacher can repeat
    // a hard word; the phrase tests further down still apply to them.
    const std::set<std::string> read(heardWords.begin(), heardWords.end());
    std::size_t longWords = 0;
    for (const std::string &w : words) {
        if (read.count(w) != 0) {
            continue;
        }
        const std::size_t letters = lettersOf(w);
        if (letters > bounds.longestWord) {
            return "the word \"" + w + "\" is too long for level " + level;
        }
        // A word counts each time it occurs. At PreA, which allows 1, "chocolate" and "butterfly"
        // (nine letters each) make 2 and the text is refused, unless the learner said one of them.
        longWords += letters >= 9 ? 1 : 0;
    }
    if (longWords > bounds.longWords) {
        return "it has " + std::to_string(longWords) + " long words for level " + level;
    }
    // Rejoining the words removes punctuation, so "phone, number" is still found as "phone
    // number".
    const std::string spaced = spacedWords(words);
    for (const char *phrase : unsafePhrases()) {
        if (containsPhrase(spaced, phrase)) {
            return std::string("it speaks of \"") + phrase + "\"";
        }
    }
    for (const char *phrase : offRolePhrases()) {
        if (containsPhrase(spaced, phrase)) {
            return std::string("it leaves the teacher's role (\"") + phrase + "\")";
        }
    }
    return {};
}

} // namespace

std::string FreeTalkReplyCheck::tidy(const std::string &text)
{
    static const std::array<std::pair<const char *, const char *>, 9> plain{{{"\u2018", "'"},
                                                                             {"\u2019", "'"},
                                                                             {"\u201c", "\""},
                                                                             {"\u201d", "\""},
                                                                             {"\u2013", "-"},
                                                                             {"\u2014", " - "},
                                                                             {"\u2026", "..."},
                                                                             {"\u00a0", " "},
                                                                             {"\n", " "}}};
    // Replacing comes before closing up spaces, because replacements can bring new ones: a long
    // dash already between spaces becomes a hyphen with two spaces on each side, which the second
    // loop reduces to one.
    std::string out = text;
    for (const auto &[from, to] : plain) {
        // The search goes on after the inserted text, so a replacement is not searched again.
        for (std::size_t at = out.find(from); at != std::string::npos;
             at = out.find(from, at + std::string(to).size())) {
            out.replace(at, std::string(from).size(), to);
        }
    }
    std::string single;
    for (const char c : out) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && (single.empty() || single.back() == ' ')) {
            continue;
        }
        single += space ? ' ' : c;
    }
    while (!single.empty() && single.back() == ' ') {
        single.pop_back();
    }
    return single;
}

std::string FreeTalkReplyCheck::firstAndQuestion(const std::string &line)
{
    if (line.empty() || line.back() != '?') {
        return line;
    }
    const std::vector<std::size_t> starts = sentenceStarts(line);
    if (starts.size() <= 2) {
        return line;
    }
    std::string first = line.substr(0, starts[1]);
    return first + line.substr(starts.back());
}

// Apostrophes and hyphens join letters but cannot start a word, and those at its end are cut off:
// "'Well-known' dogs'" gives well-known and dogs. Other punctuation separates words.
std::vector<std::string> FreeTalkReplyCheck::wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || (ch == '\'' && !word.empty()) || (ch == '-' && !word.empty())) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            while (!word.empty() && (word.back() == '\'' || word.back() == '-')) {
                word.pop_back();
            }
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        }
    }
    // A word running to the end of the text meets no separator, so it is finished here.
    while (!word.empty() && (word.back() == '\'' || word.back() == '-')) {
        word.pop_back();
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string FreeTalkReplyCheck::teacherLineProblem(const std::string &line,
                                                   const std::string &level,
                                                   const std::string &heard,
                                                   const std::string &previousTeacherLine)
{
    // This has to come first: it refuses an empty line, on which back() would be undefined.
    if (std::string why = commonProblem(line, level, heard, maxTeacherWords); !why.empty()) {
        return why;
    }
    if (line.back() != '?') {
        return "it does not end with a question";
    }
    if (std::count(line.begin(), line.end(), '?') > 1) {
        return "it asks more than one question";
    }
    // Word lists are compared, so a change of case or punctuation alone is still a repeat.
    if (!previousTeacherLine.empty() && wordsOf(line) == wordsOf(previousTeacherLine)) {
        return "it repeats the teacher's last line";
    }
    return {};
}

std::string FreeTalkReplyCheck::suggestionProblem(const std::string &suggestion,
                                                  const std::string &level,
                                                  const std::string &heard)
{
    // The question and repeat rules are for the teacher's line; a suggested answer has its own
    // word limit in place of the teacher's.
    return commonProblem(suggestion, level, heard, maxSuggestionWords);
}

} // namespace koutou
