#pragma once

#include "Glossary.h"

#include <optional>
#include <string>

namespace koutou {

enum class Inflection
{
    None,
    Plural,      // books, children
    ThirdPerson, // goes
    Past,        // went, liked (also the past participle of regular verbs)
    Participle,  // gone, written
    Progressive, // going
    Comparative, // bigger, better
    Superlative, // biggest, best
    Adverb,      // quickly
};

// An inflected word traced back to the word the glossary lists.
struct WordForm
{
    std::string lemma;
    Inflection inflection = Inflection::None;
    std::string pos; // the part of speech the form shows ("v" for "went")
};

// Plurals, verb endings, comparison and -ly adverbs of English, regular
// (with the spelling changes: stopped, making, happier, cities) and irregular
// (from the glossary's irregular list).
class Lemmatizer
{
public:
    explicit Lemmatizer(const Glossary &glossary) : m_glossary(glossary) {}

    // A lower-case word the glossary does not list as it stands; nothing when
    // no form of it is listed either.
    std::optional<WordForm> analyse(const std::string &word) const;

private:
    std::optional<WordForm> tryLemma(const std::string &lemma, Inflection inflection,
                                     const char *pos) const;
    const Glossary &m_glossary;
};

} // namespace koutou
