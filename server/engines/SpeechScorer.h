#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// One sound of a word: the letters that spell it and how well it was said.
struct SoundScore
{
    std::string letters; // as written in the word
    int score = 0;       // 0..100
};

// One word of the reference as written, with its score and, when it was
// not read well, the typical error found in it and a tip in Chinese (both
// empty when none was found).

struct EvaluatedWord
{
    std::string word;
    int score = 0;
    std::string issue;
    std::string tip;
    std::vector<SoundScore> sounds; // the word's letters in order; empty: not judged by sound
};

// The scoring of one recording against its reference sentence.
struct Evaluation
{
    int total = 0;           // 0..100
    int pron = 0;            // 0..100
    int flu = 0;             // 0..100
    std::string text;        // what was recognised
    std::string displayText; // the reference marked word by word:
                             // "[color=#00ac73]Good[/color] [color=#ff4d4f]morning[/color]"
    std::vector<EvaluatedWord> words; // per written word; empty when the engine gives none
};

class SpeechRecognizer;

// Pronunciation evaluation of 16 kHz mono 16-bit PCM. Thread-safe.
class SpeechScorer
{
public:
    virtual ~SpeechScorer() = default;
    virtual EngineResult<Evaluation> evaluate(const std::vector<std::int16_t> &pcm16kMono,
                                              const std::string &reference) = 0;
    // Free speech: scored as a reading of what the recogniser heard in it
    // (English), or of `unheardReference` when it heard nothing; the
    // evaluation's text is what was heard. By default the recognition, then
    // the evaluation.
    virtual EngineResult<Evaluation> evaluateSaid(const std::vector<std::int16_t> &pcm16kMono,
                                                  SpeechRecognizer *recognizer,
                                                  const std::string &unheardReference);
};

// Speech recognition of 16 kHz mono 16-bit PCM. Thread-safe.
class SpeechRecognizer
{
public:
    virtual ~SpeechRecognizer() = default;
    virtual EngineResult<std::string> recognize(const std::vector<std::int16_t> &pcm16kMono,
                                                const std::string &language) = 0;
};

inline EngineResult<Evaluation>
SpeechScorer::evaluateSaid(const std::vector<std::int16_t> &pcm16kMono,
                           SpeechRecognizer *recognizer, const std::string &unheardReference)
{
    std::string said;
    if (recognizer) {
        EngineResult<std::string> text = recognizer->recognize(pcm16kMono, "English");
        if (text.ok) {
            said = std::move(text.value);
        }
    }
    EngineResult<Evaluation> evaluation =
        evaluate(pcm16kMono, said.empty() ? unheardReference : said);
    if (evaluation.ok && !said.empty()) {
        evaluation.value.text = std::move(said);
    }
    return evaluation;
}

} // namespace koutou
