/*
 * Turns text into token ids and back with a byte-level BPE vocabulary parsed from JSON. The tables
 * are filled once while parsing and only read afterwards. Encoding narrows in stages: the text is
 * cut at special tokens, the stretches between are decoded into classified characters, digits and
 * words are cut from those, and the bytes of each piece are merged into vocabulary symbols. The
 * cutting stages pass positions into the original text rather than rebuilt characters, so
 * malformed UTF-8 reaches the merging stage byte for byte. Decoding needs none of this: it joins
 * the bytes stored for each id.
 */
#include "BpeTokenizer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace koutou::neural {

namespace {

// Binary mode keeps the bytes exactly as stored. An empty file gives an empty string, which
// fromJson then rejects.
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

// Appends the shortest UTF-8 form of cp. For example U+0120 takes the two-byte branch: 0xc0 | 4
// gives 0xc4 and 0x80 | 0x20 gives 0xa0.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// One code point of UTF-8 text at `i` and its length in bytes; a byte that
// starts no valid sequence stands for itself (as U+FFFD's class: "other").
struct CodePoint
{
    char32_t value = 0;
    std::size_t length = 1;
};

// Needs i < text.size(). The length returned is at least 1, so loops that step by it always move
// on.
CodePoint codePointAt(const std::string &text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // The bounds test comes first, so a sequence cut off by the end of the text is refused without
    // reading past it.
    const auto continuation = [&](std::size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    };
    const auto bits = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]) & 0x3f);
    };
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The lead byte keeps its low five bits and the next byte adds six: 0xc3 0xa9 gives (3 << 6) |
    // 0x29 = 0xe9.
    if ((lead & 0xe0) == 0xc0 && continuation(1)) {
        return {((lead & 0x1fu) << 6) | bits(1), 2};
    }
    if ((lead & 0xf0) == 0xe0 && continuation(1) && continuation(2)) {
        return {((lead & 0x0fu) << 12) | (bits(1) << 6) | bits(2), 3};
    }
    if ((lead & 0xf8) == 0xf0 && continuation(1) && continuation(2) && continuation(3)) {
        return {((lead & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3), 4};
    }
    // Consuming a single byte lets decoding pick up again at the very next one, whatever was wrong
    // with this one.
    return {0xfffd, 1};
}

// Byte-level BPE writes each byte as a printable code point: the printable
// Latin-1 bytes as themselves, the others from U+0100 on, in byte order.
const std::array<std::string, 256> &symbolOfByte()
{
    // Built on first use and shared afterwards; the language makes this initialisation safe when
    // several threads arrive at once.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> symbols;
        char32_t next = 256;
        for (int b = 0; b < 256; ++b) {
            // Space, the control bytes, 0x7f to 0xa0 and 0xad fail this test and take the next
            // free code point. Space is the 33rd of them, so it becomes 256 + 32 = U+0120. No
            // symbol therefore contains a real space, which is what lets a space separate the two
            // halves of a merge key.
            const bool printable =
                (b >= '!' && b <= '~') || (b >= 0xa1 && b <= 0xac) || (b >= 0xae && b <= 0xff);
            appendUtf8(symbols[b], printable ? char32_t(b) : next++);
        }
        return symbols;
    }();
    return table;
}

// The bytes of a vocabulary entry written in byte symbols.
std::string bytesOfSymbols(const std::string &symbols)
{
    // The inverse of symbolOfByte, derived from that table so the two cannot disagree.
    static const std::unordered_map<char32_t, unsigned char> byteOf = [] {
        std::unordered_map<char32_t, unsigned char> map;
        const auto &table = symbolOfByte();
        for (int b = 0; b < 256; ++b) {
            map[codePointAt(table[b], 0).value] = static_cast<unsigned char>(b);
        }
        return map;
    }();
    std::string bytes;
    for (std::size_t i = 0; i < symbols.size();) {
        const CodePoint cp = codePointAt(symbols, i);
        const auto it = byteOf.find(cp.value);
        // A symbol with no byte behind it could not be decoded, so loading stops here; the
        // exception passes out through fromJson.
        if (it == byteOf.end()) {
            throw std::runtime_error("vocabulary entry outside the byte table");
        }
        bytes += static_cast<char>(it->second);
        i += cp.length;
    }
    return bytes;
}

enum class CharClass
{
    Letter,
    Number,
    Space,
    Other
};

