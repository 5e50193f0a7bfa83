/*
 * Fills and searches two maps from English keys to Chinese text. A line with Chinese goes into the
 * whole-line map and then, if both languages split into the same number of sentences, sentence by
 * sentence into the other. Writing and reading both pass the English through TextNormaliser::key,
 * so they meet on the same form. A lookup tries whole lines first.
 */
#include "PhraseTable.h"

#include "EnglishSentences.h"
#include "TextNormaliser.h"

#include <array>
#include <vector>

namespace koutou {

namespace {

// Chinese split after 。！？ (and their ASCII forms), each piece keeping its mark.
std::vector<std::string> chineseSentences(std::string_view text)
{
    static const std::array<std::string_view, 6> ends{"。", "！", "？", "!", "?", "."};
    std::vector<std::string> sentences;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        bool ended = false;
        for (std::string_view end : ends) {
            if (text.substr(i, end.size()) == end) {
                current.append(end);
                i += end.size();
                ended = true;
                break;
            }
        }
        if (!ended) {
            // Text that is no end mark moves over byte by byte. In UTF-8 this cannot cut wrongly,
            // as a mark's first byte never occurs inside another character.
            current += text[i];
            ++i;
            continue;
        }
        // Closing quotes stay with their sentence.
        while (text.substr(i, 3) == "”" || text.substr(i, 3) == "’") {
            current.append(text.substr(i, 3));
            i += 3;
        }
        sentences.push_back(current);
        current.clear();
    }
    if (current.find_first_not_of(' ') != std::string::npos) {
        sentences.push_back(current);
    }
    return sentences;
}

} // namespace

void PhraseTable::add(std::string_view english, std::string_view chinese)
{
    if (chinese.empty()) {
        return;
    }
    addTo(m_entries, english, chinese);
    const std::vector<std::string> en = EnglishSentences::split(std::string(english));
    if (en.size() < 2) {
        return;
    }
    const std::vector<std::string> cn = chineseSentences(chinese);
    // Sentences are paired by position alone, so with unequal counts none is entered: one Chinese
    // sentence for two English ones would give the wrong partner.
    if (cn.size() == en.size()) {
        for (std::size_t i = 0; i < en.size(); ++i) {
            addTo(m_sentences, en[i], cn[i]);
        }
    }
}

void PhraseTable::addTo(std::unordered_map<std::string, std::string> &entries,
                        std::string_view english, std::string_view chinese)
{
    std::string key = TextNormaliser::key(english);
    if (!key.empty()) {
        entries.emplace(std::move(key), std::string(chinese)); // the first translation given stays
    }
}

const std::string *PhraseTable::find(std::string_view english) const
{
    const std::string key = TextNormaliser::key(english);
    if (const auto it = m_entries.find(key); it != m_entries.end()) {
        return &it->second;
    }
    const auto it = m_sentences.find(key);
    return it == m_sentences.end() ? nullptr : &it->second;
}

} // namespace koutou
