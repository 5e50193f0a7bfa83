/*
 * Cuts a pronouncing dictionary down to the words a language model finds most likely. The
 * dictionary lines are read into memory, each distinct word gets its unigram score, the best are
 * chosen, and a second pass over the same lines keeps those whose word was chosen. Both passes
 * name words through entryWord, so alternative pronunciations stand or fall together.
 */
#include "RecognitionVocabulary.h"

#include "SphinxDecoder.h"

#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace koutou {

namespace {

// A dictionary line's word without the "(2)" of alternative pronunciations.
std::string entryWord(const std::string &line)
{
    std::string word = line.substr(0, line.find_first_of(" \t"));
    // "read(2)" becomes "read"; a parenthesis in first place is kept, as cutting there would leave
    // an empty word.
    if (const std::size_t paren = word.find('('); paren != std::string::npos && paren > 0) {
        word.erase(paren);
    }
    return word;
}

} // namespace

std::string recognitionDictionary(const SphinxModel &model, std::size_t words)
{
    std::ifstream dictionary(model.dictionary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(dictionary, line);) {
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    if (lines.empty()) {
        return {};
    }

    // Declared before the language model, so that it is released after it.
    const std::unique_ptr<logmath_t, decltype(&logmath_free)> logmath(logmath_init(1.0001, 0, 0),
                                                                      &logmath_free);
    const std::unique_ptr<ngram_model_t, decltype(&ngram_model_free)> languageModel(
        ngram_model_read(nullptr, model.languageModel.c_str(), NGRAM_AUTO, logmath.get()),
        &ngram_model_free);
    if (!languageModel) {
        return {};
    }
    // Each dictionary word the language model knows, with its unigram score.
    std::unordered_map<std::string, int> likelihood;
    // ngram_wid answers with this id for words the model lacks.
    const int unknown = ngram_unknown_wid(languageModel.get());
    for (const std::string &line : lines) {
        std::string word = entryWord(line);
        const int id = ngram_wid(languageModel.get(), word.c_str());
        // Alternative pronunciations share one word, so only the first is scored.
        if (id == unknown || id < 0 || likelihood.count(word) > 0) {
            continue;
        }
        int used = 0;
        // A null history of length 0 asks for the word's score on its own.
        likelihood.emplace(std::move(word),
                           ngram_ng_score(languageModel.get(), id, nullptr, 0, &used));
    }
    std::vector<std::pair<int, std::string>> ranked;
    ranked.reserve(likelihood.size());
    for (auto &[word, score] : likelihood) {
        ranked.emplace_back(score, word);
    }
    // partial_sort must not be given a middle beyond the end when fewer words are known than asked
    // for.
    const std::size_t kept = std::min(words, ranked.size());
    // Most likely first; ties by spelling, so that the vocabulary is the same
    // on every run.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                      ranked.end(), [](const auto &a, const auto &b) {
                          return a.first != b.first ? a.first > b.first : a.second < b.second;
                      });
    std::unordered_set<std::string> vocabulary;
    for (std::size_t i = 0; i < kept; ++i) {
        vocabulary.insert(std::move(ranked[i].second));
    }
    std::string text;
    // Walking the lines again keeps the dictionary's own order and every pronunciation.
    for (const std::string &line : lines) {
        if (vocabulary.count(entryWord(line)) > 0) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

} // namespace koutou
