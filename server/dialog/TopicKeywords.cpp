/*
 * Reduces a topic to a set of English stems, so that topics in either language can be compared
 * with English content. English words are split, filtered and stemmed; Chinese words are looked up
 * in a ChineseIndex built beforehand from the glossary, and their English joins the same set.
 * Matching and weighting then work on those stems, or on the kept text for Chinese keywords. Each
 * object holds a pointer to its index, which must outlive it.
 */
#include "TopicKeywords.h"

#include "Glossary.h"
#include "TextNormaliser.h"

#include <algorithm>
#include <cctype>

namespace koutou {

namespace {

// Expects a lower-case word. Besides grammar words the list holds words of the request itself,
// such as "talk" or "practice", which would match without saying anything about the topic.
bool isStopWord(const std::string &word)
{
    static const std::unordered_set<std::string> words{
        "a",     "an",    "the",      "and",      "or",           "but",    "to",       "of",
        "in",    "on",    "at",       "for",      "with",         "by",     "from",     "about",
        "is",    "am",    "are",      "was",      "were",         "be",     "been",     "it",
        "its",   "this",  "that",     "these",    "those",        "i",      "you",      "he",
        "she",   "we",    "they",     "me",       "him",          "her",    "us",       "them",
        "my",    "your",  "his",      "our",      "their",        "do",     "does",     "did",
        "not",   "so",    "as",       "if",       "than",         "then",   "there",    "here",
        "can",   "could", "will",     "would",    "should",       "want",   "like",     "let",
        "let's", "talk",  "practice", "practise", "conversation", "dialog", "dialogue", "some",
        "any",   "how",   "what",     "when",     "where",        "who",    "why",      "please",
        "have",  "has",   "had",      "get",      "go",           "going",  "make"};
    return word.size() < 2 || words.count(word) > 0;
}

// Asks for at least three bytes ahead of the suffix, so "cooking" counts as ending in "ing" but
// "king" does not. The size test comes first and keeps the subtraction from wrapping.
bool endsWith(const std::string &word, const char *suffix)
{
    const std::size_t n = std::char_traits<char>::length(suffix);
    return word.size() > n + 2 && word.compare(word.size() - n, n, suffix) == 0;
}

} // namespace

TopicKeywords::ChineseIndex TopicKeywords::ChineseIndex::of(const Glossary &glossary)
{
    ChineseIndex index;
    glossary.forEachEntry([&](const std::string &english, const Glossary::Entry &entry) {
        std::string cn = entry.cn;
        // The ending 的 takes three bytes in UTF-8. It is cut off so that the bare word can be
        // found, and an entry that is nothing else stays whole.
        if (cn.size() > 3 && cn.compare(cn.size() - 3, 3, "的") == 0) {
            cn.resize(cn.size() - 3);
        }
        // Two characters or more: single characters match far too much.
        if ((entry.pos == "n" || entry.pos == "v") && cn.size() >= 6 &&
            TextNormaliser::hasChinese(cn) && english.find(' ') == std::string::npos) {
            index.words.emplace_back(cn, english);
        }
    });
    glossary.forEachEntry([&](const std::string &english, const Glossary::Entry &) {
        // The first entry of a word decides, whatever entry is being visited: a word listed first
        // as a verb and then as a noun is not a thing.
        const auto *entries = glossary.find(english);
        if (entries && !entries->empty() && entries->front().pos == "n" &&
            english.find(' ') == std::string::npos) {
            index.things.insert(stem(english));
        }
    });
    // Longer words must come first for the constructor's search. Ties are settled by the text
    // itself, so where one Chinese word has several English ones, the alphabetically first wins
    // below.
    std::sort(index.words.begin(), index.words.end(), [](const auto &a, const auto &b) {
        return a.first.size() != b.first.size() ? a.first.size() > b.first.size() : a < b;
    });
    for (const auto &[cn, english] : index.words) {
        index.englishOf.emplace(cn, english); // the first in that order, as the topic finds it
    }
    return index;
}

// The first rule that fits ends the work: "cities" gives "city", "glasses" gives "glass", "cars"
// gives "car", while "glass" and "bus" stay. A result need not be a word ("baking" gives "bak"),
// so compare it only with other stems.
std::string TopicKeywords::stem(std::string word)
{
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (endsWith(word, "ies")) {
        return word.substr(0, word.size() - 3) + "y";
    }
    if (endsWith(word, "ing")) {
        return word.substr(0, word.size() - 3);
    }
    if (endsWith(word, "ed")) {
        return word.substr(0, word.size() - 2);
    }
    if (endsWith(word, "es") &&
        (endsWith(word, "ches") || endsWith(word, "shes") || endsWith(word, "sses"))) {
        return word.substr(0, word.size() - 2);
    }
    if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') {
        return word.substr(0, word.size() - 1);
    }
    return word;
}

