// The server's pure rules outside its services: Base64 and the command line.
#include "Base64.h"
#include "ServerOptions.h"

#include <gtest/gtest.h>

using namespace koutou;

TEST(Base64, RoundTripsEveryLengthModuloThree)
{
    for (std::size_t size = 0; size < 7; ++size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(250 - 37 * i);
        }
        const auto decoded = base64::decode(base64::encode(bytes));
        ASSERT_TRUE(decoded) << size;
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RefusesWhatIsNotStandardBase64)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},       {"TWFu", true},
        {"TWE=", true},   {"TWE", true}, // padding may be left out
        {"TQ==", true},   {"TWFu\n", false},
        {"TW Fu", false}, {"TWF-", false}, // URL alphabet
        {"T===", false},  {"TWFu=", false},
        {"=TWF", false},  {"TR==", false}, // non-zero spare bits
        {"TWFuT", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(base64::decode(c.text).has_value(), c.valid) << '"' << c.text << '"';
    }
}

TEST(ServerOptions, ParsesTheCommandLine)
{
    const auto parsed =
        parseServerOptions({"koutou-server", "--port", "9000", "--bind", "0.0.0.0", "--data", "d",
                            "--seed", "s", "--public-url", "http://192.168.1.5:9000/", "--threads",
                            "8", "--log-level", "debug", "--engine", "LLM.url=http://x/v1?a=b"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const ServerOptions &options = *parsed.options;
    EXPECT_EQ(options.port, 9000);
    EXPECT_EQ(options.bindAddress, "0.0.0.0");
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_EQ(options.seedDir, "s");
    EXPECT_EQ(options.publicUrl, "http://192.168.1.5:9000/");
    EXPECT_EQ(options.threads, 8);
    EXPECT_EQ(options.logLevel, "debug");
    EXPECT_EQ(options.engineSettings.at("llm.url"), "http://x/v1?a=b");

    const auto defaults = parseServerOptions({"koutou-server"});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->port, 8765);
    EXPECT_EQ(defaults.options->bindAddress, "127.0.0.1");
    EXPECT_FALSE(defaults.options->dataDir.empty());
    EXPECT_FALSE(defaults.options->seedDir.empty());
    EXPECT_TRUE(parseServerOptions({"koutou-server", "--help"}).options->help);

    for (const std::vector<std::string> &bad :
         std::vector<std::vector<std::string>>{{"koutou-server", "--port", "70000"},
                                               {"koutou-server", "--port", "-1"},
                                               {"koutou-server", "--port"},
                                               {"koutou-server", "--threads", "0"},
                                               {"koutou-server", "--public-url", "ftp://x"},
                                               {"koutou-server", "--engine", "novalue"},
                                               {"koutou-server", "--bogus", "1"},
                                               {"koutou-server", "stray"}}) {
        const auto result = parseServerOptions(bad);
        EXPECT_FALSE(result.options) << bad.back();
        EXPECT_FALSE(result.error.empty());
    }
}
