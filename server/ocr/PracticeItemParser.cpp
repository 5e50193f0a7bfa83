/*
 * Turns recognised lines into practice items by one of three routes, chosen by the camera mode.
 * Sentences come from lines joined into paragraphs and then split; words come from each line by
 * itself, without repeats; dialog turns come from printed speaker names, or from the sentences
 * when no dialog is found. The routes share one test for a dialog layout, whose result runs
 * parallel to the lines and is read with the same index. Nothing is kept between calls, and the
 * results are capped at maxItems.
 */
#include "PracticeItemParser.h"

#include "EnglishSentences.h"
#include "OcrNoiseFilter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>

namespace koutou {

namespace {

// Plain ASCII whatever the locale: the bytes of accented or phonetic UTF-8 letters count as
// neither upper nor lower case.
bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isLetter(char c)
{
    return isUpper(c) || isLower(c);
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string lower(std::string_view text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for UTF-8 bytes.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string upperMode(const std::string &mode)
{
    std::string out = mode;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::vector<std::string> splitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        std::size_t j = i;
        while (j < text.size() && !isSpace(text[j])) {
            ++j;
        }
        if (j > i) {
            words.emplace_back(text.substr(i, j - i));
        }
        i = j;
    }
    return words;
}

// Single spaces, none before closing punctuation, no spaces at the ends.
std::string tidy(std::string_view text)
{
    std::string out;
    for (const std::string &word : splitWords(text)) {
        // A token made up of closing marks alone is attached to the word before it: "Hello , Tom
        // !" becomes "Hello, Tom!".
        const bool closing = word.find_first_not_of(".,!?;:)") == std::string::npos;
        if (!out.empty() && !closing) {
            out += ' ';
        }
        out += word;
    }
    return out;
}

// "1. ", "(2) ", "b) ", "- " and "* " at the start of a line number a list.
std::string withoutListMarker(const std::string &line)
{
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i])) {
        ++i;
    }
    std::size_t j = i;
    // A dash or star is a whole marker by itself; otherwise a number or letter with its closing
    // mark is needed.
    if (j < line.size() && (line[j] == '-' || line[j] == '*')) {
        ++j;
    } else {
        if (j < line.size() && line[j] == '(') {
            ++j;
        }
        const std::size_t markStart = j;
        // Three digits at most, so a line starting with the year "1999." is returned unchanged:
        // the fourth digit stands where "." or ")" is expected.
        while (j < line.size() && isDigit(line[j]) && j - markStart < 3) {
            ++j;
        }
        // A letter counts only from a to h and only before ")", so a line that starts with the
        // article "a" is left alone.
        if (j == markStart && j < line.size() && line[j] >= 'a' && line[j] <= 'h' &&
            j + 1 < line.size() && line[j + 1] == ')') {
            ++j;
        }
        if (j == markStart || j >= line.size() || (line[j] != '.' && line[j] != ')')) {
            return line;
        }
        ++j;
    }
    // Only a space after the marker proves it: "3.5 km" and "-5 degrees" come back whole.
    if (j >= line.size() || !isSpace(line[j])) {
        return line;
    }
    return line.substr(j + 1);
}

// A speaker's name before a colon: "A:", "Tom:", "Mr. Smith:", at most three words.
struct RoleLine
{
    std::string role;
    std::string text;
};

std::optional<RoleLine> roleOf(const std::string &line)
{
    // The first colon decides, so "Tom: Look: a cat" gives the role "Tom" and the text "Look: a
    // cat".
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 30) {
        return std::nullopt;
    }
    const std::vector<std::string> nameWords = splitWords(std::string_view(line).substr(0, colon));
    if (nameWords.empty() || nameWords.size() > 3) {
        return std::nullopt;
    }
    for (const std::string &word : nameWords) {
        // Reading the first character needs no check, as splitWords returns no empty words.
        if (!isUpper(word[0])) {
            return std::nullopt;
        }
        for (char c : word) {
            if (!isLetter(c) && c != '.' && c != '\'' && c != '-') {
                return std::nullopt;
            }
        }
    }
    // "10:30" and "Note: 3" are not speakers; a name is followed by words or nothing.
    std::string rest = tidy(std::string_view(line).substr(colon + 1));
    if (!rest.empty() && isDigit(rest[0]) && colon + 1 < line.size() && !isSpace(line[colon + 1])) {
        return std::nullopt;
    }
    // Rebuilt with single spaces, so uneven gaps inside a name do not make two speakers out of one
    // in dialogLayout.
    std::string role;
    for (const std::string &word : nameWords) {
        role += role.empty() ? word : " " + word;
    }
    return RoleLine{role, rest};
}