std::vector<std::string> TopicKeywords::stemsOf(const std::string &english)
{
    std::vector<std::string> stems;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) {
            std::string lower = word;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Stop words are tested before stemming, so an inflected form needs its own place in
            // the list, as "going" has beside "go".
            if (!isStopWord(lower)) {
                stems.push_back(stem(lower));
            }
            word.clear();
        }
    };
    for (char c : english) {
        if (std::isalpha(static_cast<unsigned char>(c)) && (c & 0x80) == 0) {
            word += c;
        } else if (c == '\'' && !word.empty()) {
            word += c;
        } else {
            flush();
        }
    }
    flush();
    return stems;
}

TopicKeywords::TopicKeywords(const std::string &topic, const ChineseIndex &chinese)
    : m_text(TextNormaliser::plain(topic.substr(0, std::min<std::size_t>(topic.size(), 600)))),
      m_index(&chinese)
{
    for (const std::string &stem : stemsOf(m_text)) {
        m_english.insert(stem);
    }
    m_hasChinese = TextNormaliser::hasChinese(m_text);
    if (!m_hasChinese) {
        return;
    }
    // Chinese words of the glossary in the topic, longest first, each part of
    // the text used once: "餐厅" in "我想练习在餐厅点餐" gives "restaurant".
    std::string rest = m_text;
    for (const auto &[cn, english] : chinese.words) {
        const std::size_t at = rest.find(cn);
        if (at != std::string::npos) {
            m_english.insert(stem(english));
            // The space keeps a shorter word inside this one from matching again, and keeps the
            // characters on either side from joining into a new word. m_text stays whole for
            // mentions().
            rest.replace(at, cn.size(), " ");
        }
    }
}

bool TopicKeywords::mentions(const std::string &keyword) const
{
    if (keyword.empty()) {
        return false;
    }
    if (TextNormaliser::hasChinese(keyword)) {
        return m_text.find(keyword) != std::string::npos;
    }
    // An English keyword of several words ("check in") must appear whole.
    const std::vector<std::string> stems = stemsOf(keyword);
    // A keyword made of stop words leaves no stems, and the loop below would then accept it for
    // any topic.
    if (stems.empty()) {
        return false;
    }
    // The stems may stand anywhere in the topic and in any order.
    for (const std::string &s : stems) {
        if (m_english.count(s) == 0) {
            return false;
        }
    }
    return true;
}

double TopicKeywords::weight(const std::string &keyword) const
{
    constexpr double thing = 2.0;
    constexpr double other = 1.0;
    if (TextNormaliser::hasChinese(keyword)) {
        const auto english = m_index->englishOf.find(keyword);
        if (english == m_index->englishOf.end()) {
            return other;
        }
        return m_index->things.count(stem(english->second)) > 0 ? thing : other;
    }
    double most = 0;
    // The heaviest word decides for a keyword of several: with "coffee" among the things, "order
    // coffee" weighs 2. The result is never 0, since a keyword without stems is looked up as it
    // stands.
    for (const std::string &s : stemsOf(keyword)) {
        most = std::max(most, m_index->things.count(s) > 0 ? thing : other);
    }
    return most > 0 ? most : (m_index->things.count(keyword) > 0 ? thing : other);
}

} // namespace koutou
