/*
 * Converts bytes to Base64 text and back. The decode table is built from the alphabet at compile
 * time, so the two directions cannot drift apart. Encoding takes three bytes at a time; decoding
 * shifts six bits per character into a buffer and takes a byte out as soon as eight are there.
 * Malformed text gives nullopt, not a partial result.
 */
#include "Base64.h"

#include <array>

namespace koutou::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table{};
    // -1 marks what is outside the alphabet. That includes '=', so padding in the wrong place
    // fails at the lookup in decode.
    for (int &entry : table) {
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> kDecode = makeDecodeTable();

} // namespace

std::string encode(const std::uint8_t *data, std::size_t size)
{
    std::string out;
    // Rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const std::uint32_t triple = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += kAlphabet[(triple >> 6) & 63];
        out += kAlphabet[triple & 63];
    }
    if (i < size) {
        // One byte left over gives two characters and "==", two bytes give three characters and
        // "=".
        const bool two = i + 1 < size;
        const std::uint32_t triple = (data[i] << 16) | (two ? data[i + 1] << 8 : 0);
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += two ? kAlphabet[(triple >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string encode(const std::vector<std::uint8_t> &bytes)
{
    return encode(bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text)
{
    std::size_t length = text.size();
    if (length % 4 == 0 && length >= 4) {
        // Padding is only allowed as the last one or two characters.
        if (text[length - 1] == '=') {
            --length;
            if (text[length - 1] == '=') {
                --length;
            }
        }
    }
    // A single character left over carries 6 bits, too few for a byte.
    if (length % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(length / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int value = kDecode[static_cast<unsigned char>(text[i])];
        if (value < 0) {
            return std::nullopt;
        }
        // Old bits run off the top of the buffer; this is harmless, as only the low bits not yet
        // taken out are read.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // The unused low bits of the last character must be zero (canonical form).
    if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return out;
}

} // namespace koutou::base64
