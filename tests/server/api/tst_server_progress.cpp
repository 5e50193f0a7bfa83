// A learner's weak sounds and daily scores, counted over the reports the
// learner stored, and the drill scenes they lead to.
#include "TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace koutou::test;
using nlohmann::json;

namespace {

// Submits reports with chosen word errors and scores, moves the server's clock between them, and
// checks the figures the server derives from them. The builders make the report JSON, and a report
// counts for the moment of the clock at which it is submitted. The order of submit and
// advanceClock calls in a test therefore fixes the week or day each report falls in, and moving
// one changes the expected numbers.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// A word of a sentence: as the evaluation gives it, with its error or none.
json word(const std::string &text, const std::string &issue = "")
{
    // An empty issue makes a good word with score 90 and no tip; any other issue gives 35 and a
    // tip naming it, which the tests look for in the reply.
    return {{"word", text}, {"score", issue.empty() ? 90 : 35}, {"issue", issue},
            {"tip", issue.empty() ? "" : "tip of " + issue}};
}

json report(const json &words, int total = 80, int pron = 75, int flu = 85)
{
    json sentence{{"voiceId", "fruit-words#0#1767000000"},
                  {"en", "apple"},
                  {"score", total},
                  {"cn", "苹果"}};
    // Null words leave the key out of the sentence altogether instead of storing a null.
    if (!words.is_null()) {
        sentence["words"] = words;
    }
    // The array of one sentence is spelled out because compilers differ on whether a braced single
    // JSON value is a list or a copy of that value.
    return {{"scId", "fruit-words"},
            {"scType", "WORD"},
            {"reportInfo",
             {{"totalScore", total},
              {"fluScore", flu},
              {"pronScore", pron},
              {"sentInfo", json::array({sentence})}}}};
}

// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper; the
// calling test goes on.
void submit(TestServer &server, const std::string &user, const json &practice)
{
    const json reply = server.post("/logic/content/addPracticeReport",
                                   {{"userId", user}, {"reportInfo", practice}});
    ASSERT_EQ(reply["retCode"], 0) << reply.dump();
}

json weakSounds(TestServer &server, const std::string &user)
{
    return server.post("/logic/user/getWeakSounds", {{"userId", user}});
}

// Good words add nothing to an error count but do enlarge the number of judged words that the
// rates are divided by.
json okWords(int n)
{
    json words = json::array();
    for (int i = 0; i < n; ++i) {
        words.push_back(word("good"));
    }
    return words;
}

// The list is taken by value, so the caller's words stay unchanged. Two good words with two th
// words appended make the 4 judged words of the first report below.
json with(json words, std::initializer_list<json> more)
{
    for (const json &w : more) {
        words.push_back(w);
    }
    return words;
}

} // namespace

