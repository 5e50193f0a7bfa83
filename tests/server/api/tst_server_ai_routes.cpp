// The AI paths with small test engines: request checks, reply shapes, the
// stored recordings, photos and scenes, and the failure replies while an
// engine is absent.
#include "AudioInput.h"
#include "Base64.h"
#include "DataBounds.h"
#include "EngineSetup.h"
#include "TestEngines.h"
#include "TestServer.h"

#include "Database.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

// This learner comes with the seed data, so the tests can use the account without signing in
// first.
const std::string kUser = TestServer::kSeedLearner;

// A sample takes two bytes, so 1600 samples make 3200 bytes. At 16000 samples a second, the rate
// the length limit below is reckoned with, that is a tenth of a second.
std::string pcmBase64(std::size_t samples)
{
    return base64::encode(std::vector<std::uint8_t>(samples * 2, 1));
}

// Just enough of a JPEG to pass the server's format check. It holds no picture, so it suits the
// test engines but not a real photo reader.
std::string jpegBase64()
{
    return base64::encode(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I',
                                                    'F', 0, 0xFF, 0xD9});
}

// GoogleTest builds a new fixture for each test, so recorded calls and stored data do not carry
// over. The calls member has to stay above the server: the factory uses it while the server is
// being built, and it must outlive the server on the way down.
struct AiFixture : ::testing::Test
{
    std::shared_ptr<EngineCalls> calls = std::make_shared<EngineCalls>();
    TestServer server{[this](const EngineContext &) { return makeTestEngines(calls); }};
};

// One request per AI path, each as the app sends it.
struct AiPath
{
    const char *path;
    json body;
    std::vector<const char *> successKeys;
};

std::vector<AiPath> aiPaths()
{
    // The order matters, because a test below picks entries by their index. Speech and translation
    // are sent with an empty userId, as those two have to work before sign-in.
    return {
        {"/logic/contentGen/qxtts/realtime",
         {{"userId", ""}, {"speakerId", "1"}, {"data", "Hello"}, {"speed", 1.0}, {"voiceId", "v1"}},
         {"mp3Data", "voiceId", "sampleRate", "visemeList"}},
        {"/logic/api/qxasr",
         {{"userId", kUser},
          {"audioData", pcmBase64(1600)},
          {"language", "English"},
          {"voiceId", "v2"}},
         {"text", "voiceId"}},
        {"/logic/api/qxScore",
         {{"userId", kUser}, {"text", "Hello"}, {"audioData", pcmBase64(1600)}, {"voiceId", "v3"}},
         {"evalResult", "voiceId"}},
        {"/logic/content/createSceneByImage",
         {{"userId", kUser},
          {"imageData", {jpegBase64()}},
          {"type", "WORD"},
          {"imageId", "qxword"}},
         {"imageId", "imagesURLs", "contentItems", "type"}},
        {"/gpu/api/qxqa",
         {{"userId", kUser}, {"prompt", "Hi"}, {"system", ""}, {"questionId", "q1"}},
         {"text", "questionId"}},
        {"/logic/contentGen/qxmt/realtime",
         {{"userId", ""},
          {"source", "English"},
          {"target", "Chinese"},
          {"text", "Hello"},
          {"resourceId", "Hello"}},
         {"text", "resourceId"}},
        {"/logic/api/getFirstQAPair",
         {{"userId", kUser}, {"requestId", kUser + "#1767000000"}, {"userLevel", "A1"}},
         {"firstPair"}},
        {"/logic/content/createSceneByText",
         {{"userId", kUser}, {"level", "A1"}, {"text", "fruit"}},
         {"scId"}},
        {"/logic/content/getImageTransInfo",
         {{"userId", kUser}, {"imageId", "ImageId_xxxxxx"}, {"imageData", jpegBase64()}},
         {"tboxList"}},
    };
}

} // namespace

TEST(AiRoutes, WithoutEnginesEveryPathFailsClearlyWithItsSuccessKeys)
{
    // With no factory given, TestServer supplies one that returns empty Engines, so each path
    // finds its engine absent.
    TestServer server;
    for (const AiPath &path : aiPaths()) {
        const json reply = server.post(path.path, path.body);
        EXPECT_EQ(reply["retCode"], 5) << path.path;
        ASSERT_TRUE(reply.contains("ErrorMsg")) << path.path;
        // Only a part of the message is looked for, so it may say more about which service is
        // absent.
        EXPECT_NE(reply["ErrorMsg"].get<std::string>().find("服务暂不可用"), std::string::npos)
            << path.path;
        // A failure reply still has to carry every key of a successful one, so the app finds the
        // fields it reads either way.
        for (const char *key : path.successKeys) {
            EXPECT_TRUE(reply.contains(key)) << path.path << " lacks " << key;
        }
    }
}

