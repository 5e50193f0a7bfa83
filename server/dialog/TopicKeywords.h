#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace koutou {

class Glossary;

// The words of a topic the learner typed, English or Chinese, as the
// dialogue engine compares them with the seed content.
class TopicKeywords
{
public:
    // Chinese words of the glossary, longest first, each with its English,
    // and the English stems whose most usual sense is a thing ("coffee",
    // "airport", "doctor"), as opposed to an action ("order", "book").
    struct ChineseIndex
    {
        std::vector<std::pair<std::string, std::string>> words;
        std::unordered_map<std::string, std::string> englishOf; // the same words, by their Chinese
        std::unordered_set<std::string> things;
        static ChineseIndex of(const Glossary &glossary);
    };

    TopicKeywords(const std::string &topic, const ChineseIndex &chinese);

    // English content words, reduced to their stems ("restaurants" ->
    // "restaurant"), including those found for Chinese words of the topic.
    const std::unordered_set<std::string> &english() const { return m_english; }
    // The topic's text, for finding Chinese keywords in it.
    const std::string &text() const { return m_text; }
    bool hasChinese() const { return m_hasChinese; }
    bool empty() const { return m_english.empty() && !m_hasChinese; }

    bool mentions(const std::string &keyword) const;
    // How much a word of the topic says what the topic is about: a thing
    // (the object of "ordering coffee") twice as much as an action or a
    // quality. keyword: an English stem, or a keyword as mentions() takes.
    double weight(const std::string &keyword) const;

    // "Restaurants" -> "restaurant", "cooking" -> "cook": close enough to
    // compare words of the topic with words of the content.
    static std::string stem(std::string word);
    // The stems of the content words of an English text.
    static std::vector<std::string> stemsOf(const std::string &english);

private:
    std::string m_text;
    std::unordered_set<std::string> m_english;
    const ChineseIndex *m_index = nullptr;
    bool m_hasChinese = false;
};

} // namespace koutou
