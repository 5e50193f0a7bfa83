// Courses, study states, the recommended course and the level test.
#include "SeedData.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

// googletest builds a new fixture for each test, so each one starts with its own server and a
// learner who has studied nothing. Expected values come from the loaded seed data, and requests go
// through call(), which adds the learner, so the tests name only what is particular to them.
struct CourseFixture : ::testing::Test
{
    TestServer server;
    SeedData seed = loadSeedData(KOUTOU_SOURCE_SEED_DIR);
    std::string user = "13844445555";

    // A fatal failure in SetUp keeps the test body from running without a signed-in learner.
    void SetUp() override { ASSERT_EQ(server.signIn(user)["retCode"], 0); }

    json call(const std::string &path, json body)
    {
        // The body is taken by value, so the learner is added to a copy and the caller's json
        // stays as it was.
        body["userId"] = user;
        return server.post(path, body);
    }
    // The state is a json and not an int, so that tests can also send text such as "2" or "x".
    json submitState(const std::string &level, const std::string &unit, const std::string &task,
                     json state)
    {
        return call("/logic/course/submitStudyState",
                    {{"rank", level}, {"courseId", unit}, {"task", task}, {"state", state}});
    }
};

} // namespace

TEST_F(CourseFixture, EveryLevelListsItsCoursesInOrder)
{
    for (const LevelCourses &level : seed.courses) {
        const json reply = call("/logic/course/getCourseList", {{"rankId", level.level}});
        ASSERT_EQ(reply["retCode"], 0) << level.level;
        // Fatal, since the loop below indexes the reply by the positions of the seed's units.
        ASSERT_EQ(reply["courses"].size(), level.units.size());
        for (std::size_t i = 0; i < level.units.size(); ++i) {
            const json &course = reply["courses"][i];
            EXPECT_EQ(course["id"], level.units[i].id);
            EXPECT_EQ(course["title"], level.units[i].title);
            EXPECT_EQ(course["titleTrans"], level.units[i].titleTrans);
            EXPECT_EQ(course["rank"], level.level);
            // The learner is new, so no course has been begun.
            EXPECT_EQ(course["studyState"], 0);
            // The image field is used as a path on the same server, which shows that the link
            // given to the client really leads to a picture.
            const auto image = server.get(course["image"]);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->status, 200);
            EXPECT_EQ(image->get_header_value("Content-Type"), "image/jpeg");
        }
    }
    // An unknown level is answered with code 2 and a message, but the courses key is still there
    // as an empty list.
    const json unknown = call("/logic/course/getCourseList", {{"rankId", "Z9"}});
    EXPECT_EQ(unknown["retCode"], 2);
    EXPECT_TRUE(unknown["courses"].empty());
    EXPECT_TRUE(unknown.contains("ErrorMsg"));
}

