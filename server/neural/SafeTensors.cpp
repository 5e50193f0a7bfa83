/*
 * Indexes a safetensors file once and reads its tensors on demand. The constructor parses the
 * header into m_entries and turns the offsets into positions in the file; no tensor data is loaded
 * then. The read methods look an entry up, open the file again, seek to the stored position and
 * widen two-byte elements to float. They rely on the constructor's checks that an entry's byte
 * count agrees with its shape, so buffers can be sized from the shape alone.
 */
#include "SafeTensors.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace koutou::neural {

namespace {

std::runtime_error malformed(const std::filesystem::path &path, const std::string &why)
{
    return std::runtime_error(path.filename().string() + ": not a usable safetensors file (" + why +
                              ")");
}

std::uint64_t elementBytes(SafeTensorsFile::DType dtype)
{
    return dtype == SafeTensorsFile::DType::F32 ? 4 : 2;
}

} // namespace

// An empty shape gives 1, a scalar; a dimension of 0 gives 0 elements.
std::int64_t SafeTensorsFile::Entry::elements() const
{
    std::int64_t n = 1;
    for (const std::int64_t d : shape) {
        n *= d;
    }
    return n;
}

SafeTensorsFile::SafeTensorsFile(std::filesystem::path path) : m_path(std::move(path))
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + m_path.string());
    }
    std::error_code error;
    m_fileBytes = std::filesystem::file_size(m_path, error);
    if (error) {
        throw std::runtime_error("cannot read the size of " + m_path.string());
    }
    unsigned char lengthBytes[8] = {};
    if (!in.read(reinterpret_cast<char *>(lengthBytes), 8)) {
        throw malformed(m_path, "shorter than its header length");
    }
    // The length is little-endian, so the bytes are taken from the last to the first: 10 01
    // followed by six zero bytes (hex) gives 0x110, or 272.
    std::uint64_t headerBytes = 0;
    for (int i = 7; i >= 0; --i) {
        headerBytes = (headerBytes << 8) | lengthBytes[i];
    }
    // Eight bytes have just been read, so the subtraction can't wrap below zero. The cap bounds
    // the string allocated next.
    if (headerBytes > kMaxHeaderBytes || headerBytes > m_fileBytes - 8) {
        throw malformed(m_path, "header length out of range");
    }
    std::string header(headerBytes, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(headerBytes))) {
        throw malformed(m_path, "header cut short");
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
    // object and so ends in the same error.
    const nlohmann::json index = nlohmann::json::parse(header, nullptr, false);
    if (!index.is_object()) {
        throw malformed(m_path, "header is not a JSON object");
    }
    const std::uint64_t dataStart = 8 + headerBytes;
    const std::uint64_t dataBytes = m_fileBytes - dataStart;
    for (const auto &[name, value] : index.items()) {
        if (name == "__metadata__") {
            continue;
        }
        if (!value.is_object() || !value.contains("dtype") || !value["dtype"].is_string() ||
            !value.contains("shape") || !value["shape"].is_array() ||
            !value.contains("data_offsets") || !value["data_offsets"].is_array() ||
            value["data_offsets"].size() != 2) {
            throw malformed(m_path, "entry " + name + " lacks dtype, shape or data_offsets");
        }
        Entry entry;
        const std::string dtype = value["dtype"].get<std::string>();
        if (dtype == "F32") {
            entry.dtype = DType::F32;
        } else if (dtype == "F16") {
            entry.dtype = DType::F16;
        } else if (dtype == "BF16") {
            entry.dtype = DType::BF16;
        } else {
            throw malformed(m_path, "entry " + name + " has element type " + dtype);
        }
        // Dividing before multiplying keeps the product within 32 bits, so it can't overflow here
        // or when multiplied by the element size. For 65536 x 65536 the limit is 4294967295 /
        // 65536 = 65535, less than the second dimension, and the entry is refused. A dimension of
        // 0 skips the division.
        std::uint64_t elements = 1;
        for (const auto &d : value["shape"]) {
            if (!d.is_number_unsigned() ||
                (d.get<std::uint64_t>() != 0 &&
                 elements > std::numeric_limits<std::uint32_t>::max() / d.get<std::uint64_t>())) {
                throw malformed(m_path, "entry " + name + " has a bad shape");
            }
            elements *= d.get<std::uint64_t>();
            entry.shape.push_back(static_cast<std::int64_t>(d.get<std::uint64_t>()));
        }
        const auto &offsets = value["data_offsets"];
        if (!offsets[0].is_number_unsigned() || !offsets[1].is_number_unsigned()) {
            throw malformed(m_path, "entry " + name + " has bad offsets");
        }
        const auto begin = offsets[0].get<std::uint64_t>();
        const auto end = offsets[1].get<std::uint64_t>();
        // The order of the two offsets is checked first, so that end - begin below can't wrap.
        if (begin > end || end > dataBytes) {
            throw malformed(m_path, "entry " + name + " lies outside the file");
        }
        // readFloatsInto sizes its buffer by elements but reads `bytes`, so the two must agree:
        // shape [2, 3] in F16 must span exactly 12 bytes.
        if (end - begin != elements * elementBytes(entry.dtype)) {
            throw malformed(m_path, "entry " + name + " is not as long as its shape");
        }
        // Offsets in the header count from the start of the data; here they become positions in
        // the file, past the length field and the header.
        entry.offset = dataStart + begin;
        entry.bytes = end - begin;
        m_entries.emplace(name, std::move(entry));
    }
}