TEST(WeakSounds, CountsEachClassWorstFirstWithItsTrend)
{
    TestServer server;
    const std::string learner = "13811110001";
    const std::string other = "13811110002";
    ASSERT_EQ(server.signIn(learner)["retCode"], 0);
    ASSERT_EQ(server.signIn(other)["retCode"], 0);

    // Week before last: 2 of 4 words with th.
    submit(server, learner, report(with(okWords(2), {word("three", "th"), word("the", "th")})));
    // When the sounds are read, the first report is 8 days and 2 hours old and so belongs to the
    // week before, while the later ones are at most 2 hours old.
    server.advanceClock(8 * kDay);
    // Last week: 16 words, th once in each report, l/r once.
    submit(server, learner, report(with(okWords(6), {word("think", "th"), word("light", "l_r")})));
    server.advanceClock(kHour);
    submit(server, learner, report(with(okWords(7), {word("with", "th")})));
    // Without words (an engine that does not judge words) and a class
    // without a drill: neither counts.
    submit(server, learner, report(nullptr));
    submit(server, learner, report(with(okWords(1), {word("odd", "no_such_class")})));
    // Another learner's errors are never counted.
    submit(server, other, report(with(okWords(1), {word("very", "v_w"), word("vest", "v_w")})));
    server.advanceClock(kHour);

    const json reply = weakSounds(server, learner);
    ASSERT_EQ(reply["retCode"], 0) << reply.dump();
    const json &sounds = reply["weakSounds"];
    // Only th and l_r remain: the class without a drill and the other learner's v_w must not
    // appear.
    ASSERT_EQ(sounds.size(), 2u) << sounds.dump();

    const json &th = sounds[0];
    EXPECT_EQ(th["issue"], "th");
    EXPECT_EQ(th["name"], "th 咬舌音");
    // The count covers all reports, not just the last week: 2 + 1 + 1 words in 3 practices.
    EXPECT_EQ(th["count"], 4);
    EXPECT_EQ(th["practices"], 3);
    EXPECT_EQ(th["lastAt"], server.now() - 2 * kHour + kHour); // the third report
    // The example comes from the latest report with this error, the same one that sets lastAt.
    EXPECT_EQ(th["example"], "with");
    EXPECT_EQ(th["tip"], "tip of th");
    EXPECT_EQ(th["drillId"], "sound-drill-th");
    // 2 of 4 words the week before, 2 of 18 judged last week.
    EXPECT_DOUBLE_EQ(th["previousRate"].get<double>(), 0.5);
    // The 18 words are 8 + 8 + 2. The report with the unknown class adds no sound to the list, but
    // its two words were judged and count here. The tolerance still tells 0.111 from the 2/16 =
    // 0.125 that would result without them.
    EXPECT_NEAR(th["recentRate"].get<double>(), 2.0 / 18, 0.001);
    // The rate fell from 0.5 to about 0.11.
    EXPECT_EQ(th["trend"], "better");

    const json &lr = sounds[1];
    EXPECT_EQ(lr["issue"], "l_r");
    EXPECT_EQ(lr["count"], 1);
    EXPECT_EQ(lr["example"], "light");
    EXPECT_EQ(lr["drillId"], "sound-drill-l-r");
    // Words were judged in the week before without an l_r error, so the rate is a real 0 and not
    // null. One error since then makes the trend worse.
    EXPECT_DOUBLE_EQ(lr["previousRate"].get<double>(), 0.0);
    EXPECT_EQ(lr["trend"], "worse");

    const json theirs = weakSounds(server, other)["weakSounds"];
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0]["issue"], "v_w");
    EXPECT_EQ(theirs[0]["count"], 2);
    EXPECT_EQ(theirs[0]["trend"], "new") << "nothing judged the week before";
    // With nothing judged in that week there is no rate to compare with, and null keeps this apart
    // from a rate of 0.
    EXPECT_TRUE(theirs[0]["previousRate"].is_null());

    // Two quiet weeks later, nothing was judged lately.
    server.advanceClock(14 * kDay);
    // Every report is now more than 14 days old, yet the sounds stay listed, because the counts
    // have no time limit.
    EXPECT_EQ(weakSounds(server, learner)["weakSounds"][0]["trend"], "idle");
}

TEST(WeakSounds, ALearnerWithoutReportsHasNoneAndUnknownLearnersAreRefused)
{
    TestServer server;
    ASSERT_EQ(server.signIn("13811110003")["retCode"], 0);
    EXPECT_EQ(weakSounds(server, "13811110003"), (json{{"retCode", 0}, {"weakSounds", json::array()}}));

    const json unknown = weakSounds(server, "13999999999");
    EXPECT_EQ(unknown["retCode"], 2);
    EXPECT_FALSE(unknown["errorMsg"].get<std::string>().empty());
    // The list is present and empty in a refusal too.
    EXPECT_EQ(unknown["weakSounds"], json::array());
    const json missing = server.post("/logic/user/getProgress", json::object());
    // A missing key gives code 1 and is named in the message, unlike the unknown learner above,
    // who gives code 2.
    EXPECT_EQ(missing["retCode"], 1);
    EXPECT_NE(missing["errorMsg"].get<std::string>().find("userId"), std::string::npos);
    EXPECT_EQ(missing["days"], json::array());
}

