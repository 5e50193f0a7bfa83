#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace koutou::neural {

// The index of a safetensors file: an 8-byte little-endian header length, a
// JSON header naming each tensor's element type, shape and byte range, then
// the data. Opening reads and checks the header only (every range inside
// the file and as long as its shape says); throws std::runtime_error on a
// malformed file.
class SafeTensorsFile
{
public:
    enum class DType
    {
        F32,
        F16,
        BF16,
    };
    struct Entry
    {
        DType dtype = DType::F32;
        std::vector<std::int64_t> shape;
        std::uint64_t offset = 0; // from the start of the file
        std::uint64_t bytes = 0;
        std::int64_t elements() const;
    };

    static constexpr std::uint64_t kMaxHeaderBytes = 100u << 20;

    explicit SafeTensorsFile(std::filesystem::path path);

    const std::filesystem::path &path() const { return m_path; }
    const std::map<std::string, Entry> &entries() const { return m_entries; }
    bool contains(const std::string &name) const { return m_entries.count(name) != 0; }
    // Throws std::runtime_error when there is no such tensor.
    const Entry &entry(const std::string &name) const;

    // A tensor's elements as 32-bit floats (half precision widened).
    std::vector<float> readFloats(const std::string &name) const;
    // The same into `out`, which holds entry(name).elements() floats.
    void readFloatsInto(const std::string &name, float *out) const;

private:
    std::filesystem::path m_path;
    std::uint64_t m_fileBytes = 0;
    std::map<std::string, Entry> m_entries;
};

// IEEE half and bfloat16 to float.
float halfToFloat(std::uint16_t half);
float bfloat16ToFloat(std::uint16_t value);

} // namespace koutou::neural
