/*
 * Translates English text by looking it up in the phrase table, with word glosses as the fallback.
 * translate first turns away text that is too long or blank, hands back text without English
 * letters, and sets a speaker's name aside. knownTranslation then tries the rest as a whole and
 * sentence by sentence, and an empty result from it sends the text to the glosses.
 */
#include "GlossaryTranslator.h"

#include "EnglishSentences.h"
#include "TextNormaliser.h"

#include <set>

namespace koutou {

namespace {

// Only ASCII letters count. The bytes of Chinese characters in UTF-8 lie outside both ranges, so
// they never match.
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
            // Each word must open with a capital, so "Look at this" fails at "at" and is not taken
            // for a name.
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

// Sentence translations joined: a sentence's own end mark stays, none is doubled.
void append(std::string &out, const std::string &chinese)
{
    static const std::set<std::string> marks{"。", "！", "？", "，", "；", "："};
    // Each of these marks is three bytes long in UTF-8, hence the 3. When one sentence ends in a
    // mark and the next begins with one, the later mark is dropped.
    if (out.size() >= 3 && chinese.size() >= 3 && marks.count(out.substr(out.size() - 3)) > 0 &&
        marks.count(chinese.substr(0, 3)) > 0) {
        out += chinese.substr(3);
        return;
    }
    out += chinese;
}

} // namespace

GlossaryTranslator::GlossaryTranslator(PhraseTable phrases, const Glossary &glossary)
    : m_phrases(std::move(phrases)), m_glosses(glossary)
{
}

std::string GlossaryTranslator::knownTranslation(const std::string &text) const
{
    // The whole text goes first, so an entry of several sentences wins over its parts.
    if (const std::string *known = m_phrases.find(text)) {
        return *known;
    }
    std::string out;
    for (const std::string &sentence : EnglishSentences::split(text)) {
        const std::string *known = m_phrases.find(sentence);
        // All or nothing: one unknown sentence discards what was joined so far, so a
        // half-translated text never gets out.
        if (known == nullptr) {
            return {};
        }
        append(out, *known);
    }
    return out;
}

EngineResult<std::string> GlossaryTranslator::translate(const std::string &english)
{
    // Measured in bytes on the raw input, before any work is done on it; exactly maxTextBytes
    // still passes.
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
    // A speaker's name before the line, as in a printed dialog, stays as it is.
    std::string speaker;
    std::string body = text;
    const std::size_t colon = text.find(": ");
    // "Tom: Hello." has its colon at 3, giving the speaker "Tom：" and the body "Hello.". A text
    // that the table holds with its colon is left whole, so its own entry is used.
    if (colon != std::string::npos && colon > 0 && colon <= 30 &&
        isSpeaker(text.substr(0, colon)) && m_phrases.find(text) == nullptr) {
        speaker = text.substr(0, colon) + "：";
        body = text.substr(colon + 2);
    }
    const std::string known = knownTranslation(body);
    if (!known.empty()) {
        return EngineResult<std::string>::success(speaker + known);
    }
    // No sentence is made up for text the content does not hold.
    return EngineResult<std::string>::success(m_glosses.of(body));
}

} // namespace koutou
