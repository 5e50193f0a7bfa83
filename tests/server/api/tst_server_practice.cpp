// Practice reports, the practice history and the learner's recordings.
#include "Base64.h"
#include "SeedData.h"
#include "TestEngines.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

// Stores practice reports through the server's endpoints and reads them back: whole reports,
// history pages, the state of a course task, and the audio of a scored sentence. The builder makes
// a report with two sentences, the submit helper posts it, and the history gives the reportId that
// opens the stored report again. A learner has to exist before anything is stored, so the tests
// sign one in first or use the seeded learner.
json record(const std::string &scId, json scType, int total)
{
    // The braces decide the JSON type: a list made only of pairs that start with a string becomes
    // an object, while sentInfo, whose two elements are objects themselves, becomes an array.
    return json{
        {"scId", scId},
        {"scType", scType},
        {"reportInfo",
         {{"totalScore", total},
          {"fluScore", 70},
          {"pronScore", 76},
          {"sentInfo",
           {{{"voiceId", scId + "#0#1767000000"},
             {"en", "[color=#00ac73]Hello[/color]"},
             {"score", 86},
             {"cn", ""}},
            {{"voiceId", scId + "#1#1767000000"}, {"en", "Hi"}, {"score", 60}, {"cn", "嗨"}}}}}}};
}

// Returns the whole reply and leaves retCode to the caller, so the same helper serves accepted and
// refused reports.
json submit(TestServer &server, const std::string &user, const json &practice)
{
    return server.post("/logic/content/addPracticeReport",
                       {{"userId", user}, {"reportInfo", practice}});
}

// The start counts entries from the newest one, and count is the page size.
json history(TestServer &server, const std::string &user, int start, int count)
{
    return server.post("/logic/content/getPracticeHistory",
                       {{"userId", user}, {"start", start}, {"count", count}});
}

} // namespace

TEST(Practice, AReportIsStoredAsSubmittedAndHeadsTheHistory)
{
    TestServer server;
    const std::string user = "13811112222";
    ASSERT_EQ(server.signIn(user)["retCode"], 0);
    const json practice = record("hotel-check-in", "DIALOG", 73);
    ASSERT_EQ(submit(server, user, practice)["retCode"], 0);

    const json items = history(server, user, 0, 10)["SceneInfoItems"];
    // The learner has just signed in for the first time, so the single entry must be the report
    // submitted above.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["scId"], "hotel-check-in");
    EXPECT_EQ(items[0]["times"], 1);
    const std::string reportId = items[0]["reportId"];
    ASSERT_FALSE(reportId.empty());

    const json stored = server.post("/logic/content/getPracticeInfoById",
                                    {{"userId", user}, {"reportId", reportId}});
    // The whole reply is compared, so an added key, a lost empty cn or a changed score would all
    // fail here.
    EXPECT_EQ(stored, (json{{"retCode", 0}, {"ReportInfo", practice}}));
    // A card without a report id sends the scene id: its latest practice.
    const json second = record("hotel-check-in", "DIALOG", 90);
    // The total of 90 tells this report from the first one with 73. If it had not been stored, the
    // lookup by scene id below would return the older report.
    submit(server, user, second);
    EXPECT_EQ(server.post("/logic/content/getPracticeInfoById",
                          {{"userId", user}, {"reportId", "hotel-check-in"}})["ReportInfo"],
              second);
    // Reports are private.
    const json foreign =
        server.post("/logic/content/getPracticeInfoById",
                    {{"userId", TestServer::kSeedLearner}, {"reportId", reportId}});
    // The seeded learner is a known user and the report exists, so the refusal comes from
    // ownership alone. The ReportInfo key stays in the refusal too.
    EXPECT_EQ(foreign["retCode"], 2);
    EXPECT_TRUE(foreign.contains("ReportInfo"));
}

