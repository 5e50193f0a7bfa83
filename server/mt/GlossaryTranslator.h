#pragma once

#include "Glossary.h"
#include "PhraseTable.h"
#include "Translator.h"
#include "WordByWordTranslator.h"

#include <string>

namespace koutou {

// The server's English to Chinese translation: sentences of our content come
// out exactly as the content translates them; anything else is translated
// sentence by sentence and clause by clause from the phrase table, and word
// by word from the glossary where the table has nothing. Chinese and other
// non-English text passes through unchanged. Thread-safe (read only after
// construction).
class GlossaryTranslator : public Translator
{
public:
    static constexpr std::size_t maxTextBytes = 20000;

    explicit GlossaryTranslator(PhraseTable phrases,
                                const Glossary &glossary = Glossary::builtIn());

    EngineResult<std::string> translate(const std::string &english) override;

    const PhraseTable &phrases() const { return m_phrases; }

private:
    std::string translateSentence(const std::string &sentence) const;

    PhraseTable m_phrases;
    WordByWordTranslator m_words;
};

} // namespace koutou
