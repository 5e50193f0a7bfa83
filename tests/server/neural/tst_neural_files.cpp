// The neural engines' file readers: safetensors, the model folders of the
// hub's cache, the recognition vocabulary.
#include "ModelFolder.h"
#include "SafeTensors.h"
#include "WhisperTokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace koutou::neural;
namespace fs = std::filesystem;

namespace {

// Owns a new folder under the system's temporary directory and deletes it with all its contents at
// the end of the test. Declare it before anything that opens files in it: locals are destroyed in
// reverse order, so the files are then closed before the folder goes.
class TempDir
{
public:
    TempDir()
    {
        // The random number in the name keeps test processes that run side by side out of each
        // other's folders.
        std::random_device random;
        m_path = fs::temp_directory_path() / ("neural-test-" + std::to_string(random()));
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

// Builds the start of a safetensors file: the header's length as eight bytes, lowest byte first,
// then the header itself. A header of 300 bytes (0x12c) gives 2c 01 and six zero bytes.
std::string lengthPrefixed(const std::string &header)
{
    std::string bytes(8, '\0');
    const std::uint64_t n = header.size();
    for (int i = 0; i < 8; ++i) {
        // Shifting instead of copying the integer's memory keeps the byte order the same on any
        // machine.
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
    }
    return bytes + header;
}

// Copies the values as they lie in memory, which matches the file format on a little-endian
// machine.
template<class T> std::string rawBytes(const std::vector<T> &values)
{
    return std::string(reinterpret_cast<const char *>(values.data()), values.size() * sizeof(T));
}

void write(const fs::path &file, const std::string &bytes)
{
    // Lets callers name a nested path such as refs/main without making its folders first.
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // a reader opens it. An existing file is replaced, which the snapshot test uses to change
    // refs/main.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(SafeTensors, ReadsFloatHalfAndBfloatTensors)
{
    TempDir dir;
    const std::vector<float> f32 = {1.5f, -2.0f, 0.25f, 1e-3f, 7.0f, -0.0f};
    // 1.0, -2.5, 65504 (largest half), a subnormal (2^-24), infinity
    const std::vector<std::uint16_t> f16 = {0x3c00, 0xc100, 0x7bff, 0x0001, 0x7c00};
    const std::vector<std::uint16_t> bf16 = {0x3f80, 0xc020}; // 1.0, -2.5
    // Offsets count from the end of the header, not from the start of the file. Six floats take
    // bytes 0 to 24, five halves of two bytes run to 34 and two bfloats to 38; the data written
    // below must follow in this order.
    const std::string header = R"({"__metadata__":{"format":"pt"},)"
                               R"("w":{"dtype":"F32","shape":[2,3],"data_offsets":[0,24]},)"
                               R"("h":{"dtype":"F16","shape":[5],"data_offsets":[24,34]},)"
                               R"("b":{"dtype":"BF16","shape":[2],"data_offsets":[34,38]}})";
    write(dir.path() / "m.safetensors",
          lengthPrefixed(header) + rawBytes(f32) + rawBytes(f16) + rawBytes(bf16));

    const SafeTensorsFile file(dir.path() / "m.safetensors");
    // The "__metadata__" key is not a tensor and must not be counted.
    EXPECT_EQ(file.entries().size(), 3u);
    EXPECT_EQ(file.entry("w").shape, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(file.readFloats("w"), f32);
    const std::vector<float> halves = file.readFloats("h");
    ASSERT_EQ(halves.size(), 5u);
    EXPECT_EQ(halves[0], 1.0f);
    EXPECT_EQ(halves[1], -2.5f);
    EXPECT_EQ(halves[2], 65504.0f);
    // 0x0001 has no exponent bits set, so the usual leading one must not be added when it is
    // widened: the value is 1 times 2^-24.
    EXPECT_FLOAT_EQ(halves[3], std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isinf(halves[4]));
    // A bfloat is the upper half of a 32-bit float: 0x3f80 becomes 0x3f800000, which is 1.0.
    EXPECT_EQ(file.readFloats("b"), (std::vector<float>{1.0f, -2.5f}));
    EXPECT_THROW(file.readFloats("missing"), std::runtime_error);
}

struct MalformedCase
{
    const char *name;
    std::string bytes;
};

class SafeTensorsMalformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(SafeTensorsMalformed, IsRefusedOnOpening)
{
    TempDir dir;
    write(dir.path() / "bad.safetensors", GetParam().bytes);
    // The constructor itself must throw, so a file object that exists has already passed these
    // checks.
    EXPECT_THROW(SafeTensorsFile(dir.path() / "bad.safetensors"), std::runtime_error);
}

// Most rows break a single rule. Four floats need 16 bytes where 8 follow; three floats need 12
// where the offsets span 8. In shape_overflows, 2^32 times 2^32 wraps to 0 in 64 bits and would
// agree with the empty range [0,0], so the product has to be checked for overflow. The explicit
// length 8 in the two header cases keeps the zero bytes of the literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeTensorsMalformed,
    testing::Values(
        MalformedCase{"empty", ""}, MalformedCase{"short_length", "\x05\x00\x00"},
        MalformedCase{"header_longer_than_the_file",
                      std::string("\xff\x00\x00\x00\x00\x00\x00\x00", 8) + "{}"},
        MalformedCase{"header_length_huge",
                      std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8) + "{}"},
        MalformedCase{"not_json", lengthPrefixed("{not json")},
        MalformedCase{"json_array", lengthPrefixed("[1,2]")},
        MalformedCase{"data_outside_the_file",
                      lengthPrefixed(R"({"w":{"dtype":"F32","shape":[4],"data_offsets":[0,16]}})") +
                          std::string(8, '\0')},
        MalformedCase{"shape_and_length_differ",
                      lengthPrefixed(R"({"w":{"dtype":"F32","shape":[3],"data_offsets":[0,8]}})") +
                          std::string(8, '\0')},
        MalformedCase{"offsets_reversed",
                      lengthPrefixed(R"({"w":{"dtype":"F32","shape":[0],"data_offsets":[8,0]}})") +
                          std::string(8, '\0')},
        MalformedCase{"unknown_type",
                      lengthPrefixed(R"({"w":{"dtype":"I64","shape":[1],"data_offsets":[0,8]}})") +
                          std::string(8, '\0')},
        MalformedCase{"negative_dimension",
                      lengthPrefixed(R"({"w":{"dtype":"F32","shape":[-1],"data_offsets":[0,4]}})") +
                          std::string(4, '\0')},
        MalformedCase{
            "shape_overflows",
            lengthPrefixed(
                R"({"w":{"dtype":"F32","shape":[4294967296,4294967296],"data_offsets":[0,0]}})")},
        MalformedCase{"entry_without_offsets",
                      lengthPrefixed(R"({"w":{"dtype":"F32","shape":[1]}})") +
                          std::string(4, '\0')}),
    [](const testing::TestParamInfo<MalformedCase> &info) { return std::string(info.param.name); });

// The least that findModelFolder accepts as a model here: a configuration and a weights file with
// an empty header.
void makeModel(const fs::path &folder)
{
    write(folder / "config.json", "{}");
    write(folder / "model.safetensors", lengthPrefixed("{}"));
}

// Sets an environment variable for the length of a scope and then puts back what was there. It
// keeps the name as a pointer, so pass a literal or something else that outlives the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const std::string &value) : m_name(name)
    {
        if (const char *old = std::getenv(name)) {
            // Copied before setenv runs, since the pointer from getenv may no longer be valid
            // after it.
            m_old = old;
            m_had = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char *m_name;
    std::string m_old;
    // Tells a variable that was unset from one that was set to an empty text, so that the
    // destructor removes the first and restores the second.
    bool m_had = false;
};

TEST(ModelFolder, FindsTheMainSnapshotInTheHubsCache)
{
    TempDir dir;
    const fs::path model = dir.path() / "models--org--speech-model";
    makeModel(model / "snapshots" / "0123abcd");
    // The line break at the end must be trimmed before the text is used as the name of the
    // snapshot folder.
    write(model / "refs" / "main", "0123abcd\n");
    makeModel(model / "snapshots" / "ffff0000"); // another revision, not the main one

    EXPECT_EQ(findModelFolder("org/speech-model", dir.path()), model / "snapshots" / "0123abcd");
    {
        // The braces end the variable's life before the next block sets its own values.
        const ScopedEnvironment cache("HF_HUB_CACHE", dir.path().string());
        EXPECT_EQ(hubCacheFolder(), dir.path());
        EXPECT_EQ(findModelFolder("org/speech-model"), model / "snapshots" / "0123abcd");
        EXPECT_FALSE(findModelFolder("org/other-model"));
    }
    {
        // An empty HF_HUB_CACHE counts as not set, so the cache folder is taken from HF_HOME with
        // "hub" added.
        const ScopedEnvironment noCache("HF_HUB_CACHE", "");
        const ScopedEnvironment home("HF_HOME", (dir.path() / "home").string());
        EXPECT_EQ(hubCacheFolder(), dir.path() / "home" / "hub");
    }
    // A revision that is not a commit name, or a snapshot without weights.
    write(model / "refs" / "main", "../../../elsewhere");
    EXPECT_FALSE(findModelFolder("org/speech-model", dir.path()));
    write(model / "refs" / "main", "ffff0000");
    // The revision is now well formed and its folder still has config.json; the lack of weights
    // alone must rule it out.
    fs::remove(model / "snapshots" / "ffff0000" / "model.safetensors");
    EXPECT_FALSE(findModelFolder("org/speech-model", dir.path()));
}

TEST(ModelFolder, FindsAModelByNameInAFolderOfModels)
{
    TempDir dir;
    makeModel(dir.path() / "org" / "asr-model");
    makeModel(dir.path() / "scoring-model");
    EXPECT_EQ(findModelFolder("org/asr-model", dir.path()), dir.path() / "org" / "asr-model");
    // There is no folder "other", so the model is found by the last part of its name.
    EXPECT_EQ(findModelFolder("other/scoring-model", dir.path()), dir.path() / "scoring-model");
    EXPECT_FALSE(findModelFolder("org/missing", dir.path()));
    // The folder this path leads to does exist, so the empty result shows that a name with ".." is
    // refused and not merely missing.
    EXPECT_FALSE(findModelFolder("../scoring-model", dir.path() / "org"));
    EXPECT_FALSE(findModelFolder("", dir.path()));
}

TEST(WhisperTokenizer, DecodesByteLevelPiecesAndSkipsSpecialTokens)
{
    // "Ġ" is the space byte, "Ã©" the two bytes of "é" (U+00C3 U+00A9).
    const std::string vocab = R"({"Hello": 0, "Ġworld": 1, ",": 2, "Ġcaf": 3, "Ã©": 4,
                                  "<|endoftext|>": 5})";
    const std::string added = R"({"<|endoftext|>": 5, "<|startoftranscript|>": 6,
                                  "<|en|>": 7, "<|notimestamps|>": 8})";
    const WhisperTokenizer tokenizer(vocab, added);
    EXPECT_EQ(tokenizer.endOfText(), 5);
    EXPECT_EQ(tokenizer.special("<|en|>"), 7);
    EXPECT_EQ(tokenizer.special("<|fr|>"), -1);
    // Ids are decoded in the order given: "Hello", then the comma, then the piece with the leading
    // space.
    EXPECT_EQ(tokenizer.decode({0, 2, 1}), "Hello, world");
    // The pieces are turned back into raw bytes and joined, which gives the two UTF-8 bytes of
    // "é"; the space in front of "caf" is trimmed.
    EXPECT_EQ(tokenizer.decode({3, 4}), "caf\xc3\xa9");
    EXPECT_EQ(tokenizer.decode({6, 7, 8, 1, 5}), "world"); // specials left out, spaces trimmed
    // Ids outside the vocabulary, negative ones included, add nothing and do not throw.
    EXPECT_EQ(tokenizer.decode({42, -1}), "");
    EXPECT_THROW(WhisperTokenizer("[]", added), std::runtime_error);
    EXPECT_THROW(WhisperTokenizer(R"({"a": 0})", R"({})"), std::runtime_error); // no end of text
    // U+4E00 is not one of the characters that stand for a byte, so the vocabulary is refused when
    // the tokenizer is built, not later in decode.
    EXPECT_THROW(WhisperTokenizer(R"({"\u4e00": 0})", added), std::runtime_error);
}

} // namespace
