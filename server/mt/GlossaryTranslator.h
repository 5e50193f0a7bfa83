#pragma once

#include "Glossary.h"
#include "PhraseTable.h"
#include "Translator.h"
#include "WordGlosses.h"

#include <string>

namespace koutou {

// The server's English to Chinese translation: a text whose sentences are
// all sentences of our content comes out exactly as the content translates
// them; for anything else no sentence is made up (word by word it would read
// wrong): the text gets the glosses of its words, labelled "逐词释义". A
// printed speaker's name ("Tom: ...") stays in front of the translation.
// Chinese and other non-English text passes through unchanged. Thread-safe
// (read only after construction).
class GlossaryTranslator : public Translator
{
public:
    static constexpr std::size_t maxTextBytes = 20000;

    explicit GlossaryTranslator(PhraseTable phrases,
                                const Glossary &glossary = Glossary::builtIn());

    EngineResult<std::string> translate(const std::string &english) override;

    const PhraseTable &phrases() const { return m_phrases; }

private:
    // The content's translation of every sentence of the text, or "".
    std::string knownTranslation(const std::string &text) const;

    PhraseTable m_phrases;
    WordGlosses m_glosses;
};

} // namespace koutou
