#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ps_decoder_s;

namespace koutou {

// Where the acoustic model, the pronouncing dictionary and the language
// model are.
struct SphinxModel
{
    std::string acousticModel;
    std::string dictionary;
    std::string languageModel;

    // The American English model installed with pocketsphinx.
    static SphinxModel installedEnUs();
};

// One stretch of a decode: a word (or a phone of the phone loop), its frames
// (100 a second, both ends included) and its acoustic score.
struct SphinxSegment
{
    std::string word; // without the "(2)" of alternative pronunciations
    int startFrame = 0;
    int endFrame = 0;
    int acoustic = 0;

    int frames() const { return endFrame - startFrame + 1; }
};

// A pocketsphinx decoder in one of two roles. A recognition decoder
// searches the language model over the recognition vocabulary (see
// RecognitionVocabulary). An alignment decoder holds the whole pronouncing
// dictionary and two searches: a free phone loop, and the forced alignment
// of a word sequence. Not thread-safe: one caller at a time (see
// SphinxDecoderPool); decoders of either role decode side by side.
class SphinxDecoder
{
public:
    enum class Role
    {
        Alignment,
        Recognition
    };

    static constexpr int kFramesPerSecond = 100;
    // Names of the phone words that let the alignment absorb speech that
    // matches no reference word.
    static constexpr const char *kGarbagePrefix = "gb_";
    // How many of the language model's most likely words recognition knows.
    static constexpr std::size_t kRecognitionWords = 10000;

    static std::unique_ptr<SphinxDecoder> create(const SphinxModel &model, Role role);
    ~SphinxDecoder();
    SphinxDecoder(const SphinxDecoder &) = delete;
    SphinxDecoder &operator=(const SphinxDecoder &) = delete;

    Role role() const { return m_role; }

    // The language model's best hypothesis, lower-case words (recognition
    // decoders; empty from alignment decoders).
    std::string recognize(const std::vector<std::int16_t> &pcm);

    // The free phone loop's phones (alignment decoders; empty from
    // recognition decoders).
    std::vector<SphinxSegment> phoneLoop(const std::vector<std::int16_t> &pcm);

    // Aligns the words in order (alignment decoders). Each may be skipped, speech between them
    // may be garbage ("gb_" phones) or silence ("<sil>"), and the reading may
    // stop early; empty when no alignment was found. Every word must be in
    // the dictionary.
    std::vector<SphinxSegment> align(const std::vector<std::string> &words,
                                     const std::vector<std::int16_t> &pcm);

    bool knows(const std::string &word) const;
    // Adds a word with its ARPAbet phones ("HH AH L OW") to an alignment
    // decoder; false when the phones are not in the model's set, and always
    // from a recognition decoder (whose language model would change).
    bool addWord(const std::string &word, const std::string &phones);
    // How many phones the dictionary gives a word (its first pronunciation).
    int phoneCount(const std::string &word) const;
    int addedWords() const { return m_addedWords; }

private:
    SphinxDecoder(ps_decoder_s *decoder, Role role);
    bool setPhoneLoop();
    std::vector<SphinxSegment> decode(const char *search, const std::vector<std::int16_t> &pcm);

    ps_decoder_s *m_decoder = nullptr;
    Role m_role;
    int m_addedWords = 0;
};

} // namespace koutou
