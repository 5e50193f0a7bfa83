/*
 * Tests a dialog engine that asks a chat endpoint over HTTP and answers from a scripted engine
 * when the reply cannot be used. Most engine tests go through a fixture that joins the engine to a
 * fake endpoint: the test sets the reply first, then calls the engine, then looks at the result,
 * the request that arrived and the warnings. The warnings tell a model answer from a fallback,
 * since both are successes to the caller. The rules for a scene are tested on the reply parser
 * directly, and the settings tests read options and files without a network.
 */
#include "FakeChatEndpoint.h"
#include "LlmDialogEngine.h"
#include "LlmReplies.h"
#include "LlmSettings.h"
#include "ScriptedDialogEngine.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

using koutou::LlmDialogEngine;
using koutou::LlmSettings;
using koutou::testing::FakeChatEndpoint;
using nlohmann::json;

namespace {

// Kept in one place because it is both expected in the request header and searched for in the
// warnings.
constexpr const char *secretKey = "sk-test-0123456789";

// One scene is enough: the topic "coffee" matches it, and its title shows in the tests below that
// an answer came from here and not from the model. Each call builds a new copy for the engine that
// receives it.
koutou::DialogMaterial smallMaterial()
{
    koutou::DialogMaterial material;
    material.levels = {"PreA", "A1", "A2"};
    material.scenes.push_back({"cafe",
                               "咖啡店",
                               "点咖啡",
                               "A1",
                               1,
                               {"coffee"},
                               {{"Barista", "What can I get you?", "想喝点什么？"},
                                {"Customer", "A latte, please.", "请来一杯拿铁。"},
                                {"Barista", "Hot or iced?", "热的还是冰的？"},
                                {"Customer", "Hot, please.", "热的，谢谢。"},
                                {"Barista", "Anything else?", "还要别的吗？"},
                                {"Customer", "No, thank you.", "不用了，谢谢。"}},
                               {}});
    return material;
}

// The order of the members matters. The engine is declared after the endpoint and the warnings, so
// it is destroyed before them and cannot report into a list that is gone.
struct Fixture
{
    FakeChatEndpoint endpoint;
    std::vector<std::string> warnings;
    std::unique_ptr<LlmDialogEngine> engine;
    // A twin of the fallback inside the engine, built on the same material, so a test can ask it
    // what the fallback should have said.
    koutou::ScriptedDialogEngine scripted{smallMaterial()};

