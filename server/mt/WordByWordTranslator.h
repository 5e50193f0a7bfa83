#pragma once

#include "EnglishTokens.h"
#include "Glossary.h"
#include "Lemmatizer.h"

#include <string>
#include <vector>

namespace koutou {

// English to Chinese word by word from the glossary, with the few rules that
// make the result readable as a hint: articles dropped, "be" as 是/很/在/正在
// by what follows, negation, past tense marked with 了, yes/no questions
// ending in 吗, "where/what/who ... ?" turned round, "N1 of N2" as N2的N1,
// Chinese punctuation. Words it does not know stay English, as do names and
// numbers.
class WordByWordTranslator
{
public:
    explicit WordByWordTranslator(const Glossary &glossary);

    std::string translate(const std::string &sentence) const;

    // Words of the sentence the glossary does not know in any form.
    std::vector<std::string> unknownWords(const std::string &sentence) const;

private:
    struct Piece;
    std::vector<Piece> translateTokens(const std::vector<Token> &tokens,
                                       bool questionDropsDo) const;
    // Fills piece with the word's Chinese, preferring the senses whose part of
    // speech fits after the word before it.
    bool lookupWord(const Token &token, Piece &piece,
                    const std::vector<std::string> &preferred = {}) const;
    bool lookupCompound(const Token &token, Piece &piece) const;
    std::vector<std::string> preferredPos(const std::vector<Token> &tokens, std::size_t i) const;
    std::string posOf(const Token &token) const;
    static void polish(std::vector<Piece> &pieces);

    const Glossary &m_glossary;
    Lemmatizer m_lemmatizer;
};

} // namespace koutou
