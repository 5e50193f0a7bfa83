#include "GlossaryTranslator.h"

#include "EnglishSentences.h"
#include "TextNormaliser.h"

namespace koutou {

namespace {

bool hasLetter(const std::string &text)
{
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return true;
        }
    }
    return false;
}

// "A", "Tom", "Mr. Green": one to three capitalised words.
bool isSpeaker(const std::string &name)
{
    int words = 0;
    bool wordStart = true;
    for (char c : name) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        if (wordStart) {
            if (c < 'A' || c > 'Z') {
                return false;
            }
            ++words;
            wordStart = false;
        } else if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '\'' ||
                     c == '-')) {
            return false;
        }
    }
    return words >= 1 && words <= 3;
}

bool isClauseMark(char c)
{
    return c == ',' || c == ';' || c == ':';
}

std::string fullWidthMark(char c)
{
    switch (c) {
    case ',':
        return "，";
    case ';':
        return "；";
    default:
        return "：";
    }
}

} // namespace

GlossaryTranslator::GlossaryTranslator(PhraseTable phrases, const Glossary &glossary)
    : m_phrases(std::move(phrases)), m_words(glossary)
{
}

std::string GlossaryTranslator::translateSentence(const std::string &sentence) const
{
    if (const std::string *known = m_phrases.find(sentence)) {
        return *known;
    }
    // Clause by clause: the table may know one ("Yes, I am allergic to
    // peanuts." holds "I am allergic to peanuts"), and the word rules work
    // best on one clause at a time ("Excuse me, where is ...?"). A mark
    // splits only before a space: "10:30" and "1,000" stay whole.
    std::vector<std::pair<std::string, char>> clauses;
    std::string current;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const char c = sentence[i];
        if (isClauseMark(c) && (i + 1 == sentence.size() || sentence[i + 1] == ' ')) {
            clauses.emplace_back(current, c);
            current.clear();
        } else {
            current += c;
        }
    }
    clauses.emplace_back(current, '\0');
    if (clauses.size() == 1) {
        return m_words.translate(sentence);
    }
    std::string out;
    for (const auto &[clause, mark] : clauses) {
        const std::string *known = m_phrases.find(clause);
        out += known != nullptr ? *known : m_words.translate(clause);
        if (mark != '\0') {
            // A clause taken from the table may end in its own 。 already.
            if (out.size() >= 3 && out.compare(out.size() - 3, 3, "。") == 0) {
                out.resize(out.size() - 3);
            }
            out += fullWidthMark(mark);
        }
    }
    return out;
}

EngineResult<std::string> GlossaryTranslator::translate(const std::string &english)
{
    if (english.size() > maxTextBytes) {
        return EngineResult<std::string>::failure("the text is too long to translate");
    }
    const std::string text = TextNormaliser::plain(english);
    if (text.find_first_not_of(' ') == std::string::npos) {
        return EngineResult<std::string>::failure("there is no text to translate");
    }
    if (!hasLetter(text)) {
        return EngineResult<std::string>::success(
            english); // Chinese, numbers, emoji: nothing English
    }
    if (const std::string *known = m_phrases.find(text)) {
        return EngineResult<std::string>::success(*known);
    }
    // A speaker's name before the line, as in a printed dialog, stays as it is.
    std::string out;
    std::string body = text;
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos && colon > 0 && colon <= 30 &&
        isSpeaker(text.substr(0, colon))) {
        out = text.substr(0, colon) + "：";
        body = text.substr(colon + 2);
        if (const std::string *known = m_phrases.find(body)) {
            return EngineResult<std::string>::success(out + *known);
        }
    }
    for (const std::string &sentence : EnglishSentences::split(body)) {
        out += translateSentence(sentence);
    }
    return EngineResult<std::string>::success(out);
}

} // namespace koutou