// A sentence's words (the tips of its evaluation) are kept with the report,
// with their own keys only; a report without them is stored as before, and a
// malformed list refuses the report as any other malformed key does.
TEST(Practice, AReportKeepsTheWordsOfItsSentences)
{
    TestServer server;
    const std::string user = "13811113333";
    ASSERT_EQ(server.signIn(user)["retCode"], 0);
    json practice = record("hotel-check-in", "DIALOG", 73);
    // Only "think" has sounds. The exact comparison further down therefore also shows that the key
    // is optional and is not added to the other two words.
    const json words = json::array(
        {{{"word", "I"}, {"score", 92}, {"issue", ""}, {"tip", ""}},
         {{"word", "think"},
          {"score", 31},
          {"issue", "th"},
          {"tip", "舌尖轻放在上下齿之间，送气"},
          {"sounds",
           json::array({{{"letters", "th"}, {"score", 20}}, {{"letters", "ink"}, {"score", 90}}})}},
         {{"word", "so"}, {"score", 88}, {"issue", ""}, {"tip", ""}}});
    json sent = practice;
    sent["reportInfo"]["sentInfo"][0]["words"] = words;
    sent["reportInfo"]["sentInfo"][0]["words"][1]["extra"] = "not kept";
    // A fractional score is rounded, not cut off: 87.6 is expected back as 88, where truncation
    // would give 87.
    sent["reportInfo"]["sentInfo"][0]["words"][2]["score"] = 87.6;
    ASSERT_EQ(submit(server, user, sent)["retCode"], 0);

    // Built from the report without words and the clean word list, not from what was sent, so the
    // "extra" key is absent and must have been dropped on the way in.
    json expected = practice;
    expected["reportInfo"]["sentInfo"][0]["words"] = words;
    expected["reportInfo"]["sentInfo"][0]["words"][2]["score"] = 88;
    const std::string reportId = history(server, user, 0, 1)["SceneInfoItems"][0]["reportId"];
    EXPECT_EQ(server.post("/logic/content/getPracticeInfoById",
                          {{"userId", user}, {"reportId", reportId}})["ReportInfo"],
              expected);
    EXPECT_FALSE(expected["reportInfo"]["sentInfo"][1].contains("words"));

    // Each call copies the report accepted above and changes one key of its second word, so a
    // refusal can only come from that key.
    const auto refused = [&](const char *key, const json &value) {
        json bad = sent;
        bad["reportInfo"]["sentInfo"][0]["words"][1][key] = value;
        return submit(server, user, bad)["retCode"] != 0;
    };
    // The number 101 has the right type and is refused for its size, as is the 120 inside sounds
    // below; the string "31" is refused for its type.
    EXPECT_TRUE(refused("score", 101));
    EXPECT_TRUE(refused("score", "31"));
    EXPECT_TRUE(refused("word", json::array()));
    // A string is the right type here, so the 33 characters are refused for their length.
    EXPECT_TRUE(refused("issue", std::string(33, 'x')));
    EXPECT_TRUE(refused("tip", nullptr));
    EXPECT_TRUE(refused("sounds", "th"));
    EXPECT_TRUE(refused("sounds", json::array({{{"letters", "th"}, {"score", 120}}})));
    json notAList = sent;
    notAList["reportInfo"]["sentInfo"][0]["words"] = "think";
    EXPECT_NE(submit(server, user, notAList)["retCode"], 0);
    // None of the eight refused submissions left an entry; only the accepted report is listed.
    EXPECT_EQ(history(server, user, 0, 10)["SceneInfoItems"].size(), 1u);
}

TEST(Practice, HistoryPagesEndExactly)
{
    TestServer server;
    const std::string user = "13822223333";
    ASSERT_EQ(server.signIn(user)["retCode"], 0);
    for (int i = 0; i < 25; ++i) {
        // The total score doubles as a serial number from 0 to 24, so the order can be read back
        // from the stored reports.
        ASSERT_EQ(submit(server, user, record("fruit-words", "WORD", i))["retCode"], 0);
    }
    std::vector<int> totals;
    for (const int start : {0, 10, 20}) {
        const json items = history(server, user, start, 10)["SceneInfoItems"];
        // With 25 reports the pages hold 10, 10 and 5 entries; the last is short, not padded or
        // refused.
        EXPECT_EQ(items.size(), start == 20 ? 5u : 10u) << start;
        for (const json &item : items) {
            const json stored = server.post("/logic/content/getPracticeInfoById",
                                            {{"userId", user}, {"reportId", item["reportId"]}});
            totals.push_back(stored["ReportInfo"]["reportInfo"]["totalScore"]);
        }
    }
    ASSERT_EQ(totals.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        // The first entry must be report 24 and the last report 0. An entry repeated or skipped at
        // a page border would shift the numbers. The clock is not advanced between the
        // submissions, so the order may not depend on clearly different times.
        EXPECT_EQ(totals[i], 24 - i) << "newest first";
    }
    // A start equal to the number of reports lies just past the last one.
    EXPECT_TRUE(history(server, user, 25, 10)["SceneInfoItems"].empty());
}