// The lines' speakers when the lines read as a dialog: at least two lines
// name a speaker and at least two speakers are named.
std::optional<std::vector<std::optional<RoleLine>>> dialogLayout(const std::vector<TextLine> &lines)
{
    std::vector<std::optional<RoleLine>> roles;
    std::set<std::string> speakers;
    int named = 0;
    for (const TextLine &line : lines) {
        // One entry for every line, empty where no speaker is named, so that callers can look up a
        // line's speaker by its index.
        roles.push_back(roleOf(line.text));
        if (roles.back()) {
            ++named;
            speakers.insert(roles.back()->role);
        }
    }
    // "Note: bring a pen" and "Note: be early" name two lines but one speaker, so they are no
    // dialog.
    if (named < 2 || speakers.size() < 2) {
        return std::nullopt;
    }
    return roles;
}

// Wraps texts as items with an empty role, in order, and stops at maxItems.
std::vector<ParsedItem> withoutRoles(const std::vector<std::string> &texts)
{
    std::vector<ParsedItem> items;
    for (const std::string &text : texts) {
        if (items.size() >= PracticeItemParser::maxItems) {
            break;
        }
        items.push_back(ParsedItem{"", text});
    }
    return items;
}

// Paragraphs: consecutive lines of one block; with a dialog layout every
// speaker's line begins a paragraph of its own and loses its speaker.
std::vector<std::string> paragraphs(const std::vector<TextLine> &lines)
{
    const auto layout = dialogLayout(lines);
    std::vector<std::string> result;
    std::optional<int> block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The marker goes before continuesSentence looks at the first letter; otherwise a digit or
        // dash would hide a lower-case start.
        std::string text = withoutListMarker(lines[i].text);
        // The first line starts a paragraph, and so does a new block, unless its text carries on
        // the sentence left open above. Lines within a block are joined.
        bool starts =
            !block ||
            (*block != lines[i].block &&
             (result.empty() || !PracticeItemParser::continuesSentence(result.back(), text)));
        if (layout && (*layout)[i]) {
            text = (*layout)[i]->text;
            starts = true;
        }
        if (starts || result.empty()) {
            result.push_back(text);
        } else {
            result.back() = PracticeItemParser::joinLines(result.back(), text);
        }
        // Updated for joined lines too, so the rest of a block that carried on a sentence stays in
        // the same paragraph.
        block = lines[i].block;
    }
    return result;
}

// Phonetic spellings (/ˈæpl/, [ˈæpl]) and parts of speech (n. v. adj.) of a word list.
std::string withoutDictionaryMarks(const std::string &line)
{
    // The entries include their full stop, so the word "art" is kept while the mark "art." is
    // dropped.
    static const std::set<std::string, std::less<>> partsOfSpeech{
        "n.",    "v.",    "vt.",  "vi.",  "adj.", "adv.", "prep.",
        "pron.", "conj.", "num.", "art.", "int.", "pl."};
    std::string stripped;
    char closing = 0;
    for (char c : line) {
        // closing holds the mark being waited for, and everything up to it is dropped. Without a
        // closing mark that is the rest of the line. Comparing single bytes works because no byte
        // of a multi-byte UTF-8 character equals an ASCII mark.
        if (closing != 0) {
            if (c == closing) {
                closing = 0;
            }
            continue;
        }
        if (c == '/' || c == '[') {
            closing = c == '/' ? '/' : ']';
            continue;
        }
        stripped += c;
    }
    std::string out;
    for (const std::string &word : splitWords(stripped)) {
        if (partsOfSpeech.count(lower(word)) == 0) {
            out += out.empty() ? word : " " + word;
        }
    }
    return out;
}