const SafeTensorsFile::Entry &SafeTensorsFile::entry(const std::string &name) const
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end()) {
        throw std::runtime_error(m_path.filename().string() + " has no tensor " + name);
    }
    return it->second;
}

std::vector<float> SafeTensorsFile::readFloats(const std::string &name) const
{
    std::vector<float> values(static_cast<std::size_t>(entry(name).elements()));
    readFloatsInto(name, values.data());
    return values;
}

void SafeTensorsFile::readFloatsInto(const std::string &name, float *out) const
{
    const Entry &e = entry(name);
    // A stream for this call alone, so that calls share no file position.
    std::ifstream in(m_path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(e.offset));
    if (e.dtype == DType::F32) {
        in.read(reinterpret_cast<char *>(out), static_cast<std::streamsize>(e.bytes));
    } else {
        // Two-byte elements can't be read straight into `out`; they go through a buffer of their
        // own and are widened one by one.
        std::vector<std::uint16_t> raw(static_cast<std::size_t>(e.elements()));
        in.read(reinterpret_cast<char *>(raw.data()), static_cast<std::streamsize>(e.bytes));
        for (std::size_t i = 0; i < raw.size(); ++i) {
            out[i] = e.dtype == DType::F16 ? halfToFloat(raw[i]) : bfloat16ToFloat(raw[i]);
        }
    }
    // The stream keeps its failed state, so this one check covers opening, seeking and reading.
    // `out` may already have been written to by then and must not be used after the throw.
    if (!in) {
        throw std::runtime_error("cannot read tensor " + name + " of " + m_path.string());
    }
}

// Moves the sign to bit 31, changes the exponent's bias from 15 to 127 and widens the mantissa
// from 10 to 23 bits, a shift of 13. 0x3c00 has exponent 15, which becomes 127 with mantissa 0:
// 1.0.
float halfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = (half >> 15) & 1u;
    const std::uint32_t exponent = (half >> 10) & 0x1fu;
    std::uint32_t mantissa = half & 0x3ffu;
    std::uint32_t bits = 0;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign << 31;
        } else { // subnormal: normalise
            // Shifts the mantissa until its leading one reaches the implicit bit; e ends as the
            // number of shifts less one. 0x0001 takes 10 shifts, so e is 9 and the exponent 127 -
            // 15 - 9 = 103, which is 2^-24, the smallest half above zero.
            int e = -1;
            do {
                ++e;
                mantissa <<= 1;
            } while ((mantissa & 0x400u) == 0);
            bits = (sign << 31) | (static_cast<std::uint32_t>(127 - 15 - e) << 23) |
                   ((mantissa & 0x3ffu) << 13);
        }
    } else if (exponent == 0x1f) {
        // Exponent all ones: a zero mantissa stays infinity, any other stays NaN.
        bits = (sign << 31) | 0x7f800000u | (mantissa << 13);
    } else {
        bits = (sign << 31) | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A bfloat16 is the upper half of a float, so the shift alone converts it: 0x3f80 becomes
// 0x3f800000, which is 1.0.
float bfloat16ToFloat(std::uint16_t value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value) << 16;
    float result = 0;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

} // namespace koutou::neural