// Letters, numbers and white space as the pre-tokenizer's expression sees
// them; outside ASCII, the punctuation and symbol blocks count as other and
// the rest (scripts) as letters.
CharClass classOf(char32_t c)
{
    // The tests run from specific to general. The broad ranges near the end also cover spaces,
    // numbers and letters already picked out above them, so moving those ranges up would turn such
    // characters into Other.
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return CharClass::Letter;
        }
        if (c >= '0' && c <= '9') {
            return CharClass::Number;
        }
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            return CharClass::Space;
        }
        return CharClass::Other;
    }
    // U+2000 to U+200A and 0xa0, for instance, also lie inside the ranges counted as Other below.
    if (c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 ||
        c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000) {
        return CharClass::Space;
    }
    if (c == 0xb2 || c == 0xb3 || c == 0xb9 || (c >= 0xbc && c <= 0xbe) ||
        (c >= 0xff10 && c <= 0xff19)) {
        return CharClass::Number;
    }
    if (c == 0xaa || c == 0xb5 || c == 0xba) {
        return CharClass::Letter;
    }
    if ((c >= 0x80 && c <= 0xbf) || c == 0xd7 || c == 0xf7 || (c >= 0x2000 && c <= 0x2bff) ||
        (c >= 0x3000 && c <= 0x303f) || (c >= 0xfe30 && c <= 0xfe4f) ||
        (c >= 0xff00 && c <= 0xff0f) || (c >= 0xff1a && c <= 0xff20) ||
        (c >= 0xff3b && c <= 0xff40) || (c >= 0xff5b && c <= 0xff65) || c >= 0x1f000 ||
        c == 0xfffd) {
        return CharClass::Other;
    }
    return CharClass::Letter;
}

// One decoded character with its place in the source: begin and length count bytes, while the
// splitting code counts positions in the vector of these.
struct Char
{
    std::size_t begin = 0;
    std::size_t length = 0;
    char32_t value = 0;
    CharClass kind = CharClass::Other;
};

// The entries cover the text without gaps or overlaps, so any range of them maps back to one
// contiguous range of bytes.
std::vector<Char> charsOf(const std::string &text)
{
    std::vector<Char> chars;
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint cp = codePointAt(text, i);
        chars.push_back({i, cp.length, cp.value, classOf(cp.value)});
        i += cp.length;
    }
    return chars;
}

// The pieces of text between digits as byte-level BPE cuts them:
// 's 't 're 've 'm 'll 'd | ?letters | ?numbers | ?other | spaces not
// before a non-space | spaces.
void splitWords(const std::vector<Char> &chars, std::size_t from, std::size_t to,
                const std::function<void(std::size_t, std::size_t)> &piece)
{
    std::size_t i = from;
    // Returns the end, exclusive, of the run of one class from start, never beyond `to`, so a
    // piece cannot spill over a digit boundary set by the caller.
    const auto runOf = [&](std::size_t start, CharClass kind) {
        std::size_t j = start;
        while (j < to && chars[j].kind == kind) {
            ++j;
        }
        return j;
    };
    // Gives 0 past the end of the range, which matches none of the suffix letters, so an
    // apostrophe near the end needs no bounds check of its own.
    const auto lower = [&](std::size_t k) { return k < to ? chars[k].value : char32_t(0); };
    while (i < to) {
        const Char &c = chars[i];
        // Tried before the general runs, because an apostrophe is Other and would be taken as
        // punctuation. It applies only where a piece begins: "it's" gives "it" and "'s", while a
        // space before the apostrophe takes it into a run of Other.
        if (c.value == '\'') {
            const char32_t a = lower(i + 1);
            const char32_t b = lower(i + 2);
            if (a == 's' || a == 't' || a == 'm' || a == 'd') {
                piece(i, i + 2);
                i += 2;
                continue;
            }
            if ((a == 'r' && b == 'e') || (a == 'v' && b == 'e') || (a == 'l' && b == 'l')) {
                piece(i, i + 3);
                i += 3;
                continue;
            }
        }
        std::size_t start = i;
        // A single space joins the run after it. The class is read from the character after the
        // space but the piece still begins at the space, so " hello" stays one piece.
        if (c.value == ' ' && i + 1 < to && chars[i + 1].kind != CharClass::Space) {
            start = i + 1;
        }
        const CharClass kind = chars[start].kind;
        if (kind != CharClass::Space) {
            const std::size_t end = runOf(start, kind);
            piece(i, end);
            i = end;
            continue;
        }
        const std::size_t end = runOf(i, CharClass::Space);
        // A longer run gives up its last character, which the next turn may attach to what
        // follows: "a", two spaces and "b" become "a", " " and " b". A run that reaches the end,
        // or is one character long, is emitted whole; holding back the only character would leave
        // i where it was and loop forever.
        if (end == to || end - i == 1) {
            piece(i, end);
            i = end;
        } else {
            piece(i, end - 1);
            i = end - 1;
        }
    }
}

} // namespace

BpeTokenizer::BpeTokenizer(const std::filesystem::path &tokenizerJson)
    : BpeTokenizer(fromJson(readFile(tokenizerJson)))
{
}

