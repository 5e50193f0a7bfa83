// The server's pure rules outside its services: Base64, the body parse of
// the large-body paths and the command line.
#include "ApiError.h"
#include "Base64.h"
#include "PostgresDialect.h"
#include "ReplyCache.h"
#include "RequestBody.h"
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

// A large-body path keeps only the keys it reads; what it does not read is
// skipped, however it is shaped, and nesting inside a kept key is refused.
TEST(RequestBody, KeepsOnlyTheKeysALargeBodyPathReads)
{
    struct Case
    {
        const char *text;
        const char *kept; // the object kept, "" when refused
    };
    const Case cases[] = {
        {R"({"userId":"1","audioData":"AAAA","junk":[{},{"a":[[]]}],"x":1})",
         R"({"audioData":"AAAA","userId":"1"})"},
        {R"({"imageData":["AA","BB"],"other":{"deep":{}}})", R"({"imageData":["AA","BB"]})"},
        {R"({"junk":{}})", "{}"},
        {R"({"imageData":["AA",{}]})", ""},
        {R"({"imageData":[["AA"]]})", ""},
        {R"({"userId":{"a":1}})", R"({"userId":{"a":1}})"},
        {R"({"userId":"1",)", ""},
        {R"(["userId"])", ""},
    };
    const std::vector<std::string> keys = {"userId", "audioData", "imageData"};
    for (const Case &c : cases) {
        if (*c.kept == '\0') {
            EXPECT_THROW(RequestBody::parse(c.text, keys), ApiError) << c.text;
        } else {
            EXPECT_EQ(RequestBody::parse(c.text, keys).raw().dump(), c.kept) << c.text;
        }
    }
}

// A body of more values than any path needs is refused rather than built,
// whether the path keeps every key or only some.
TEST(RequestBody, RefusesMoreValuesThanAnyPathNeeds)
{
    const auto body = [](std::size_t values) {
        std::string list;
        for (std::size_t i = 0; i < values; ++i) {
            list += i == 0 ? "0" : ",0";
        }
        return R"({"userId":"1","history":[)" + list + "]}";
    };
    const std::vector<std::string> keys = {"userId", "history"};
    // The object itself, "userId" and the array are values too.
    const std::size_t fits = RequestBody::kMaxValues - 3;
    EXPECT_NO_THROW(RequestBody::parse(body(fits)));
    EXPECT_NO_THROW(RequestBody::parse(body(fits), keys));
    EXPECT_THROW(RequestBody::parse(body(fits + 1)), ApiError);
    EXPECT_THROW(RequestBody::parse(body(fits + 1), keys), ApiError);
    // Values of a key that is not kept are not built and do not count.
    EXPECT_NO_THROW(RequestBody::parse(
        R"({"userId":"1","junk":)" + body(3 * RequestBody::kMaxValues) + "}", keys));
}

// A small path's body builds its top-level keys and the members of a
// top-level object or array, nothing deeper, and no more values than such a
// path needs; past the bound reading stops at once.
TEST(RequestBody, ASmallBodyBuildsOnlyWhatItsPathReads)
{
    struct Case
    {
        const char *text;
        const char *kept; // the object kept, "" when refused
    };
    const Case cases[] = {
        {R"({"userId":"1","testItemInfo":{"seq":2,"result":80},"x":[1,"a"]})",
         R"({"testItemInfo":{"result":80,"seq":2},"userId":"1","x":[1,"a"]})"},
        {R"({"userId":"1","junk":[{},{"a":[[]]},3],"deep":{"a":{"b":{"c":1}},"d":4}})",
         R"({"deep":{"d":4},"junk":[3],"userId":"1"})"},
        {R"({"userId":{"a":1}})", R"({"userId":{"a":1}})"},
        {R"({"userId":"1",)", ""},
        {R"(["userId"])", ""},
    };
    for (const Case &c : cases) {
        if (*c.kept == '\0') {
            EXPECT_THROW(RequestBody::parseSmall(c.text), ApiError) << c.text;
        } else {
            EXPECT_EQ(RequestBody::parseSmall(c.text).raw().dump(), c.kept) << c.text;
        }
    }

    const auto numbers = [](std::size_t count) {
        std::string list;
        for (std::size_t i = 0; i < count; ++i) {
            list += i == 0 ? "0" : ",0";
        }
        return R"({"userId":"1","list":[)" + list + "]}";
    };
    const auto message = [](const std::string &text) {
        try {
            RequestBody::parseSmall(text);
        } catch (const ApiError &refused) {
            return std::string(refused.what());
        }
        return std::string();
    };
    // The object, "userId" and the array are values too.
    const std::size_t fits = RequestBody::kMaxSmallValues - 3;
    EXPECT_NO_THROW(RequestBody::parseSmall(numbers(fits)));
    EXPECT_EQ(message(numbers(fits + 1)), "请求内容的值过多");
    // Nested deeper, values are not built and do not count: 60 KiB of empty
    // objects in an array cost nothing.
    std::string padding = "[{}";
    while (padding.size() < 60000) {
        padding += ",{}";
    }
    EXPECT_EQ(RequestBody::parseSmall(R"({"userId":"1","padding":)" + padding + "]}").raw().dump(),
              R"({"padding":[],"userId":"1"})");
    // Reading stops at the bound: what follows it is never looked at.
    std::string cut = numbers(fits + 1);
    cut.resize(cut.size() - 2);
    EXPECT_EQ(message(cut + "}}}"), "请求内容的值过多");
    EXPECT_EQ(message(numbers(fits) + "}"), "请求内容不是有效的 JSON");

    // The same holds for the larger bound of the other paths.
    std::string large = R"({"userId":"1","list":[0)";
    for (std::size_t i = 1; i < RequestBody::kMaxValues; ++i) {
        large += ",0";
    }
    try {
        RequestBody::parse(large + ",}}");
        ADD_FAILURE() << "a body of too many values was built";
    } catch (const ApiError &refused) {
        EXPECT_STREQ(refused.what(), "请求内容的值过多");
    }
}