// The real engines, with one whose start throws: that one is left out (its
// path answers retCode 5), the others serve.
TEST(AiRoutes, AnEngineWhoseStartThrowsIsLeftOutAndTheOthersServe)
{
    // The numbers are positions in aiPaths(): 0 is speech, 3 the photo scene, 4 the answer to a
    // question and 5 the translation. Moving an entry there means changing them here.
    const std::map<std::string, std::size_t> pathOf = {
        {"tts", 0}, {"photoReader", 3}, {"dialog", 4}, {"translator", 5}};
    const std::vector<AiPath> paths = aiPaths();
    for (const char *failing : {"tts", "translator", "dialog", "photoReader"}) {
        SCOPED_TRACE(failing);
        // One server is started per failing engine. The name is captured by value, so the factory
        // does not depend on the loop variable.
        TestServer server([failing](const EngineContext &context) {
            // The context comes in as const, so the changed setting goes into a copy.
            EngineContext quick = context;
            quick.settings["speech.warmup"] = "0";
            std::vector<EngineStart> starts = engineStarts(quick);
            for (EngineStart &start : starts) {
                // Converting to a string compares the text of the names and not their addresses.
                // Only the matching entry has its start replaced; the others keep their real one.
                if (std::string(start.name) == failing) {
                    start.start = [](Engines &) {
                        throw std::runtime_error("its data cannot be read");
                    };
                }
            }
            return startEngines(starts);
        });
        for (const auto &[engine, index] : pathOf) {
            if (engine == "photoReader" && engine != failing) {
                continue; // a real photo is the photo tests' matter
            }
            const json reply = server.post(paths[index].path, paths[index].body);
            // With "tts" failing, path 0 has to answer 5 and paths 4 and 5 have to answer 0; path
            // 3 is asked only in the round where "photoReader" fails.
            EXPECT_EQ(reply["retCode"], engine == failing ? 5 : 0)
                << paths[index].path << ": " << reply.dump().substr(0, 200);
        }
    }
}

// Sends the same requests as the test without engines, so the two together prove that success and
// failure replies have the same keys.
TEST_F(AiFixture, EveryPathAnswersWithItsKeys)
{
    for (const AiPath &path : aiPaths()) {
        const json reply = server.post(path.path, path.body);
        EXPECT_EQ(reply["retCode"], 0) << path.path << ": " << reply.dump();
        for (const char *key : path.successKeys) {
            EXPECT_TRUE(reply.contains(key)) << path.path << " lacks " << key;
        }
    }
}