BpeTokenizer BpeTokenizer::fromJson(const std::string &json)
{
    // With exceptions turned off, malformed JSON yields a discarded value that is not an object,
    // so the check below reports it like any other unsuitable file.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    // The order matters: each key is shown to exist, and to be an object where needed, before it
    // is indexed, since indexing a missing key of a const object is undefined.
    if (!root.is_object() || !root.contains("model") || !root["model"].is_object() ||
        root["model"].value("type", "") != "BPE" || !root["model"].contains("vocab") ||
        !root["model"]["vocab"].is_object() || !root["model"].contains("merges") ||
        !root["model"]["merges"].is_array()) {
        throw std::runtime_error("tokenizer.json is not a byte-level BPE tokenizer");
    }
    BpeTokenizer tokenizer;
    const nlohmann::json &model = root["model"];
    // Starts at -1 so that with no tokens at all the tables below get size 0.
    int highest = -1;
    for (const auto &[symbols, id] : model["vocab"].items()) {
        // The per-id tables are sized by the highest id, so the upper limit also bounds their
        // memory.
        if (!id.is_number_integer() || id.get<int>() < 0 || id.get<int>() > 10'000'000) {
            throw std::runtime_error("tokenizer.json has a bad token id");
        }
        tokenizer.m_vocab[symbols] = id.get<int>();
        highest = std::max(highest, id.get<int>());
    }
    std::vector<std::pair<std::string, int>> added;
    if (root.contains("added_tokens") && root["added_tokens"].is_array()) {
        for (const auto &token : root["added_tokens"]) {
            // An added token that lacks a usable content or id is passed over, whereas a bad id in
            // the vocabulary stops loading.
            if (token.is_object() && token.contains("content") && token["content"].is_string() &&
                token.contains("id") && token["id"].is_number_integer() &&
                token["id"].get<int>() >= 0 && token["id"].get<int>() <= 10'000'000) {
                added.emplace_back(token["content"].get<std::string>(), token["id"].get<int>());
                highest = std::max(highest, token["id"].get<int>());
            }
        }
    }
    // Ids that no token claims keep an empty string and decode to nothing.
    tokenizer.m_bytesOf.assign(static_cast<std::size_t>(highest + 1), std::string());
    tokenizer.m_isSpecial.assign(static_cast<std::size_t>(highest + 1), false);
    for (const auto &[symbols, id] : tokenizer.m_vocab) {
        tokenizer.m_bytesOf[static_cast<std::size_t>(id)] = bytesOfSymbols(symbols);
    }
    // Runs after the vocabulary so that an added token sharing an id replaces its bytes. The
    // content is stored as it is, because added tokens are written in plain text rather than byte
    // symbols.
    for (const auto &[content, id] : added) {
        tokenizer.m_bytesOf[static_cast<std::size_t>(id)] = content;
        tokenizer.m_isSpecial[static_cast<std::size_t>(id)] = true;
        // An empty token would match everywhere in encode without advancing, and the scan would
        // never end.
        if (!content.empty()) {
            tokenizer.m_special.emplace_back(content, id);
        }
    }
    // encode takes the first match, so a token that is a prefix of another must come after it:
    // with "<a>" and "<a>b", the text "<a>b" has to find the longer one.
    std::sort(tokenizer.m_special.begin(), tokenizer.m_special.end(),
              [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    int rank = 0;
    for (const auto &merge : model["merges"]) {
        std::string pair;
        if (merge.is_string()) {
            pair = merge.get<std::string>();
        } else if (merge.is_array() && merge.size() == 2 && merge[0].is_string() &&
                   merge[1].is_string()) {
            // Both ways of writing a merge end up as the same "left right" key that encodePiece
            // looks up.
            pair = merge[0].get<std::string>() + " " + merge[1].get<std::string>();
        } else {
            throw std::runtime_error("tokenizer.json has a bad merge");
        }
        // A repeated pair keeps its first, lower rank, while the counter still advances, so a rank
        // is the position in the list.
        tokenizer.m_ranks.emplace(std::move(pair), rank++);
    }
    return tokenizer;
}

// Special tokens are matched by their plain text and win over the vocabulary, whose keys are in
// byte symbols: an ordinary token with a leading space is found only under its U+0120 form.
int BpeTokenizer::tokenId(const std::string &token) const
{
    for (const auto &[content, id] : m_special) {
        if (content == token) {
            return id;
        }
    }
    const auto it = m_vocab.find(token);
    return it == m_vocab.end() ? -1 : it->second;
}

bool BpeTokenizer::isSpecial(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < m_isSpecial.size() &&
           m_isSpecial[static_cast<std::size_t>(id)];
}

// Starts from one symbol per byte and repeatedly merges the adjacent pair of lowest rank. With "h
// e" ranked 0, "l l" 1 and "he ll" 2, "hell" goes h e l l, he l l, he ll, hell. Each round removes
// at least one symbol, so the loop ends.
void BpeTokenizer::encodePiece(const std::string &bytes, std::vector<int> &out) const
{
    const auto &table = symbolOfByte();
    std::vector<std::string> symbols;
    symbols.reserve(bytes.size());
    for (const char b : bytes) {
        symbols.push_back(table[static_cast<unsigned char>(b)]);
    }
    while (symbols.size() > 1) {
        int best = INT_MAX;
        std::size_t at = 0;
        for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
            const auto it = m_ranks.find(symbols[i] + " " + symbols[i + 1]);
            if (it != m_ranks.end() && it->second < best) {
                best = it->second;
                at = i;
            }
        }
        // No neighbouring pair has a merge, so the symbols are final.
        if (best == INT_MAX) {
            break;
        }
        // Every occurrence of the best pair, left to right.
        const std::string left = symbols[at];
        const std::string right = symbols[at + 1];
        std::vector<std::string> merged;
        merged.reserve(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            // Skipping the right half keeps matches from overlapping: the pair "a a" in a a a
            // gives aa a.
            if (i + 1 < symbols.size() && symbols[i] == left && symbols[i + 1] == right) {
                merged.push_back(left + right);
                ++i;
            } else {
                merged.push_back(symbols[i]);
            }
        }
        symbols = std::move(merged);
    }
    for (const std::string &symbol : symbols) {
        const auto it = m_vocab.find(symbol);
        if (it != m_vocab.end()) {
            out.push_back(it->second);
        } else {
            // A symbol the vocabulary lacks: its bytes one by one.
            for (std::size_t i = 0; i < symbol.size();) {
                const std::size_t length = codePointAt(symbol, i).length;
                const auto single = m_vocab.find(symbol.substr(i, length));
                // A byte symbol that is missing as well adds no id.
                if (single != m_vocab.end()) {
                    out.push_back(single->second);
                }
                i += length;
            }
        }
    }
}

// Takes text already free of special tokens and appends to out, so encode can call it once per
// stretch and keep the ids in order.
void BpeTokenizer::encodeOrdinary(const std::string &text, std::vector<int> &out) const
{
    const std::vector<Char> chars = charsOf(text);
    // Turns a range of characters, `to` exclusive and greater than `from`, into the bytes they
    // occupy in the text.
    const auto emit = [&](std::size_t from, std::size_t to) {
        const std::size_t begin = chars[from].begin;
        const std::size_t end = chars[to - 1].begin + chars[to - 1].length;
        encodePiece(text.substr(begin, end - begin), out);
    };
    // Every ASCII digit is a piece of its own; the text between is cut into words.
    std::size_t start = 0;
    // The extra turn at i == chars.size() flushes the text after the last digit. "ab12c" gives
    // "ab", "1", "2", "c"; between 1 and 2 start equals i, so no empty range is passed on.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        const bool digit = i < chars.size() && chars[i].value >= '0' && chars[i].value <= '9';
        if (i == chars.size() || digit) {
            if (start < i) {
                splitWords(chars, start, i, emit);
            }
            if (digit) {
                emit(i, i + 1);
            }
            start = i + 1;
        }
    }
}