// Kept replies stay within their byte bound however many keys come (a
// client may send a new Host each time), and a reply still asked for
// outlives the ones nobody reads again.
TEST(ReplyCache, StaysWithinItsBoundAndKeepsWhatIsRead)
{
    const std::size_t bound = 256 * 1024;
    ReplyCache cache(bound);
    const auto reply = std::make_shared<const std::string>(2800, 'r');
    cache.insert("often", reply);
    for (int i = 0; i < 2000; ++i) {
        const std::string key = "host-" + std::to_string(i);
        cache.insert(key, reply);
        ASSERT_EQ(cache.find(key), reply);
        ASSERT_EQ(cache.find("often"), reply) << "after " << i << " other keys";
        ASSERT_LE(cache.bytes(), bound);
    }
    EXPECT_EQ(cache.find("host-0"), nullptr);
    EXPECT_EQ(cache.find("never"), nullptr);
}

TEST(ServerOptions, ParsesTheCommandLine)
{
    const auto parsed =
        parseServerOptions({"koutou-server", "--port", "9000", "--bind", "0.0.0.0", "--data", "d",
                            "--seed", "s", "--public-url", "http://192.168.1.5:9000/", "--threads",
                            "8", "--log-level", "debug", "--engine", "LLM.url=http://x/v1?a=b",
                            "--store", "postgresql://koutou@db.example/koutou"});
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
    EXPECT_EQ(options.store, "postgresql://koutou@db.example/koutou");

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
                                               {"koutou-server", "--store", "mysql://x/y"},
                                               {"koutou-server", "--store", "/var/koutou.db"},
                                               {"koutou-server", "--bogus", "1"},
                                               {"koutou-server", "stray"}}) {
        const auto result = parseServerOptions(bad);
        EXPECT_FALSE(result.options) << bad.back();
        EXPECT_FALSE(result.error.empty());
    }
}

// The store classes' SQL as PostgreSQL gets it.
TEST(PostgresDialect, TranslatesWhatSQLiteSaysOtherwise)
{
    using koutou::postgres_dialect::translate;
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT a FROM t WHERE b = ? AND c = ?", "SELECT a FROM t WHERE b = $1 AND c = $2"},
        {"DELETE FROM t WHERE u = ?1 AND v IN (SELECT v FROM t WHERE u = ?1 LIMIT -1 OFFSET ?2)",
         "DELETE FROM t WHERE u = $1 AND v IN (SELECT v FROM t WHERE u = $1 LIMIT ALL OFFSET $2)"},
        {"SELECT '?' || x FROM t WHERE y = ?", "SELECT '?' || x FROM t WHERE y = $1"},
        {"INSERT OR IGNORE INTO favorites (user_id, sc_id) VALUES (?, ?)",
         "INSERT INTO favorites (user_id, sc_id) VALUES ($1, $2) ON CONFLICT DO NOTHING"},
        {"INSERT OR REPLACE INTO seed_state (key, value) VALUES (?, ?)",
         "INSERT INTO seed_state (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET "
         "value = EXCLUDED.value"},
        {"INSERT OR REPLACE INTO recordings (user_id, voice_id, pcm, created_at) VALUES (?, ?, ?, "
         "?)",
         "INSERT INTO recordings (user_id, voice_id, pcm, created_at) VALUES ($1, $2, $3, $4) ON "
         "CONFLICT (user_id, voice_id) DO UPDATE SET pcm = EXCLUDED.pcm, created_at = "
         "EXCLUDED.created_at, rowid = DEFAULT"},
        {"SELECT 1 FROM scenes s, json_each(s.pictures) picture WHERE picture.value = ?",
         "SELECT 1 FROM scenes s, jsonb_array_elements_text((s.pictures)::jsonb) AS picture(value) "
         "WHERE picture.value = $1"},
        {"SELECT state FROM t WHERE id = ? /*FOR UPDATE*/",
         "SELECT state FROM t WHERE id = $1 FOR UPDATE"},
    };
    for (const auto &[sqlite, postgres] : cases) {
        EXPECT_EQ(translate(sqlite), postgres);
    }
    EXPECT_THROW(translate("INSERT OR REPLACE INTO unknown_table (a) VALUES (?)"),
                 std::logic_error);
}
