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
    // Clauses the table knows ("Yes, I am allergic to peanuts." holds
    // "I am allergic to peanuts"), the rest word by word.
    std::vector<std::pair<std::string, char>> clauses;
    std::string current;
    for (char c : sentence) {
        if (isClauseMark(c)) {
            clauses.emplace_back(current, c);
            current.clear();
        } else {
            current += c;
        }
    }
    clauses.emplace_back(current, '\0');
    bool anyKnown = false;
    for (const auto &[clause, mark] : clauses) {
        anyKnown = anyKnown || (clauses.size() > 1 && m_phrases.find(clause) != nullptr);
    }
    if (!anyKnown) {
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
    std::string out;
    for (const std::string &sentence : EnglishSentences::split(text)) {
        out += translateSentence(sentence);
    }
    return EngineResult<std::string>::success(out);
}

} // namespace koutou