// `from` marks the start of text not yet encoded and `i` the place being tested for a special
// token. Stepping by bytes is enough, since in valid UTF-8 a token's first byte cannot match the
// middle of a character.
std::vector<int> BpeTokenizer::encode(const std::string &text) const
{
    std::vector<int> ids;
    std::size_t from = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        bool matched = false;
        for (const auto &[content, id] : m_special) {
            // compare shortens the range at the end of the text, so a token that is only partly
            // there does not match.
            if (text.compare(i, content.size(), content) == 0) {
                // The pending text goes out before the special id, which keeps the ids in text
                // order.
                if (from < i) {
                    encodeOrdinary(text.substr(from, i - from), ids);
                }
                ids.push_back(id);
                i += content.size();
                from = i;
                matched = true;
                break;
            }
        }
        if (!matched) {
            ++i;
        }
    }
    if (from < text.size()) {
        encodeOrdinary(text.substr(from), ids);
    }
    return ids;
}

// Joins raw bytes rather than characters, so a character whose bytes are spread over several
// tokens comes out whole once they are all there.
std::string BpeTokenizer::decode(const std::vector<int> &ids, bool keepSpecial) const
{
    std::string text;
    for (const int id : ids) {
        // Ids outside the table are skipped, not reported, and this test must come before the
        // lookup below.
        if (id < 0 || static_cast<std::size_t>(id) >= m_bytesOf.size() ||
            (!keepSpecial && isSpecial(id))) {
            continue;
        }
        text += m_bytesOf[static_cast<std::size_t>(id)];
    }
    return text;
}

} // namespace koutou::neural
