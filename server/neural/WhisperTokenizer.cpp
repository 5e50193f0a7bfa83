/*
 * Turns the token ids of a byte-level BPE vocabulary back into text. Both constructors end in
 * load, which parses the two JSON objects, undoes the printable spelling of the vocabulary entries
 * through bytesOf and stores the raw bytes by id; added tokens go into a separate list of names
 * and ids. load also settles the end of text id, which decode uses as the border between ordinary
 * and special tokens, and throws when there is none. decode and special only read these tables.
 */
#include "WhisperTokenizer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace koutou::neural {

namespace {

std::string readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Byte-level BPE writes each byte as a printable code point: the printable
// Latin-1 bytes as themselves, the others from U+0100 on, in byte order.
const std::map<char32_t, unsigned char> &byteOfCodePoint()
{
    static const std::map<char32_t, unsigned char> table = [] {
        std::map<char32_t, unsigned char> map;
        // Counts up only for bytes that have no printable form of their own. The space, 0x20,
        // comes after the 32 bytes 0x00 to 0x1f and so gets 256 + 32 = U+0120; the last of the 68
        // remapped bytes gets U+0143.
        char32_t next = 256;
        for (int b = 0; b < 256; ++b) {
            const bool printable =
                (b >= '!' && b <= '~') || (b >= 0xa1 && b <= 0xac) || (b >= 0xae && b <= 0xff);
            map[printable ? char32_t(b) : next++] = static_cast<unsigned char>(b);
        }
        return map;
    }();
    return table;
}

// The bytes a vocabulary entry stands for; throws on a code point outside
// the byte table.
std::string bytesOf(const std::string &piece)
{
    std::string bytes;
    const auto &table = byteOfCodePoint();
    for (std::size_t i = 0; i < piece.size();) {
        const auto lead = static_cast<unsigned char>(piece[i]);
        char32_t cp = 0;
        int length = 1;
        // The table ends at U+0143, so one- and two-byte UTF-8 covers it; longer sequences and a
        // pair cut off at the end reach the throw. 0xC4 0xA0 gives (4 << 6) | 0x20 = 0x120, which
        // the table turns back into a space.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xe0) == 0xc0 && i + 1 < piece.size()) {
            cp = ((lead & 0x1fu) << 6) | (static_cast<unsigned char>(piece[i + 1]) & 0x3fu);
            length = 2;
        } else {
            throw std::runtime_error("vocabulary entry outside the byte table");
        }
        const auto it = table.find(cp);
        if (it == table.end()) {
            throw std::runtime_error("vocabulary entry outside the byte table");
        }
        bytes += static_cast<char>(it->second);
        i += static_cast<std::size_t>(length);
    }
    return bytes;
}

} // namespace

WhisperTokenizer::WhisperTokenizer(const std::filesystem::path &folder)
{
    load(readFile(folder / "vocab.json"), readFile(folder / "added_tokens.json"));
}

WhisperTokenizer::WhisperTokenizer(const std::string &vocabJson, const std::string &addedTokensJson)
{
    load(vocabJson, addedTokensJson);
}

void WhisperTokenizer::load(const std::string &vocabJson, const std::string &addedTokensJson)
{
    // With exceptions off, malformed JSON comes back as a discarded value, which is_object refuses
    // below, so bad syntax and a wrong top-level type give the same error.
    const nlohmann::json vocab = nlohmann::json::parse(vocabJson, nullptr, false);
    const nlohmann::json added = nlohmann::json::parse(addedTokensJson, nullptr, false);
    if (!vocab.is_object() || !added.is_object()) {
        throw std::runtime_error("the recognition vocabulary is not a JSON object");
    }
    // Ids index m_pieces directly, so this caps the vector at 1048576 entries. Ids may come in any
    // order and leave gaps; a gap stays an empty string, which adds nothing in decode.
    constexpr int kMaxTokens = 1 << 20;
    for (const auto &[piece, id] : vocab.items()) {
        if (!id.is_number_integer() || id.get<int>() < 0 || id.get<int>() >= kMaxTokens) {
            throw std::runtime_error("the recognition vocabulary has a bad token id");
        }
        const auto index = static_cast<std::size_t>(id.get<int>());
        if (index >= m_pieces.size()) {
            m_pieces.resize(index + 1);
        }
        m_pieces[index] = bytesOf(piece);
    }
    for (const auto &[name, id] : added.items()) {
        if (!id.is_number_integer() || id.get<int>() < 0 || id.get<int>() >= kMaxTokens) {
            throw std::runtime_error("the recognition vocabulary has a bad token id");
        }
        m_special.emplace_back(name, id.get<int>());
        if (static_cast<std::size_t>(id.get<int>()) >= m_pieces.size()) {
            m_pieces.resize(static_cast<std::size_t>(id.get<int>()) + 1);
        }
    }
    m_endOfText = special("<|endoftext|>");
    // The token may be listed in vocab.json instead. Its value passed the integer check in the
    // first loop, so get<int> does not throw here.
    if (m_endOfText < 0) {
        const auto it = vocab.find("<|endoftext|>");
        m_endOfText = it != vocab.end() ? it->get<int>() : -1;
    }
    if (m_endOfText < 0) {
        throw std::runtime_error("the recognition vocabulary has no end of text token");
    }
}

int WhisperTokenizer::special(const std::string &name) const
{
    for (const auto &[n, id] : m_special) {
        if (n == name) {
            return id;
        }
    }
    return -1;
}

std::string WhisperTokenizer::decode(const std::vector<int> &ids) const
{
    std::string text;
    for (const int id : ids) {
        if (id < 0 || id >= m_endOfText || static_cast<std::size_t>(id) >= m_pieces.size()) {
            continue;
        }
        // Pieces are joined as bytes, since one UTF-8 character can be spread over several tokens
        // and a single piece need not be valid UTF-8.
        text += m_pieces[static_cast<std::size_t>(id)];
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace koutou::neural
