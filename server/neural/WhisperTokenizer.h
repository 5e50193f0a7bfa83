#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace koutou::neural {

// The text side of the recognition model's byte-level BPE vocabulary
// ("vocab.json" and "added_tokens.json"): token ids to UTF-8 text, and the
// ids of the special tokens the decoder is prompted with.
class WhisperTokenizer
{
public:
    explicit WhisperTokenizer(const std::filesystem::path &folder);
    // From the two files' contents (JSON objects, token -> id).
    WhisperTokenizer(const std::string &vocabJson, const std::string &addedTokensJson);

    // The text of ordinary tokens; special tokens (at or past the end of
    // text token) are left out. Leading and trailing spaces are trimmed.
    std::string decode(const std::vector<int> &ids) const;

    // -1 when the vocabulary has no such special token.
    int special(const std::string &name) const;
    int endOfText() const { return m_endOfText; }
    int size() const { return static_cast<int>(m_pieces.size()); }

private:
    void load(const std::string &vocabJson, const std::string &addedTokensJson);
    std::vector<std::string> m_pieces; // by id, as bytes
    std::vector<std::pair<std::string, int>> m_special;
    int m_endOfText = -1;
};

} // namespace koutou::neural
