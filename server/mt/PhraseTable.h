#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace koutou {

// English sentences with the Chinese our content gives them, looked up by
// their key form (case, spacing and end punctuation do not matter). A line
// of several sentences is also entered sentence by sentence when its Chinese
// has as many sentences.
class PhraseTable
{
public:
    void add(std::string_view english, std::string_view chinese);
    const std::string *find(std::string_view english) const;
    std::size_t size() const { return m_entries.size() + m_sentences.size(); }

private:
    static void addTo(std::unordered_map<std::string, std::string> &entries,
                      std::string_view english, std::string_view chinese);
    // Whole lines as the content gives them win over sentences cut from lines.
    std::unordered_map<std::string, std::string> m_entries;
    std::unordered_map<std::string, std::string> m_sentences;
};

} // namespace koutou
