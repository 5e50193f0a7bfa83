/*
 * Loads tab-separated word lists into two hash maps and answers lookups in them. forEachRow splits
 * the text and hands usable rows to add or to the map of irregular forms. The lookups compare keys
 * exactly, so callers must bring words into the lists' own case and spacing first.
 */
#include "Glossary.h"

#include <algorithm>

// Both must be zero-terminated, since their length is measured when they are converted to
// string_view.
extern const char *const koutouGlossaryTsv;
extern const char *const koutouIrregularTsv;

namespace koutou {

namespace {

// Calls fields(columns) for every non-empty, non-comment line of a TSV text.
template<class F> void forEachRow(std::string_view tsv, F fields)
{
    std::size_t pos = 0;
    while (pos < tsv.size()) {
        std::size_t end = tsv.find('\n', pos);
        if (end == std::string_view::npos) {
            end = tsv.size();
        }
        std::string_view line = tsv.substr(pos, end - pos);
        // If the last line has no newline, end is the text's size and pos lands one past it, which
        // ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> columns;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            columns.emplace_back(
                line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
            if (tab == std::string_view::npos) {
                break;
            }
            start = tab + 1;
        }
        // The middle column may be empty, but it must be there; rows lacking a first or third
        // value are skipped without an error.
        if (columns.size() >= 3 && !columns[0].empty() && !columns[2].empty()) {
            fields(columns);
        }
    }
}

} // namespace

const Glossary &Glossary::builtIn()
{
    // Built on the first call, and only once even if several threads arrive together.
    static const Glossary glossary = [] {
        Glossary g;
        g.addEntries(koutouGlossaryTsv);
        g.addIrregulars(koutouIrregularTsv);
        return g;
    }();
    return glossary;
}

void Glossary::addEntries(std::string_view tsv)
{
    forEachRow(tsv, [this](const std::vector<std::string> &c) { add(c[0], c[1], c[2]); });
}

void Glossary::addIrregulars(std::string_view tsv)
{
    forEachRow(tsv, [this](const std::vector<std::string> &c) {
        // emplace keeps the first row for a form and ignores repeats, whereas add keeps repeats as
        // further entries.
        m_irregulars.emplace(c[0], Irregular{c[1], c[2]});
    });
}

void Glossary::add(const std::string &english, const std::string &pos, const std::string &cn)
{
    m_entries[english].push_back(Entry{pos, cn});
    // Words are counted by spaces, so "look up" counts as 2.
    const int words = int(std::count(english.begin(), english.end(), ' ')) + 1;
    m_longestPhrase = std::max(m_longestPhrase, words);
}

// The result is null for an unknown word. It points into the map, and adding another entry for the
// same word may move the Entry objects behind it.
const std::vector<Glossary::Entry> *Glossary::find(const std::string &english) const
{
    const auto it = m_entries.find(english);
    return it == m_entries.end() ? nullptr : &it->second;
}

const Glossary::Entry *Glossary::find(const std::string &english, std::string_view pos) const
{
    const auto *entries = find(english);
    if (entries == nullptr) {
        return nullptr;
    }
    // Entries stay in the order they were added, so the first match for a part of speech wins.
    for (const Entry &entry : *entries) {
        if (entry.pos == pos) {
            return &entry;
        }
    }
    return nullptr;
}

const Glossary::Irregular *Glossary::irregular(const std::string &form) const
{
    const auto it = m_irregulars.find(form);
    return it == m_irregulars.end() ? nullptr : &it->second;
}

bool Glossary::has(const std::string &english, std::string_view pos) const
{
    return pos.empty() ? find(english) != nullptr : find(english, pos) != nullptr;
}

} // namespace koutou
