#pragma once

#include "Glossary.h"
#include "Lemmatizer.h"

#include <string>
#include <vector>

namespace koutou {

// The glosses of the words of an English text, for a text no translation is
// known for: each word the glossary knows (in any form) once, in order, with
// its two most usual senses, under the label "逐词释义" so that it never reads
// as a translation: "逐词释义：like 像/喜欢；apples 苹果". Names, numbers and words
// the glossary lacks are left out; "" when no word is known.
class WordGlosses
{
public:
    explicit WordGlosses(const Glossary &glossary);

    static constexpr const char *label = "逐词释义：";

    std::string of(const std::string &english) const;
    // Words of the text the glossary does not know in any form.
    std::vector<std::string> unknownWords(const std::string &english) const;

private:
    const std::vector<Glossary::Entry> *entriesOf(const std::string &lowerWord) const;
    std::string compoundGloss(const std::string &lowerWord) const;

    const Glossary &m_glossary;
    Lemmatizer m_lemmatizer;
};

} // namespace koutou
