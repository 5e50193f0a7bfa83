#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace koutou::neural {

// A byte-level BPE tokenizer read from a model's "tokenizer.json": the
// text is cut at the special tokens (kept whole), the rest into single
// digits and then words, spaces and punctuation as byte-level BPE models
// cut them; each piece's bytes are merged by the merges' ranks.
// Thread-safe (read only after construction).
class BpeTokenizer
{
public:
    explicit BpeTokenizer(const std::filesystem::path &tokenizerJson);
    // From the file's contents; throws std::runtime_error when it is not a
    // byte-level BPE tokenizer.
    static BpeTokenizer fromJson(const std::string &json);

    std::vector<int> encode(const std::string &text) const;
    // The UTF-8 text of the ids, special tokens left out (`keepSpecial`
    // false); bytes that end in the middle of a character are kept as they
    // are.
    std::string decode(const std::vector<int> &ids, bool keepSpecial = false) const;

    // -1 when there is no such token.
    int tokenId(const std::string &token) const;
    bool isSpecial(int id) const;
    int size() const { return static_cast<int>(m_bytesOf.size()); }

private:
    BpeTokenizer() = default;
    void encodePiece(const std::string &bytes, std::vector<int> &out) const;
    void encodeOrdinary(const std::string &text, std::vector<int> &out) const;

    std::unordered_map<std::string, int> m_vocab;       // byte-level symbols -> id
    std::unordered_map<std::string, int> m_ranks;       // "left right" -> rank
    std::vector<std::string> m_bytesOf;                 // id -> the bytes it stands for
    std::vector<std::pair<std::string, int>> m_special; // longest first
    std::vector<bool> m_isSpecial;
};

} // namespace koutou::neural