TEST_F(AiFixture, SpeechEchoesIdsAndFollowsTheLearnersSpeed)
{
    // The body is kept in a variable because the same request is sent three times; only the stored
    // speed and the userId change in between.
    json body{{"userId", kUser},
              {"speakerId", "2"},
              {"data", "Good morning"},
              {"speed", 1.0},
              {"voiceId", "5d41402abc4b2a76b9719d911017c592"}};
    const json tts = server.post("/logic/contentGen/qxtts/realtime", body);
    EXPECT_EQ(tts["voiceId"], body["voiceId"]);
    EXPECT_EQ(tts["sampleRate"], 22050);
    EXPECT_EQ(tts["visemeList"], json::parse(R"([["0", 50], ["1 21", 100]])"));
    const auto mp3 = base64::decode(tts["mp3Data"].get<std::string>());
    ASSERT_TRUE(mp3);
    // The test engine's sound is "ID3" followed by the text it was given, so this shows that the
    // text reached the engine unchanged and came back whole through Base64.
    EXPECT_EQ(std::string(mp3->begin(), mp3->end()), "ID3Good morning");
    EXPECT_DOUBLE_EQ(calls->lastSpeed, 1.0);

    // From here on the stored speed is the slow one. The request still asks for 1.0, yet the
    // engine is given 0.8.
    server.post("/logic/user/submitSettingInfo",
                {{"userId", kUser}, {"level", "A1"}, {"speed", "慢速"}});
    server.post("/logic/contentGen/qxtts/realtime", body);
    EXPECT_DOUBLE_EQ(calls->lastSpeed, 0.8);
    // An empty userId names no learner, so there is no stored speed to apply.
    body["userId"] = "";
    server.post("/logic/contentGen/qxtts/realtime", body);
    EXPECT_DOUBLE_EQ(calls->lastSpeed, 1.0) << "before sign-in the speed is as asked";

    const json score = server.post("/logic/api/qxScore", {{"userId", kUser},
                                                          {"text", "Hello"},
                                                          {"audioData", pcmBase64(8000)},
                                                          {"voiceId", "s#0#1"}});
    EXPECT_EQ(score["voiceId"], "s#0#1");
    // The total of the test scorer depends on the length of the recording: 8000 samples give 50
    // here, and 4800 give 30 in the free talk test.
    EXPECT_EQ(score["evalResult"], (json{{"total", 50},
                                         {"pron", 50},
                                         {"flu", 40},
                                         {"text", "Hello"},
                                         {"displayText", "[color=#00ac73]Hello[/color]"}}));
    // The text "fail" makes the test scorer give up. That is retCode 6, apart from the 5 of an
    // engine that is absent, and the recording must not be stored.
    const json failed = server.post(
        "/logic/api/qxScore",
        {{"userId", kUser}, {"text", "fail"}, {"audioData", pcmBase64(100)}, {"voiceId", "s#1#1"}});
    EXPECT_EQ(failed["retCode"], 6);
    EXPECT_EQ(failed["ErrorMsg"], "语音评测失败");
    EXPECT_EQ(server.post("/logic/content/getAudioData",
                          {{"userId", kUser}, {"voiceId", "s#1#1"}})["retCode"],
              2)
        << "a failed scoring keeps nothing";
}