// Strips whatever is not a letter or digit from both ends but leaves the inside alone: "(don't),"
// gives "don't". A token of punctuation alone gives an empty string, which words() rejects when
// adding.
std::string wordCore(std::string_view token)
{
    std::size_t begin = 0;
    std::size_t end = token.size();
    while (begin < end && !isLetter(token[begin]) && !isDigit(token[begin])) {
        ++begin;
    }
    while (end > begin && !isLetter(token[end - 1]) && !isDigit(token[end - 1])) {
        --end;
    }
    return std::string(token.substr(begin, end - begin));
}

bool isFunctionWord(const std::string &word)
{
    static const std::set<std::string, std::less<>> functionWords{
        "a",     "an",   "the",  "and",   "or",    "but",  "to",    "of",    "in",    "on",
        "at",    "for",  "with", "by",    "from",  "is",   "am",    "are",   "was",   "were",
        "be",    "been", "it",   "its",   "this",  "that", "these", "those", "i",     "you",
        "he",    "she",  "we",   "they",  "me",    "him",  "her",   "us",    "them",  "my",
        "your",  "his",  "our",  "their", "do",    "does", "did",   "not",   "so",    "as",
        "if",    "than", "then", "there", "here",  "can",  "could", "will",  "would", "should",
        "shall", "may",  "must", "what",  "where", "when", "who",   "why",   "how",   "which",
        "about", "very", "much", "many",  "just",  "also", "too"};
    return functionWords.count(lower(word)) > 0;
}

} // namespace

bool PracticeItemParser::continuesSentence(const std::string &text, const std::string &next)
{
    // A capital at the start of next is taken as a new sentence, even when text has no end mark.
    // An empty side never continues.
    if (text.empty() || next.empty() || !isLower(next[0])) {
        return false;
    }
    // A comma or a plain letter leaves the sentence open, so "Dear Tom," goes on with "thank you".
    const char last = text.back();
    return last != '.' && last != '!' && last != '?' && last != '"' && last != ':';
}

std::string PracticeItemParser::joinLines(const std::string &first, const std::string &second)
{
    if (first.empty()) {
        return second;
    }
    if (second.empty()) {
        return first;
    }
    const std::size_t n = first.size();
    // The dash must touch a letter on its left: a dash standing free, as in "wait -", is joined to
    // "no" with a space like any other line.
    if (first[n - 1] == '-' && n >= 2 && isLetter(first[n - 2]) && isLetter(second[0])) {
        if (isLower(second[0])) {
            return first.substr(0, n - 1) + second; // "after-" + "noon" → "afternoon"
        }
        return first + second; // "well-" + "Known" keeps its hyphen
    }
    return first + " " + second;
}

std::vector<std::string> PracticeItemParser::splitSentences(const std::string &text)
{
    std::vector<std::string> sentences;
    for (const std::string &sentence : EnglishSentences::split(text)) {
        // Tidied before the check, so isTextLine judges the same text that is stored.
        std::string tidied = tidy(sentence);
        if (OcrNoiseFilter::isTextLine(tidied)) {
            sentences.push_back(std::move(tidied));
        }
    }
    return sentences;
}

std::vector<TextLine> PracticeItemParser::linesOf(const PhotoText &text)
{
    std::vector<TextLine> lines;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const TextBox &line = text.lines[i];
        // A line belongs to the first block that contains its centre, so a line box sticking out
        // of its block a little still finds it.
        const int cx = (line.x1 + line.x2) / 2;
        const int cy = (line.y1 + line.y2) / 2;
        int block = int(text.blocks.size() + i); // a line outside every block stands alone
        for (std::size_t b = 0; b < text.blocks.size(); ++b) {
            const TextBox &box = text.blocks[b];
            if (cx >= box.x1 && cx <= box.x2 && cy >= box.y1 && cy <= box.y2) {
                block = int(b);
                break;
            }
        }
        lines.push_back(TextLine{line.text, block});
    }
    return lines;
}

std::vector<ParsedItem> PracticeItemParser::sentences(const std::vector<TextLine> &lines)
{
    std::vector<std::string> all;
    // Lines are joined before splitting, so a sentence printed over three lines comes out as one
    // item.
    for (const std::string &paragraph : paragraphs(lines)) {
        for (std::string &sentence : splitSentences(paragraph)) {
            all.push_back(std::move(sentence));
        }
    }
    return withoutRoles(all);
}

