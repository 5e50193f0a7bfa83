#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace koutou {

// The word list the translator falls back on: English words and phrases with
// their part of speech and Chinese, and the irregular forms of English words.
// Text format, one entry a line, "#" starts a comment:
//   glossary:  english <TAB> part of speech <TAB> chinese
//   irregular: form <TAB> base word <TAB> kind (past, pp, pastpp, plural, comp, sup)
class Glossary
{
public:
    struct Entry
    {
        std::string pos; // n, v, adj, adv, prep, pron, conj, det, num, int, aux, phr
        std::string cn;
    };
    struct Irregular
    {
        std::string lemma;
        std::string kind;
    };

    // The glossary built into the server.
    static const Glossary &builtIn();

    void addEntries(std::string_view tsv);
    void addIrregulars(std::string_view tsv);
    void add(const std::string &english, const std::string &pos, const std::string &cn);

    // Entries of a lower-case word or phrase (single spaces), most usual first.
    const std::vector<Entry> *find(const std::string &english) const;
    const Entry *find(const std::string &english, std::string_view pos) const;
    const Irregular *irregular(const std::string &form) const;
    bool has(const std::string &english, std::string_view pos = {}) const;

    template<class F> void forEachEntry(F visit) const
    {
        for (const auto &[english, entries] : m_entries) {
            for (const Entry &entry : entries) {
                visit(english, entry);
            }
        }
    }

    int longestPhrase() const { return m_longestPhrase; }
    std::size_t size() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, std::vector<Entry>> m_entries;
    std::unordered_map<std::string, Irregular> m_irregulars;
    int m_longestPhrase = 1;
};

} // namespace koutou