TEST_F(CourseFixture, StudyStatesOnlyRiseAndMakeTheCourseState)
{
    const LevelCourses &level = seed.courses.front();
    const std::string unit = level.units.front().id;
    // Asks the server anew at each call, so every check sees the state after the submissions
    // before it.
    const auto states = [&] {
        return call("/logic/course/getCourseContent",
                    {{"rankId", level.level}, {"unitId", unit}})["content"]["states"];
    };
    // Element 0 is the unit under test, because the unit chosen above is the level's first and the
    // list keeps the seed's order.
    const auto courseState = [&] {
        return call("/logic/course/getCourseList",
                    {{"rankId", level.level}})["courses"][0]["studyState"];
    };
    EXPECT_EQ(courseState(), 0);
    ASSERT_EQ(submitState(level.level, unit, "words", 1)["retCode"], 0);
    EXPECT_EQ(states()["words"], 1);
    // One task begun is enough to move the whole course from 0 to 1.
    EXPECT_EQ(courseState(), 1);
    submitState(level.level, unit, "words", 2);
    // Lower states are sent after 2 has been reached, and the stored state must stay at 2.
    submitState(level.level, unit, "words", 1);
    submitState(level.level, unit, "words", 0);
    EXPECT_EQ(states()["words"], 2) << "a state never falls";
    submitState(level.level, unit, "sentence", "2"); // numeric text is taken too
    submitState(level.level, unit, "dialogA", 2);
    submitState(level.level, unit, "dialogB", 2);
    // Compares the whole object, so it also shows that the text "2" was stored as a number: in
    // json a string never equals a number.
    EXPECT_EQ(states(), (json{{"words", 2}, {"sentence", 2}, {"dialogA", 2}, {"dialogB", 2}}));
    // With all four tasks at 2 the course itself becomes 2.
    EXPECT_EQ(courseState(), 2);

    struct Case
    {
        std::string level, unit, task;
        json state;
        int retCode;
    };
    // Code 1 stands for a value that is refused: an unknown task, a state outside 0 to 2, or text
    // that is no number. Code 2 stands for a unit or level that does not exist.
    const Case cases[] = {
        {level.level, unit, "reading", 1, 1}, {level.level, unit, "words", 3, 1},
        {level.level, unit, "words", -1, 1},  {level.level, "No Such Unit", "words", 1, 2},
        {"Z9", unit, "words", 1, 2},          {level.level, unit, "words", "x", 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(submitState(c.level, c.unit, c.task, c.state)["retCode"], c.retCode)
            << c.task << " " << c.state;
    }
}

TEST_F(CourseFixture, ContentHoldsTheFourTaskLists)
{
    // Takes the last unit of the last level, the far end of the seed data from the one the study
    // state test uses.
    const LevelCourses &level = seed.courses.back();
    const CourseUnit &unit = level.units.back();
    const json reply =
        call("/logic/course/getCourseContent", {{"rankId", level.level}, {"unitId", unit.id}});
    ASSERT_EQ(reply["retCode"], 0);
    const json &content = reply["content"];
    EXPECT_EQ(content["summary"], unit.summary);
    EXPECT_EQ(content["words"].size(), unit.words.size());
    EXPECT_EQ(content["sentences"].size(), unit.sentences.size());
    EXPECT_EQ(content["dialogA"].size(), unit.dialogA.size());
    // The text of the first line is compared here, where the other lists are checked by their
    // length, so the seed's dialogB must not be empty.
    EXPECT_EQ(content["dialogB"][0]["text"], unit.dialogB.front().text);
    EXPECT_TRUE(content["dialogB"][0].contains("imageId"));
    EXPECT_EQ(call("/logic/course/getCourseContent",
                   {{"rankId", level.level}, {"unitId", "Lesson 999"}})["retCode"],
              2);
}

TEST_F(CourseFixture, TheRecommendedCourseMovesOnAndEndsInNull)
{
    const LevelCourses &level = seed.courses.front();
    const auto recommended = [&] {
        return call("/logic/course/getRecommendCourse", {{"rankId", level.level}});
    };
    // The seed may name a first course for a level. Where it names none, the level's first unit is
    // expected.
    const auto seedChoice = seed.recommendedCourses.find(level.level);
    const std::string first =
        seedChoice != seed.recommendedCourses.end() ? seedChoice->second : level.units.front().id;
    EXPECT_EQ(recommended()["courses"]["id"], first);
    EXPECT_EQ(recommended()["courses"]["rank"], level.level);
    for (const CourseUnit &unit : level.units) {
        // A course counts as finished only with all four tasks at 2, so each pass finishes exactly
        // one unit.
        for (const char *task : {"words", "sentence", "dialogA", "dialogB"}) {
            submitState(level.level, unit.id, task, 2);
        }
        const json reply = recommended();
        // The key is checked first because indexing a const json by a missing key is undefined.
        ASSERT_TRUE(reply.contains("courses"));
        if (!reply["courses"].is_null()) {
            EXPECT_NE(reply["courses"]["id"], unit.id) << "a finished course is not recommended";
            // Units are finished whole, one after another, so whatever is still recommended has
            // not been begun.
            EXPECT_EQ(reply["courses"]["studyState"], 0);
        }
    }
    // The end is no error: retCode stays 0 and the courses key is present, holding null.
    EXPECT_EQ(recommended(), (json{{"retCode", 0}, {"courses", nullptr}}));
}

TEST_F(CourseFixture, TheLevelTestWalksItsItemsAndEndsWithALevel)
{
    const json first = call("/logic/course/getFirstTestItem", json::object());
    ASSERT_EQ(first["retCode"], 0) << first.dump();
    const std::string testId = first["testId"];
    const int total = first["totalNum"];
    // A test is as long as the setting asks unless the seed has fewer items: 20 wanted with 12
    // available would give 12. The cast is there because size() is unsigned.
    EXPECT_EQ(total, std::min<int>(seed.levelTest.itemsPerTest,
                                   static_cast<int>(seed.levelTest.items.size())));
    // A copy that moves on with the test, while first keeps the opening item for the stale answer
    // at the end.
    json item = first["testItem"];
    for (const char *key : {"type", "seq", "question", "options", "answer", "text", "itemId"}) {
        EXPECT_TRUE(item.contains(key)) << key;
    }
    std::set<std::string> seen;
    // Declared outside the loop because the reply to the last answer is examined after it.
    json reply;
    for (int seq = 0; seq < total; ++seq) {
        ASSERT_EQ(item["seq"], seq);
        // insert() reports false for an id already in the set, so an item asked twice in one test
        // fails here.
        EXPECT_TRUE(seen.insert(item["itemId"].get<std::string>()).second);
        // The answer is the item itself sent back, with the test's id and a result added.
        json answer = item;
        answer["testId"] = testId;
        answer["result"] = 100;
        reply =
            call("/logic/course/getNextTestItem", {{"testId", testId}, {"testItemInfo", answer}});
        ASSERT_EQ(reply["retCode"], 0) << reply.dump();
        // The same answer again (its reply lost) gets the same reply.
        EXPECT_EQ(
            call("/logic/course/getNextTestItem", {{"testId", testId}, {"testItemInfo", answer}}),
            reply);
        // Only replies before the last carry an item to go on with. The last pass, seq = total -
        // 1, leaves its reply for the checks below.
        if (seq + 1 < total) {
            ASSERT_EQ(reply["isFinish"], false);
            item = reply["nextitem"];
        }
    }
    EXPECT_EQ(reply["isFinish"], true);
    EXPECT_EQ(reply["testResult"], seed.levels.levels.back()) << "every answer right";

    // The first item again, but with a position past the end of the test: with a total of 10 it
    // claims seq 13. That gets code 1, while an unknown test id gets code 2.
    json stale = first["testItem"];
    stale["result"] = 0;
    stale["seq"] = total + 3;
    EXPECT_EQ(call("/logic/course/getNextTestItem",
                   {{"testId", testId}, {"testItemInfo", stale}})["retCode"],
              1);
    EXPECT_EQ(call("/logic/course/getNextTestItem",
                   {{"testId", "test-none"}, {"testItemInfo", stale}})["retCode"],
              2);
    // Another learner cannot answer this test.
    const json foreign = server.post(
        "/logic/course/getNextTestItem",
        {{"userId", TestServer::kSeedLearner}, {"testId", testId}, {"testItemInfo", stale}});
    // Another learner gets the same code as for a test that does not exist.
    EXPECT_EQ(foreign["retCode"], 2);
}