TEST_F(AiFixture, PhotosAreParsedPerPhotoAndServedBack)
{
    // Two photos go in one request, to show that each gets its own list and its own URL, in the
    // order sent.
    const json reply = server.post("/logic/content/createSceneByImage",
                                   {{"userId", kUser},
                                    {"imageData", {jpegBase64(), jpegBase64()}},
                                    {"type", "DIALOG"},
                                    {"imageId", "word##1"}});
    ASSERT_EQ(reply["retCode"], 0) << reply.dump();
    EXPECT_EQ(reply["imageId"], "word##1");
    EXPECT_EQ(reply["type"], "DIALOG");
    // Three levels deep: one list per photo, in it one entry per line of the dialogue, and each
    // entry a role and its text.
    EXPECT_EQ(reply["contentItems"],
              json::parse(
                  R"([[["A", "Hello"], ["B", "Hi there"]], [["A", "Hello"], ["B", "Hi there"]]])"));
    ASSERT_EQ(reply["imagesURLs"].size(), 2u);
    for (const json &url : reply["imagesURLs"]) {
        const auto photo = server.get(url);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->status, 200);
        EXPECT_EQ(photo->get_header_value("Content-Type"), "image/jpeg");
        // The served bytes are encoded again and compared with the upload, so the photo has to
        // come back byte for byte.
        EXPECT_EQ(base64::encode(reinterpret_cast<const std::uint8_t *>(photo->body.data()),
                                 photo->body.size()),
                  jpegBase64());
    }
    const json words =
        server.post("/logic/content/createSceneByImage", {{"userId", kUser},
                                                          {"imageData", {jpegBase64()}},
                                                          {"type", "WORD"},
                                                          {"imageId", "qxword"}});
    // For WORD a photo's list holds plain words, not pairs of role and text.
    EXPECT_EQ(words["contentItems"], json::parse(R"([["apple", "banana"]])"));

    // Photos in which nothing is recognised: no items at all, so the app
    // warns; one photo with text keeps every photo's list.
    const std::string blank = base64::encode(
        std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0});
    const auto parsedItems = [&](const json &images) {
        return server.post(
            "/logic/content/createSceneByImage",
            {{"userId", kUser}, {"imageData", images}, {"type", "WORD"}, {"imageId", "word##1"}});
    };
    const json nothing = parsedItems({blank, blank});
    ASSERT_EQ(nothing["retCode"], 0) << nothing.dump();
    // Two blank photos give [] and not [[], []].
    EXPECT_EQ(nothing["contentItems"], json::array());
    // The blank photo comes first on purpose: its empty list has to keep its place, or the words
    // would move to the wrong photo.
    EXPECT_EQ(parsedItems({blank, jpegBase64()})["contentItems"],
              json::parse(R"([[], ["apple", "banana"]])"));

    // The scene made from them shows the photo, whatever host asks.
    const json added =
        server.post("/logic/content/addScene",
                    {{"userId", kUser},
                     {"type", "DIALOG"},
                     {"imageURLs", reply["imagesURLs"]},
                     {"contentItems", {{{"role", "A"}, {"en", "Hello"}, {"cn", nullptr}}}}});
    ASSERT_EQ(added["retCode"], 0);
    // With start 0 and count 1 the reply holds just the first own scene, which has to be the one
    // added a moment ago.
    const json own = server.post("/logic/content/getRecommendScene",
                                 {{"userId", kUser}, {"type", "user"}, {"start", 0}, {"count", 1}});
    EXPECT_EQ(own["SceneInfoItems"][0]["imageURLs"], reply["imagesURLs"]);

    struct Case
    {
        json images;
        const char *errorMsg;
    };
    // Each case breaks one rule: no photo, too many, text that is no Base64, a format other than
    // JPEG or PNG, no content, and an element that is no string. Where a single element cannot be
    // used as sent, the message can name it by index, as in imageData[0].
    const Case cases[] = {
        {json::array(), "参数 imageData 不能为空"},
        {{jpegBase64(), jpegBase64(), jpegBase64(), jpegBase64()}, "参数 imageData 元素过多"},
        {{"not base64!"}, "参数 imageData[0] 不是有效的 Base64"},
        {{base64::encode(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'})},
         "图片格式无效：需要 JPEG 或 PNG"},
        {{""}, "图片为空"},
        {{42}, "参数 imageData[0] 类型错误"},
    };
    for (const Case &c : cases) {
        const json bad = server.post(
            "/logic/content/createSceneByImage",
            {{"userId", kUser}, {"imageData", c.images}, {"type", "WORD"}, {"imageId", "qxword"}});
        EXPECT_EQ(bad["retCode"], 1) << c.images.dump().substr(0, 80);
        EXPECT_EQ(bad["ErrorMsg"], c.errorMsg);
        // A refused request still carries contentItems, just with nothing in it.
        EXPECT_TRUE(bad["contentItems"].empty());
    }
}

TEST_F(AiFixture, PhotoTranslationGivesBoxesWithChinese)
{
    const json reply = server.post(
        "/logic/content/getImageTransInfo",
        {{"userId", kUser}, {"imageId", "ImageId_xxxxxx"}, {"imageData", jpegBase64()}});
    // The text comes from the photo reader, and the mark in front of the Chinese is the one the
    // test translator adds. Both engines therefore have to be called one after the other for this
    // reply.
    EXPECT_EQ(reply["tboxList"], (json{{{"bbox_2d", {10, 20, 110, 40}},
                                        {"text_content", "Hello world"},
                                        {"CN", "译:Hello world"}}}));
}

TEST_F(AiFixture, TranslationAndAnswersEchoTheirIds)
{
    const json mt = server.post("/logic/contentGen/qxmt/realtime", {{"userId", ""},
                                                                    {"source", "English"},
                                                                    {"target", "Chinese"},
                                                                    {"text", "Good night"},
                                                                    {"resourceId", "3"}});
    // The whole reply is compared, so an extra or a lost field fails the test as well.
    EXPECT_EQ(mt, (json{{"retCode", 0}, {"text", "译:Good night"}, {"resourceId", "3"}}));
    const json empty = server.post("/logic/contentGen/qxmt/realtime", {{"userId", ""},
                                                                       {"source", "English"},
                                                                       {"target", "Chinese"},
                                                                       {"text", "  "},
                                                                       {"resourceId", "4"}});
    // Text made of spaces gives an empty translation, without the mark that the test translator
    // puts before a translated text.
    EXPECT_EQ(empty["text"], "");
    const json reverse = server.post("/logic/contentGen/qxmt/realtime", {{"userId", ""},
                                                                         {"source", "Chinese"},
                                                                         {"target", "English"},
                                                                         {"text", "你好"},
                                                                         {"resourceId", "5"}});
    // The path takes English to Chinese; the reverse direction is refused as a bad request
    // although the engines are there.
    EXPECT_EQ(reverse["retCode"], 1);
    const json qa = server.post(
        "/gpu/api/qxqa",
        {{"userId", kUser}, {"prompt", "Why?"}, {"system", "Be kind"}, {"questionId", "q#7"}});
    EXPECT_EQ(qa, (json{{"retCode", 0}, {"text", "answer to: Why?"}, {"questionId", "q#7"}}));
}

TEST_F(AiFixture, ASceneByTopicBecomesAnOwnDialogSceneWithThePictureOfItsSource)
{
    // The topic is two spaces, and it is accepted. It is used untrimmed: the expected sentence has
    // three spaces before the question mark, one from the sentence and two from the topic.
    const json created = server.post("/logic/content/createSceneByText",
                                     {{"userId", kUser}, {"level", "A1"}, {"text", "  "}});
    ASSERT_EQ(created["retCode"], 0);
    const json info = server.post("/logic/content/getSceneInfo",
                                  {{"userId", kUser}, {"scId", created["scId"]}})["sceneInfo"];
    EXPECT_EQ(info["type"], "DIALOG");
    EXPECT_EQ(info["contentItems"][0],
              (json{{"role", "Teacher"}, {"en", "Do you like   ?"}, {"cn", "你喜欢吗？"}}));
    const json own = server.post("/logic/content/getRecommendScene",
                                 {{"userId", kUser}, {"type", "user"}, {"start", 0}, {"count", 1}});
    // The new scene has to be the first of the learner's own scenes, since only one is asked for.
    EXPECT_EQ(own["SceneInfoItems"][0]["scId"], created["scId"]);
    const std::string picture = own["SceneInfoItems"][0]["imageURLs"][0];
    // The URL begins with a host and a port that change from run to run, so only the path of the
    // picture is looked for.
    EXPECT_NE(picture.find("/pictures/scenes/hotel-check-in"), std::string::npos) << picture;
    // A level that does not exist gives 2, as it does for the practice settings, and not the 1 of
    // a malformed request.
    EXPECT_EQ(server.post("/logic/content/createSceneByText",
                          {{"userId", kUser}, {"level", "Z9"}, {"text", "x"}})["retCode"],
              2);
}

TEST_F(AiFixture, FreeTalkGoesOnTurnByTurnAndKeepsTheAnswers)
{
    // A conversation is named by the user id, a hash sign and a number; the voice ids of its
    // answers begin with this name.
    const std::string conversation = kUser + "#1767000000";
    const json first =
        server.post("/logic/api/getFirstQAPair",
                    {{"userId", kUser}, {"requestId", conversation}, {"userLevel", "A1"}});
    EXPECT_EQ(first["firstPair"],
              json::parse(R"([["Teacher", "What fruit do you like?"], ["Me", "I like apples."]])"));

    // The voice id is all that ties the answer to its conversation, as the request has no separate
    // field for it. After the conversation's name come the index of the pair, another number and
    // the letter R.
    const std::string voiceId = conversation + "#0#1767000005#R";
    // The braces make an array with one line in it, not a plain string; the path expects a list.
    const json history{"Teacher:What fruit do you like?"};
    const json next = server.post("/logic/api/getNextQAPair", {{"userId", kUser},
                                                               {"voiceId", voiceId},
                                                               {"userLevel", "A1"},
                                                               {"audioData", pcmBase64(4800)},
                                                               {"history", history}});
    ASSERT_EQ(next["retCode"], 0) << next.dump();
    // The test engine builds its question from the words it was told the learner said, so "Why i
    // like apples?" shows that the recognised text went into the dialogue.
    EXPECT_EQ(
        next["nextQA"],
        json::parse(R"([["Teacher", "Why i like apples?"], ["Me", "Because they are sweet."]])"));
    EXPECT_EQ(next["evalResult"]["text"], "i like apples");
    // 4800 samples give a total of 30 from the test scorer, so the answer's own recording was
    // scored.
    EXPECT_EQ(next["evalResult"]["total"], 30);
    EXPECT_EQ(calls->lastScoredReference, "i like apples") << "scored against what was said";
    // The engine sees the history from the request with the answer just recognised added at the
    // end, under the role "Me". The request itself does not contain that line.
    EXPECT_EQ(calls->lastHistory,
              (std::vector<std::string>{"Teacher:What fruit do you like?", "Me:i like apples"}));
    EXPECT_EQ(server.post("/logic/content/getAudioData",
                          {{"userId", kUser}, {"voiceId", voiceId}})["retCode"],
              0);

    struct Case
    {
        std::string voiceId;
        int retCode;
    };
    // The first id is well formed but names a conversation that was never started, which gives 2.
    // The others have no usable conversation name in front of the index, which makes them bad
    // requests.
    const Case cases[] = {{kUser + "#1#0#1#R", 2}, {"0#1#R", 1}, {"#0#1#R", 1}, {"R", 1}};
    for (const Case &c : cases) {
        const json reply = server.post("/logic/api/getNextQAPair", {{"userId", kUser},
                                                                    {"voiceId", c.voiceId},
                                                                    {"userLevel", "A1"},
                                                                    {"audioData", pcmBase64(10)},
                                                                    {"history", json::array()}});
        EXPECT_EQ(reply["retCode"], c.retCode) << c.voiceId;
        // A refused answer has no next pair, but both result keys are still in the reply.
        EXPECT_TRUE(reply["nextQA"].empty());
        EXPECT_TRUE(reply.contains("evalResult"));
    }
}

TEST_F(AiFixture, RecordingsAreCheckedBeforeTheEngineHearsThem)
{
    struct Case
    {
        std::string audio;
        const char *errorMsg;
    };
    // The three bytes decode well but cannot be split into two-byte samples, so they get a message
    // of their own, apart from the one for broken Base64. The last case is one second over the
    // limit, at 16000 samples a second.
    const Case cases[] = {
        {"", "录音为空"},
        {base64::encode(std::vector<std::uint8_t>(3, 0)), "录音数据无效：字节数必须为偶数"},
        {"@@@@", "参数 audioData 不是有效的 Base64"},
        // Just past the longest recording, still within the path's body limit.
        {pcmBase64(16000 * (Recording::kMaxSeconds + 1)), "录音过长"},
    };
    for (const Case &c : cases) {
        const json reply = server.post(
            "/logic/api/qxScore",
            {{"userId", kUser}, {"text", "Hi"}, {"audioData", c.audio}, {"voiceId", "x#0#1"}});
        EXPECT_EQ(reply["retCode"], 1);
        EXPECT_EQ(reply["ErrorMsg"], c.errorMsg);
        // The score object is present even in a refusal, with its total at zero.
        EXPECT_EQ(reply["evalResult"]["total"], 0);
    }
}

// A long conversation keeps only its newest exchanges and answers in its
// stored state, goes on as before past the bound, and keeps every answer's
// recording within the learner's bound of loose recordings.
TEST_F(AiFixture, AConversationKeepsItsNewestExchanges)
{
    const std::string conversation = kUser + "#1767000001";
    ASSERT_EQ(server.post(
                  "/logic/api/getFirstQAPair",
                  {{"userId", kUser}, {"requestId", conversation}, {"userLevel", "A1"}})["retCode"],
              0);
    // Only the index of the pair differs between the answers; the conversation and the trailing
    // number stay the same.
    const auto voiceOf = [&](int pair) {
        return conversation + "#" + std::to_string(pair) + "#1767000005#R";
    };
    // Five more answers than the state may hold, so the pairs 0 to 4 have to fall out of it.
    const int answers = data_bounds::kConversationExchanges + 5;
    json lastPair;
    for (int pair = 0; pair < answers; ++pair) {
        // Each answer gets a second of its own, so the recordings differ in age.
        server.advanceClock(1);
        const json reply =
            server.post("/logic/api/getNextQAPair",
                        {{"userId", kUser},
                         {"voiceId", voiceOf(pair)},
                         {"userLevel", "A1"},
                         {"audioData", pcmBase64(4800)},
                         {"history", json::array({"Teacher:What fruit do you like?"})}});
        ASSERT_EQ(reply["retCode"], 0) << pair << ": " << reply.dump();
        lastPair = reply["nextQA"];
    }
    // No reply shows how much of a conversation is kept, so the state is read straight from the
    // table. The lambda returns a value, which rules out the ASSERT macros inside it, since they
    // return nothing.
    const auto stored = [&] {
        return server.database().read([&](koutou::SqlConnection &db) {
            koutou::Prepared query(db, "SELECT state FROM conversations WHERE conv_id = ?");
            query->bind(1, conversation);
            EXPECT_TRUE(query->executeStep());
            return json::parse(query->getColumn(0).getString());
        });
    };
    const json state = stored();
    // The index counts all answers ever given and not just those still stored; otherwise the
    // numbering would stop at the bound.
    EXPECT_EQ(state["pairIndex"], answers);
    ASSERT_EQ(state["exchanges"].size(), std::size_t(data_bounds::kConversationExchanges));
    ASSERT_EQ(state["answers"].size(), std::size_t(data_bounds::kConversationExchanges));
    // The newest exchange stands last, and it is the pair the last reply gave to the learner.
    EXPECT_EQ(state["exchanges"].back(), lastPair);
    // The oldest answer left is number 5: with a bound of N there are N + 5 answers, and N + 5 - N
    // is 5.
    EXPECT_EQ(state["answers"].front()["voiceId"],
              voiceOf(answers - data_bounds::kConversationExchanges));
    EXPECT_EQ(state["answers"].back()["voiceId"], voiceOf(answers - 1));
    // Pair 0 has left the state, but its recording can still be fetched: dropping an exchange does
    // not delete its sound.
    for (const int pair : {0, answers - 1}) {
        EXPECT_EQ(server.post("/logic/content/getAudioData",
                              {{"userId", kUser}, {"voiceId", voiceOf(pair)}})["retCode"],
                  0)
            << pair;
    }
}

// Filling every kind of stored data past its bound drops only the oldest of
// what the learner cannot reach any more: recordings a report names and
// photos an own scene shows stay, however old.
TEST_F(AiFixture, StoredDataStaysBoundedAndKeepsWhatTheLearnerCanReach)
{
    const auto hasRecording = [&](const std::string &voiceId) {
        return server.post("/logic/content/getAudioData",
                           {{"userId", kUser}, {"voiceId", voiceId}})["retCode"] == 0;
    };
    const auto score = [&](const std::string &voiceId) {
        // Moving the clock before every scoring gives each recording its own age, so it is clear
        // which ones are the oldest.
        server.advanceClock(1);
        const json reply = server.post("/logic/api/qxScore", {{"userId", kUser},
                                                              {"text", "Hello"},
                                                              {"audioData", pcmBase64(1600)},
                                                              {"voiceId", voiceId}});
        // A failed ASSERT in here leaves the lambda and not the test, so the calls after it still
        // run.
        ASSERT_EQ(reply["retCode"], 0) << reply.dump();
    };
    // Recordings: two named by a report, then more loose ones than are kept.
    score("hotel-check-in#0#1");
    score("hotel-check-in#1#1");
    json sentences = json::array();
    for (const char *voiceId : {"hotel-check-in#0#1", "hotel-check-in#1#1"}) {
        sentences.push_back({{"voiceId", voiceId}, {"en", "Hi"}, {"score", 80}, {"cn", ""}});
    }
    const json report{
        {"scId", "hotel-check-in"},
        {"scType", "DIALOG"},
        {"reportInfo",
         {{"totalScore", 80}, {"fluScore", 80}, {"pronScore", 80}, {"sentInfo", sentences}}}};
    // The report has to be stored before the loose recordings come in. Its two recordings are the
    // oldest of all and would be the first to go if nothing named them by then.
    ASSERT_EQ(server.post("/logic/content/addPracticeReport",
                          {{"userId", kUser}, {"reportInfo", report}})["retCode"],
              0);
    // Ten more than are kept, so loose#0 to loose#9 have to go and loose#10 is the oldest one
    // left.
    const int loose = data_bounds::kLooseRecordings + 10;
    for (int i = 0; i < loose; ++i) {
        score("loose#" + std::to_string(i));
    }
    EXPECT_TRUE(hasRecording("hotel-check-in#0#1"));
    EXPECT_TRUE(hasRecording("hotel-check-in#1#1"));
    EXPECT_FALSE(hasRecording("loose#0"));
    EXPECT_FALSE(hasRecording("loose#9"));
    // This also shows that the two recordings in the report do not count towards the bound; if
    // they did, loose#10 and loose#11 would be gone too.
    EXPECT_TRUE(hasRecording("loose#10"));
    EXPECT_TRUE(hasRecording("loose#" + std::to_string(loose - 1)));

    // Photos: one shown by an own scene, then more loose ones than are kept.
    const auto upload = [&] {
        server.advanceClock(1);
        const json reply = server.post(
            "/logic/content/createSceneByImage",
            {{"userId", kUser}, {"imageData", {jpegBase64()}}, {"type", "WORD"}, {"imageId", "p"}});
        EXPECT_EQ(reply["retCode"], 0) << reply.dump();
        return reply["imagesURLs"][0].get<std::string>();
    };
    const auto served = [&](const std::string &url) {
        // The result is empty when no answer came at all, so it is tested before its status is
        // read.
        const auto result = server.get(url);
        return result && result->status == 200;
    };
    // This photo is the oldest, and the scene that shows it is added before the others are
    // uploaded. Without the scene it would be dropped first.
    const std::string shown = upload();
    ASSERT_EQ(server.post("/logic/content/addScene",
                          {{"userId", kUser},
                           {"type", "WORD"},
                           {"imageURLs", {shown}},
                           {"contentItems",
                            {{{"role", ""}, {"en", "apple"}, {"cn", nullptr}}}}})["retCode"],
              0);
    std::vector<std::string> photos;
    // Three more than are kept: photos 0 to 2 go, and photo 3 is the oldest that stays. The one
    // shown by the scene is not counted.
    for (int i = 0; i < data_bounds::kLoosePhotos + 3; ++i) {
        photos.push_back(upload());
    }
    EXPECT_TRUE(served(shown));
    EXPECT_FALSE(served(photos[0]));
    EXPECT_FALSE(served(photos[2]));
    EXPECT_TRUE(served(photos[3]));
    EXPECT_TRUE(served(photos.back()));

    // Level tests: the newest are kept, the first one goes.
    std::vector<json> tests;
    // One test more than the bound is enough to push out exactly the first.
    for (int i = 0; i < data_bounds::kLevelTests + 1; ++i) {
        server.advanceClock(1);
        tests.push_back(server.post("/logic/course/getFirstTestItem", {{"userId", kUser}}));
        ASSERT_EQ(tests.back()["retCode"], 0);
    }
    // Answers the first item of a test with the testId and seq that the test itself came with, so
    // a refusal can only be due to the test being gone.
    const auto answer = [&](const json &test) {
        return server.post(
            "/logic/course/getNextTestItem",
            {{"userId", kUser},
             {"testId", test["testId"]},
             {"testItemInfo", {{"seq", test["testItem"]["seq"]}, {"result", 50}}}})["retCode"];
    };
    // The exact code does not matter here; any refusal shows that the test can no longer be
    // continued.
    EXPECT_NE(answer(tests.front()), 0);
    EXPECT_EQ(answer(tests.back()), 0);

    // Conversations: one idle for a day goes, a recent one stays.
    const auto start = [&](const std::string &id) {
        return server.post("/logic/api/getFirstQAPair",
                           {{"userId", kUser}, {"requestId", id}, {"userLevel", "A1"}})["retCode"];
    };
    // Gives the first answer, pair 0, to a conversation; retCode is 0 only if the conversation is
    // still stored.
    const auto reply = [&](const std::string &id) {
        return server.post(
            "/logic/api/getNextQAPair",
            {{"userId", kUser},
             {"voiceId", id + "#0#1767000005#R"},
             {"userLevel", "A1"},
             {"audioData", pcmBase64(4800)},
             {"history", json::array({"Teacher:What fruit do you like?"})}})["retCode"];
    };
    const std::string old = kUser + "#1767000001";
    const std::string recent = kUser + "#1767000002";
    const std::string newest = kUser + "#1767000003";
    ASSERT_EQ(start(old), 0);
    // Takes the old conversation a minute past the idle limit before the next one starts.
    server.advanceClock(data_bounds::kConversationIdleSeconds + 60);
    ASSERT_EQ(start(recent), 0);
    // At this point the recent conversation has been idle for one hour and the old one for more
    // than a day. Starting a third one must not remove the recent one along with the old.
    server.advanceClock(3600);
    ASSERT_EQ(start(newest), 0);
    EXPECT_NE(reply(old), 0);
    EXPECT_EQ(reply(recent), 0);
}