std::vector<ParsedItem> PracticeItemParser::words(const std::vector<TextLine> &lines)
{
    std::vector<std::string> found;
    std::set<std::string> seen;
    auto add = [&](const std::string &item) {
        // The insert comes last, so rejected text is not remembered. The lower-case key makes
        // "Apple" and "apple" one item, kept in the spelling met first.
        if (!item.empty() && OcrNoiseFilter::isTextLine(item) && seen.insert(lower(item)).second) {
            found.push_back(item);
        }
    };
    const auto layout = dialogLayout(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The speakers of a printed dialog are no words to learn.
        const std::string &raw = layout && (*layout)[i] ? (*layout)[i]->text : lines[i].text;
        // The list marker goes first because it is recognised only at the line start. "1. apple
        // /ˈæpl/ n." becomes "apple"; a full stop left over from "1." or "n." would stop the line
        // from counting as a phrase below.
        const std::string text = tidy(withoutDictionaryMarks(withoutListMarker(raw)));
        const std::vector<std::string> tokens = splitWords(text);
        const bool phrase = !tokens.empty() && tokens.size() <= 3 &&
                            text.find_first_of(".!?,;") == std::string::npos;
        if (phrase) {
            add(text);
            continue;
        }
        bool sentenceStart = true;
        for (const std::string &token : tokens) {
            std::string word = wordCore(token);
            // A capital due only to the sentence start is lowered: "Yesterday Tom slept." gives
            // "yesterday", "Tom" and "slept". "USA" has further capitals and "I" is a single
            // letter, so both stay as they are.
            const bool capitalisedAtStart =
                sentenceStart && word.size() > 1 && isUpper(word[0]) &&
                std::all_of(word.begin() + 1, word.end(), [](char c) { return !isUpper(c); });
            if (capitalisedAtStart) {
                word = lower(word);
            }
            // Read from the token, not from word, because wordCore has already removed the end
            // mark.
            sentenceStart = !token.empty() &&
                            (token.back() == '.' || token.back() == '!' || token.back() == '?');
            if (!isFunctionWord(word)) {
                add(word);
            }
        }
    }
    if (found.size() > maxItems) {
        found.resize(maxItems);
    }
    return withoutRoles(found);
}

std::vector<ParsedItem> PracticeItemParser::dialog(const std::vector<TextLine> &lines)
{
    std::vector<ParsedItem> items;
    const auto layout = dialogLayout(lines);
    if (!layout) {
        // No speakers printed: the sentences are taken as two speakers taking turns.
        std::vector<ParsedItem> turns = sentences(lines);
        for (std::size_t i = 0; i < turns.size(); ++i) {
            turns[i].role = i % 2 == 0 ? "A" : "B";
        }
        return turns;
    }
    int block = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto &role = (*layout)[i];
        // A line without a speaker carries on the last turn only inside the same block. block
        // belongs to the last line taken into a turn and is not changed by a skipped line, so the
        // lines after a title in its own block are skipped too.
        if (role) {
            items.push_back(ParsedItem{role->role, role->text});
        } else if (!items.empty() && lines[i].block == block) {
            items.back().en = joinLines(items.back().en, tidy(lines[i].text));
        } else {
            continue; // a title or a note outside the turns
        }
        block = lines[i].block;
    }
    std::vector<ParsedItem> turns;
    for (ParsedItem &item : items) {
        // Tidied again because joinLines puts a space before a line that begins with punctuation:
        // "Hello" and "! Bye" become "Hello! Bye".
        item.en = tidy(item.en);
        if (OcrNoiseFilter::isTextLine(item.en) && turns.size() < maxItems) {
            turns.push_back(std::move(item));
        }
    }
    return turns;
}

std::vector<ParsedItem> PracticeItemParser::parse(const std::vector<TextLine> &lines,
                                                  const std::string &cameraMode)
{
    // Folding the case makes "word" and "Word" choose the same route as "WORD".
    const std::string mode = upperMode(cameraMode);
    if (mode == "WORD") {
        return words(lines);
    }
    if (mode == "DIALOG") {
        return dialog(lines);
    }
    return sentences(lines);
}

} // namespace koutou