    // The default leaves plenty of time for a reply from the fake endpoint; a test that waits for
    // the timeout passes a short one.
    explicit Fixture(int timeoutMs = 3000)
    {
        LlmSettings settings;
        settings.url = endpoint.url();
        settings.model = "tutor-1";
        settings.key = secretKey;
        settings.timeoutMs = timeoutMs;
        // The callback keeps a pointer to this fixture, so the fixture must stay where it was
        // built.
        engine = std::make_unique<LlmDialogEngine>(
            settings, std::make_unique<koutou::ScriptedDialogEngine>(smallMaterial()),
            [this](const std::string &w) { warnings.push_back(w); });
    }
    // Looks for the whole key in each warning; a part of it would not be found.
    bool keyLogged() const
    {
        for (const std::string &w : warnings) {
            if (w.find(secretKey) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST(LlmDialog, UsesTheModelsAnswerWhenItFits)
{
    Fixture f;
    f.endpoint.reply(
        R"({"teacher": "Hi! What did you do today?", "suggestion": "I went to school."})");
    const auto first = f.engine->firstExchange("13800138000#1", "A1");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.value.teacher.second, "Hi! What did you do today?");
    EXPECT_EQ(first.value.learner.second, "I went to school.");
    // The key travels in the header as a bearer token, so its absence from the warnings is not due
    // to its never being used.
    EXPECT_EQ(f.endpoint.authorization(), std::string("Bearer ") + secretKey);
    const json request = f.endpoint.lastRequest();
    EXPECT_EQ(request["model"], "tutor-1");
    EXPECT_EQ(request["response_format"]["type"], "json_object");
    // The first message carries the instructions, and the learner's level has to be named in them.
    EXPECT_NE(request["messages"][0]["content"].get<std::string>().find("A1"), std::string::npos);

    // The history goes to the model as the conversation so far.
    f.endpoint.reply(
        "```json\n{\"teacher\": \"Which school?\", \"suggestion\": \"No. 2 Middle School.\"}\n```");
    // This reply is wrapped in a Markdown code fence, which models often add. It must be taken off
    // before the JSON is read, or a good answer would be thrown away.
    const auto next = f.engine->nextExchange(
        "13800138000#1", {"Teacher:Hi! What did you do today?", "Student:I went to school."},
        "I went to school.", 88, "A1");
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.value.teacher.second, "Which school?");
    const json messages = f.endpoint.lastRequest()["messages"];
    ASSERT_EQ(messages.size(), 4u);
    // Teacher lines become assistant messages and student lines user messages, and the speaker's
    // name before the colon is removed. Message 0 holds the instructions, so the history starts at
    // 1.
    EXPECT_EQ(messages[1]["role"], "assistant");
    EXPECT_EQ(messages[2]["role"], "user");
    EXPECT_EQ(messages[2]["content"], "I went to school.");

    // The scene arrives as text: the object is dumped to a string and sent as the content of the
    // model's message. Six lines with alternating speakers meet the rules tested further down.
    f.endpoint.reply(json{
        {"title", "在面包店"},
        {"text", "在面包店买面包。"},
        {"lines",
         json::array({{{"role", "Baker"}, {"en", "Good morning!"}, {"cn", "早上好！"}},
                      {{"role", "Ann"},
                       {"en", "Morning! Some bread, please."},
                       {"cn", "早！请给我一些面包。"}},
                      {{"role", "Baker"}, {"en", "White or brown?"}, {"cn", "白面包还是全麦？"}},
                      {{"role", "Ann"}, {"en", "Brown, please."}, {"cn", "全麦的，谢谢。"}},
                      {{"role", "Baker"}, {"en", "Here you are."}, {"cn", "给你。"}},
                      {{"role", "Ann"}, {"en", "Thank you!"}, {"cn", "谢谢！"}}})}}
                         .dump());
    const auto scene = f.engine->sceneFromTopic("A1", "bakery");
    ASSERT_TRUE(scene.ok);
    EXPECT_EQ(scene.value.title, "在面包店");
    EXPECT_EQ(scene.value.lines.size(), 6u);

    // An answer to a question is plain text and not JSON, and just the space around it is removed.
    f.endpoint.reply("  Practice a little every day.  ");
    EXPECT_EQ(f.engine->answer("How can I speak better?", "").value,
              "Practice a little every day.");
    // None of the four calls may have fallen back, since a fallback leaves a warning.
    EXPECT_TRUE(f.warnings.empty());
}

// A row goes wrong either in what the model wrote, with a status of 200, or in the HTTP answer
// around it. Rows that give a raw body leave the content empty.
struct BadReply
{
    const char *name;
    std::string content;
    int status;
    std::string rawBody;
};

// gtest uses this to print the parameter when a test fails, so the row's name appears instead of
// its raw bytes.
std::ostream &operator<<(std::ostream &os, const BadReply &c)
{
    return os << c.name;
}

class RefusedReplies : public ::testing::TestWithParam<BadReply>
{
};

TEST_P(RefusedReplies, FallBackToTheScriptedEngineAndLog)
{
    Fixture f;
    const BadReply &c = GetParam();
    // Set once for both engine calls below, so a row must be unusable as a first exchange and as a
    // scene. The row with the Chinese teacher line does this by having a title but no lines.
    f.endpoint.reply(c.content, c.status, c.rawBody);

    const auto first = f.engine->firstExchange("13800138000#1", "A1");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.value.teacher.second,
              f.scripted.firstExchange("13800138000#1", "A1").value.teacher.second);

    const auto scene = f.engine->sceneFromTopic("A1", "coffee");
    ASSERT_TRUE(scene.ok);
    EXPECT_EQ(scene.value.title, "咖啡店");

    // One warning for each refused call, so a failure is neither hidden nor reported twice.
    EXPECT_EQ(f.warnings.size(), 2u);
    EXPECT_FALSE(f.keyLogged());
}

// The names go to gtest as they are, so they may hold letters, digits and underscores but no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedReplies,
    ::testing::Values(BadReply{"not_json", "Sure! Here is your dialog.", 200, ""},
                      BadReply{"missing_keys", R"({"line": "Hello"})", 200, ""},
                      BadReply{"chinese_teacher_line",
                               R"({"teacher": "你好", "suggestion": "Hi", "title": "x"})", 200, ""},
                      BadReply{"server_error", "", 500, ""},
                      BadReply{"unauthorised", "", 401, R"({"error": "bad key"})"},
                      BadReply{"body_not_json", "", 200, "<html>gateway</html>"},
                      BadReply{"no_choices", "", 200, R"({"choices": []})"}),
    [](const ::testing::TestParamInfo<BadReply> &info) { return std::string(info.param.name); });

TEST(LlmDialog, ScenesThatBreakTheRulesAreRefused)
{
    // Builds n numbered lines. With alternate set the speakers go A B A B A B; without it six
    // lines go A A B B B B, which still has two speakers but no turns.
    auto lines = [](int n, bool alternate) {
        json list = json::array();
        for (int i = 0; i < n; ++i) {
            const bool teacher = alternate ? i % 2 == 0 : i < 2;
            list.push_back({{"role", teacher ? "A" : "B"},
                            {"en", "Line " + std::to_string(i) + "."},
                            {"cn", "第几句。"}});
        }
        return list;
    };
    // The accepted scene comes first, and the refused ones each change one thing in it, so the
    // change is what causes the refusal: four lines instead of six, speakers out of turn, or an
    // English title.
    EXPECT_TRUE(koutou::LlmReplies::scene(
                    json{{"title", "标题"}, {"text", "说明。"}, {"lines", lines(6, true)}}.dump())
                    .ok);
    EXPECT_FALSE(koutou::LlmReplies::scene(
                     json{{"title", "标题"}, {"text", "说明。"}, {"lines", lines(4, true)}}.dump())
                     .ok);
    EXPECT_FALSE(koutou::LlmReplies::scene(
                     json{{"title", "标题"}, {"text", "说明。"}, {"lines", lines(6, false)}}.dump())
                     .ok);
    EXPECT_FALSE(koutou::LlmReplies::scene(
                     json{{"title", "Title"}, {"text", "说明。"}, {"lines", lines(6, true)}}.dump())
                     .ok);
    json noChinese = lines(6, true);
    // A single line without Chinese is enough to refuse the whole scene, even in the middle.
    noChinese[3]["cn"] = "missing";
    EXPECT_FALSE(koutou::LlmReplies::scene(
                     json{{"title", "标题"}, {"text", "说明。"}, {"lines", noChinese}}.dump())
                     .ok);
}

TEST(LlmDialog, SlowOrAbsentEndpointFallsBack)
{
    {
        // The short limit of 300 milliseconds keeps the test quick, as it has to wait for the
        // timeout to pass.
        Fixture f(300);
        f.endpoint.hold(); // the model never answers in time
        const auto first = f.engine->firstExchange("13800138000#1", "A1");
        ASSERT_TRUE(first.ok);
        EXPECT_FALSE(first.value.teacher.second.empty());
        EXPECT_EQ(f.warnings.size(), 1u);
        // Let go before the fixture ends, so that the endpoint is not shut down with a request
        // still held.
        f.endpoint.release();
    }
    // Holds the whole address, not just the port. It is read while the endpoint is alive and used
    // after the endpoint is gone, so the connection itself fails, unlike the timeout above.
    std::string port;
    {
        FakeChatEndpoint closed;
        port = closed.url();
    } // nothing listens there any more
    LlmSettings settings;
    settings.url = port;
    settings.model = "m";
    std::vector<std::string> warnings;
    LlmDialogEngine engine(settings,
                           std::make_unique<koutou::ScriptedDialogEngine>(smallMaterial()),
                           [&](const std::string &w) { warnings.push_back(w); });
    EXPECT_TRUE(engine.sceneFromTopic("A1", "coffee").ok);
    EXPECT_EQ(warnings.size(), 1u);
}

// Two flags are needed because no settings at all is a valid state: the model is then not
// configured, but there is no error either.
struct SettingsCase
{
    const char *name;
    std::map<std::string, std::string> settings;
    bool configured;
    bool error;
};

std::ostream &operator<<(std::ostream &os, const SettingsCase &c)
{
    return os << c.name;
}

class Settings : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(Settings, FromTheEngineSettings)
{
    std::string error;
    const LlmSettings settings = LlmSettings::fromEngineSettings(GetParam().settings, error);
    EXPECT_EQ(settings.configured(), GetParam().configured);
    EXPECT_EQ(!error.empty(), GetParam().error) << error;
}

// One bad setting leaves the model unconfigured as a whole, even when the address and the name are
// good, as with the timeout "soon". An address without a model name is an error and not the same
// as no settings.
INSTANTIATE_TEST_SUITE_P(
    Table, Settings,
    ::testing::Values(
        SettingsCase{"none", {}, false, false},
        SettingsCase{"url_and_model",
                     {{"llm.url", "http://127.0.0.1:11434/v1"}, {"llm.model", "m"}},
                     true,
                     false},
        SettingsCase{"no_model", {{"llm.url", "http://127.0.0.1:1/v1"}}, false, true},
        SettingsCase{"not_http", {{"llm.url", "ftp://host/v1"}, {"llm.model", "m"}}, false, true},
        SettingsCase{"credentials_in_url",
                     {{"llm.url", "http://me:pw@host/v1"}, {"llm.model", "m"}},
                     false,
                     true},
        SettingsCase{
            "missing_key_file",
            {{"llm.url", "http://h/v1"}, {"llm.model", "m"}, {"llm.key_file", "/nonexistent/key"}},
            false,
            true},
        SettingsCase{"bad_timeout",
                     {{"llm.url", "http://h/v1"}, {"llm.model", "m"}, {"llm.timeout_ms", "soon"}},
                     false,
                     true}),
    [](const ::testing::TestParamInfo<SettingsCase> &info) {
        return std::string(info.param.name);
    });

TEST(LlmSettingsFiles, ConfigAndKeyFiles)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("koutou-llm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before the settings are read. The spaces and the line break around the key must not become
    // part of it.
    std::ofstream(dir / "key") << "  sk-from-file\n";
    std::ofstream(dir / "llm.conf")
        << "# the tutor model\nurl = https://llm.example/v1/chat/completions\n"
           "model = tutor-2\nkey_file = "
        << (dir / "key").string() << "\ntimeout_ms = 5000\n";
    std::string error;
    // Inside the file the names have no "llm." prefix, and a line starting with # is a comment.
    LlmSettings settings =
        LlmSettings::fromEngineSettings({{"llm.config", (dir / "llm.conf").string()}}, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(settings.model, "tutor-2");
    EXPECT_EQ(settings.key, "sk-from-file");
    EXPECT_EQ(settings.timeoutMs, 5000);
    // The description is meant for people to read, so not even the start of the key may show in
    // it.
    EXPECT_EQ(settings.describe().find("sk-"), std::string::npos);
    koutou::EndpointUrl endpoint;
    ASSERT_TRUE(koutou::EndpointUrl::parse(settings.url, endpoint));
    // The address is split for the HTTP client into server and path. The path is kept in full, and
    // no port is added when the address names none.
    EXPECT_EQ(endpoint.schemeHostPort, "https://llm.example");
    EXPECT_EQ(endpoint.path, "/v1/chat/completions");

    // A setting given directly wins over the file.
    settings = LlmSettings::fromEngineSettings(
        {{"llm.config", (dir / "llm.conf").string()}, {"llm.model", "other"}}, error);
    // The file still says tutor-2, so this value can only come from the direct setting.
    EXPECT_EQ(settings.model, "other");
    std::filesystem::remove_all(dir);
}

} // namespace
