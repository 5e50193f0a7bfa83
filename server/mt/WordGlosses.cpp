/*
 * Looks up the words of an English text one at a time, and either joins their Chinese senses into
 * one labelled line or lists the words that have none. Both public calls normalise the text, split
 * it into tokens and try each word as a glossary entry, then by its lemma, then as a hyphenated
 * compound. The glossary is held by reference, so it must outlive the object.
 */
#include "WordGlosses.h"

#include "EnglishTokens.h"
#include "TextNormaliser.h"

#include <algorithm>
#include <set>

namespace koutou {

WordGlosses::WordGlosses(const Glossary &glossary) : m_glossary(glossary), m_lemmatizer(glossary) {}

// Null stands for a missing word as well as an empty entry list, so callers may use front() on any
// other result.
const std::vector<Glossary::Entry> *WordGlosses::entriesOf(const std::string &lowerWord) const
{
    std::string word = lowerWord;
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0) {
        word.resize(word.size() - 2); // "Tom's"
    }
    const std::vector<Glossary::Entry> *entries = m_glossary.find(word);
    if (entries == nullptr || entries->empty()) {
        if (const auto form = m_lemmatizer.analyse(word)) {
            entries = m_glossary.find(form->lemma);
        }
    }
    return entries != nullptr && !entries->empty() ? entries : nullptr;
}

std::string WordGlosses::compoundGloss(const std::string &lowerWord) const
{
    // "thirty-two" -> 三十二, "ten-minute" -> 十分钟: every part known.
    if (lowerWord.find('-') == std::string::npos) {
        return {};
    }
    std::string gloss;
    std::size_t start = 0;
    while (start <= lowerWord.size()) {
        // min() turns a missing dash into the end of the word: "thirty-two" gives "thirty" (0 to
        // 6) and "two" (7 to 10), then start is 11 and the loop ends.
        const std::size_t dash = std::min(lowerWord.find('-', start), lowerWord.size());
        const std::vector<Glossary::Entry> *entries =
            entriesOf(lowerWord.substr(start, dash - start));
        if (entries == nullptr) {
            return {};
        }
        gloss += entries->front().cn;
        start = dash + 1;
    }
    return gloss;
}

std::vector<std::string> WordGlosses::unknownWords(const std::string &english) const
{
    std::vector<std::string> unknown;
    // Contractions are expanded here but not in of(), and a word that occurs twice is listed
    // twice.
    for (const Token &token :
         EnglishTokens::expandContractions(EnglishTokens::split(TextNormaliser::plain(english)))) {
        if (token.isWord() && entriesOf(token.lower) == nullptr &&
            compoundGloss(token.lower).empty()) {
            unknown.push_back(token.text);
        }
    }
    return unknown;
}

std::string WordGlosses::of(const std::string &english) const
{
    std::string out;
    std::set<std::string> seen;
    for (const Token &token : EnglishTokens::split(TextNormaliser::plain(english))) {
        if (!token.isWord() || !seen.insert(token.lower).second) {
            continue;
        }
        const std::vector<Glossary::Entry> *entries = entriesOf(token.lower);
        if (entries == nullptr) {
            const std::string compound = compoundGloss(token.lower);
            if (!compound.empty()) {
                out += (out.empty() ? "" : "；") + token.text + " " + compound;
            }
            continue;
        }
        // The two most usual senses: "like 像/喜欢".
        std::string senses;
        for (const Glossary::Entry &entry : *entries) {
            // A sense contained in those already taken is skipped: after 喜欢, 欢 would add nothing.
            if (entry.cn.empty() || senses.find(entry.cn) != std::string::npos) {
                continue;
            }
            senses += senses.empty() ? entry.cn : "/" + entry.cn;
            if (senses.find('/') != std::string::npos) {
                break;
            }
        }
        if (senses.empty()) {
            continue;
        }
        out += out.empty() ? "" : "；";
        out += token.text + " " + senses;
    }
    return out.empty() ? out : label + out;
}

} // namespace koutou