TEST(Practice, ACoursePracticeFinishesItsTaskAndTakesTheTaskType)
{
    TestServer server;
    const std::string user = "13833334444";
    ASSERT_EQ(server.signIn(user)["retCode"], 0);
    const SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    const std::string level = seed.courses.front().level;
    const std::string unit = seed.courses.front().units.front().id;
    // A course task has no scene id of its own: the id joins the level, the unit, the task name
    // and the learner with underscores.
    const std::string scId = "QXCourse_" + level + "_" + unit + "_sentence_" + user;

    // The type is sent as null, so the "SENTENCE" expected below can only come from the "sentence"
    // part of the id.
    ASSERT_EQ(submit(server, user, record(scId, nullptr, 80))["retCode"], 0);
    const json content = server.post("/logic/course/getCourseContent",
                                     {{"userId", user}, {"rankId", level}, {"unitId", unit}});
    // One stored report moves its own task to state 2 and leaves the other three at 0.
    EXPECT_EQ(content["content"]["states"],
              (json{{"words", 0}, {"sentence", 2}, {"dialogA", 0}, {"dialogB", 0}}));

    const json entry = history(server, user, 0, 1)["SceneInfoItems"][0];
    EXPECT_EQ(entry["scId"], scId);
    EXPECT_EQ(entry["type"], "SENTENCE");
    EXPECT_EQ(entry["title"], seed.courses.front().units.front().title + " · 句子");
    const json stored = server.post("/logic/content/getPracticeInfoById",
                                    {{"userId", user}, {"reportId", entry["reportId"]}});
    EXPECT_EQ(stored["ReportInfo"]["scType"], "SENTENCE");

    // The level is a real one, so the unknown unit alone causes the refusal.
    EXPECT_EQ(
        submit(server, user,
               record("QXCourse_" + level + "_No Such Unit_words_" + user, "WORD", 1))["retCode"],
        2);
    EXPECT_EQ(submit(server, user, record("no-such-scene", "WORD", 1))["retCode"], 2);
}

TEST(Practice, ScoredRecordingsPlayAgainByTheirVoiceId)
{
    auto calls = std::make_shared<EngineCalls>();
    // The lambda holds its own share of the call record, which therefore lives as long as the
    // server can still create engines.
    TestServer server([calls](const EngineContext &) { return makeTestEngines(calls); });
    const std::string user = TestServer::kSeedLearner;
    std::vector<std::uint8_t> pcm(3200);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // The cast keeps the value modulo 256, so byte 37 is 259 - 256 = 3. Neighbouring bytes
        // differ, and a shifted or shortened recording would not compare equal.
        pcm[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::string voiceId = "hotel-check-in#1#1767000000";
    const json scored = server.post("/logic/api/qxScore", {{"userId", user},
                                                           {"text", "Hello"},
                                                           {"audioData", base64::encode(pcm)},
                                                           {"voiceId", voiceId}});
    ASSERT_EQ(scored["retCode"], 0) << scored.dump();

    const json audio =
        server.post("/logic/content/getAudioData", {{"userId", user}, {"voiceId", voiceId}});
    EXPECT_EQ(audio["voiceId"], voiceId);
    EXPECT_EQ(base64::decode(audio["audioData"].get<std::string>()), pcm);

    const json missing = server.post("/logic/content/getAudioData",
                                     {{"userId", user}, {"voiceId", "hotel-check-in#9#1"}});
    // An unknown recording still returns both of its keys, as empty strings.
    EXPECT_EQ(
        missing,
        (json{{"retCode", 2}, {"errorMsg", "录音不存在"}, {"voiceId", ""}, {"audioData", ""}}));
    const json otherUser = server.post("/logic/content/getAudioData",
                                       {{"userId", "13999999999"}, {"voiceId", voiceId}});
    // The voice id exists, but the learner does not, and the message names the learner as the
    // problem.
    EXPECT_EQ(otherUser["errorMsg"], "用户不存在");
}