TEST(Progress, DailyMeansOfTheLastThirtyDaysInChinaTime)
{
    // The test clock starts at 2025-12-29 09:20 UTC, 17:20 in China.
    TestServer server;
    const std::string learner = "13811110004";
    ASSERT_EQ(server.signIn(learner)["retCode"], 0);
    submit(server, learner, report(okWords(1), 10, 10, 10)); // falls out of the 30 days
    server.advanceClock(31 * kDay);                            // 2026-01-29 17:20
    submit(server, learner, report(okWords(1), 60, 50, 70));
    // The next report follows at 18:20 on the same day, so the 29th has two practices to average.
    server.advanceClock(kHour);
    submit(server, learner, report(okWords(1), 81, 71, 90));
    // 00:20 the next day in China, still the 29th in UTC.
    server.advanceClock(6 * kHour);
    submit(server, learner, report(okWords(1), 90, 90, 90));
    // Nothing on the 30th; one practice on the 31st.
    server.advanceClock(2 * kDay);
    // The clock now stands at 00:20 on 1 February in China, which is 16:20 on 31 January in UTC.
    // The expected dates follow China time, so this practice counts for 2026-02-01.
    submit(server, learner, report(okWords(1), 70, 65, 75));
    // Counted by mistake, these zeros would pull the total of 1 February from 70 down to 35.
    submit(server, "13800138000", report(okWords(1), 0, 0, 0)); // another learner

    const json reply = server.post("/logic/user/getProgress", {{"userId", learner}});
    ASSERT_EQ(reply["retCode"], 0) << reply.dump();
    // Oldest day first, and days without practice are left out. For the 29th the means are (60 +
    // 81) / 2 = 70.5, (50 + 71) / 2 = 60.5 and (70 + 90) / 2 = 80.
    const json expected = json::array(
        {{{"date", "2026-01-29"}, {"practices", 2}, {"total", 70.5}, {"pron", 60.5}, {"flu", 80.0}},
         {{"date", "2026-01-30"}, {"practices", 1}, {"total", 90.0}, {"pron", 90.0}, {"flu", 90.0}},
         {{"date", "2026-02-01"}, {"practices", 1}, {"total", 70.0}, {"pron", 65.0}, {"flu", 75.0}}});
    EXPECT_EQ(reply["days"], expected) << reply["days"].dump();
}

TEST(SoundDrills, EachClassHasADrillSceneTheLibraryLeavesOut)
{
    TestServer server;
    const std::string learner = "13811110005";
    ASSERT_EQ(server.signIn(learner)["retCode"], 0);
    const std::vector<std::string> issues{"th",     "v_w",           "w_v",         "l_n",
                                          "l_r",    "final_dropped", "vowel_added", "long_short_i",
                                          "ae_e",   "cluster_broken"};
    std::set<std::string> drillIds;
    for (const std::string &issue : issues) {
        std::string id = "sound-drill-" + issue;
        // Scene ids use hyphens where the classes use underscores: "l_r" gives "sound-drill-l-r",
        // the drillId that the weak sounds report.
        std::replace(id.begin(), id.end(), '_', '-');
        const json scene =
            server.post("/logic/content/getSceneInfo", {{"userId", learner}, {"scId", id}});
        ASSERT_EQ(scene["retCode"], 0) << id;
        EXPECT_EQ(scene["sceneInfo"]["type"], "SENTENCE") << id;
        EXPECT_EQ(scene["sceneInfo"]["contentItems"].size(), 8u) << id;
        drillIds.insert(id);
    }
    // Reads the system list in pages of 10 until a short page ends it. The limit on start stops
    // the loop after the page at 210 if full pages never cease.
    for (int start = 0;; start += 10) {
        const json page = server.post("/logic/content/getRecommendScene", {{"userId", learner},
                                                                        {"type", "system"},
                                                                        {"start", start},
                                                                        {"count", 10}});
        ASSERT_EQ(page["retCode"], 0) << page.dump();
        const json &items = page["SceneInfoItems"];
        for (const json &item : items) {
            EXPECT_EQ(drillIds.count(item["scId"].get<std::string>()), 0u) << item["scId"];
        }
        if (items.size() < 10 || start > 200) {
            break;
        }
    }
}
