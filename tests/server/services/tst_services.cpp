// The services' pure rules: course scene ids, study states, the level-test
// walk and the phone-number rule.
#include "CoursePractice.h"
#include "CourseProgress.h"
#include "LevelTestPlan.h"
#include "SignInService.h"

#include <gtest/gtest.h>
#include <set>

using namespace koutou;
using nlohmann::json;

// Checks the services' rules on plain values, with neither a server nor stored data. Most tests
// run a table of cases, so a new rule is usually one more row. The level-test cases share a small
// generated plan and pass its state around as JSON: start gives the first state, currentItem reads
// the item due, and answer returns the next state until it is marked finished.
TEST(CourseSceneId, ParsesFromBothEnds)
{
    struct Case
    {
        const char *id;
        bool valid;
        // Left empty for invalid ids, where they are not compared.
        const char *level, *unit, *task, *user;
    };
    // In the second id the level ends at the first underscore after the prefix, while user and
    // task are taken from the right. What remains between them, "Unit_3 part", is the unit,
    // underscore included.
    const Case cases[] = {
        {"QXCourse_PreA_Lesson 2_words_13800138000", true, "PreA", "Lesson 2", "words",
         "13800138000"},
        {"QXCourse_B1_Unit_3 part_dialogB_13900000000", true, "B1", "Unit_3 part", "dialogB",
         "13900000000"},
        {"QXCourse_A1_Lesson 1_sentence_1", true, "A1", "Lesson 1", "sentence", "1"},
        {"QXCourse_A1_Lesson 1_reading_138", false, "", "", "", ""}, // unknown task
        {"QXCourse_A1_words_138", false, "", "", "", ""},            // no unit
        {"QXCourse_A1_Lesson 1_words_", false, "", "", "", ""},      // no user
        {"QXCourse__Lesson 1_words_138", false, "", "", "", ""},     // no level
        {"hotel-check-in", false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        const auto id = CourseSceneId::parse(c.id);
        // Must stop on a mismatch, as the parts can be read only from an id that parsed.
        ASSERT_EQ(id.has_value(), c.valid) << c.id;
        if (id) {
            EXPECT_EQ(id->level, c.level);
            EXPECT_EQ(id->unitId, c.unit);
            EXPECT_EQ(id->task, c.task);
            EXPECT_EQ(id->userId, c.user);
            // Putting the parts together again must give the same id, so parsing loses nothing.
            EXPECT_EQ(id->text(), c.id);
        }
    }
}

TEST(CoursePractice, DialogLinesSkipTheHeaderAndSplitAtTheFirstColon)
{
    const json content{
        {"dialogA",
         {{{"text", "Dialog: At school"}, {"trans", "对话：在学校"}, {"imageId", ""}},
          {{"text", "Tom: Hi: Amy"}, {"trans", "汤姆：嗨"}, {"imageId", "p1"}},
          {{"text", "No colon here "}, {"trans", "Amy: 你好"}, {"imageId", ""}}}},
        {"words", {{{"text", "apple"}, {"trans", "苹果"}}}}};
    // Three entries give two lines, because the header is dropped.
    const json dialog = coursePracticeLines(content, "dialogA");
    ASSERT_EQ(dialog.size(), 2u);
    // Only the first ASCII colon splits, so "Tom: Hi: Amy" keeps "Hi: Amy" as its words. The
    // full-width colon doesn't split, and the translation stays whole.
    EXPECT_EQ(dialog[0],
              (json{{"role", "Tom"}, {"en", "Hi: Amy"}, {"cn", "汤姆：嗨"}, {"image", "p1"}}));
    // Without a colon the role is empty and the whole text, trimmed, is the line. The role comes
    // from the English side: "Amy:" is cut from the translation but not used.
    EXPECT_EQ(dialog[1]["role"], "");
    EXPECT_EQ(dialog[1]["en"], "No colon here");
    EXPECT_EQ(dialog[1]["cn"], "你好");
    // Word lists have no header, so their first entry is kept. An entry without imageId gets no
    // image key.
    EXPECT_EQ(coursePracticeLines(content, "words"),
              (json{{{"role", ""}, {"en", "apple"}, {"cn", "苹果"}}}));
    // A task that the content lacks gives an empty list, not an error.
    EXPECT_TRUE(coursePracticeLines(content, "dialogB").empty());
}

TEST(CourseProgress, CourseStateFollowsTheMeanOfItsTasks)
{
    struct Case
    {
        int words, sentence, dialogA, dialogB, expected;
    };
    // The mean is not simply rounded: 2, 2, 2, 1 has mean 1.75 and gives 1, while 1, 0, 0, 0 has
    // mean 0.25 and also gives 1. State 2 needs all four tasks at 2, and 0 needs all at 0.
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {2, 2, 2, 1, 1}, {1, 0, 0, 0, 1}, {2, 0, 0, 0, 1}};
    for (const Case &c : cases) {
        const TaskStates states{{"words", c.words},
                                {"sentence", c.sentence},
                                {"dialogA", c.dialogA},
                                {"dialogB", c.dialogB}};
        EXPECT_EQ(courseState(states), c.expected)
            << c.words << c.sentence << c.dialogA << c.dialogB;
    }
    // Tasks that are not in the map count as 0, here and in the JSON, which lists all four.
    EXPECT_EQ(courseState({}), 0);
    EXPECT_EQ(taskStatesJson({{"sentence", 2}}),
              (json{{"words", 0}, {"sentence", 2}, {"dialogA", 0}, {"dialogB", 0}}));
}

namespace {

// Seven levels with four types each make 28 items with ids such as "A2-1". The test starts at A2
// with a pass mark of 60.
LevelTestPlan planOf(int itemsPerTest)
{
    const std::vector<std::string> levels{"PreA", "A1", "A2", "B1", "B2", "C1", "C2"};
    std::vector<StoredTestItem> items;
    for (const std::string &level : levels) {
        for (int type = 1; type <= 4; ++type) {
            const std::string id = level + "-" + std::to_string(type);
            items.push_back({id, level, json{{"itemId", id}, {"type", type}}});
        }
    }
    return LevelTestPlan({levels, itemsPerTest, "A2", 60}, items);
}

// Walks a whole test answering with result(seq) and returns the final state.
json walk(const LevelTestPlan &plan, const std::function<int(int)> &result,
          std::set<std::string> &seen)
{
    json state = plan.start();
    // The guard ends the loop if a plan never finishes, and it doubles as the expected seq, which
    // counts from 0.
    for (int guard = 0; guard < 100 && !state["finished"].get<bool>(); ++guard) {
        const json item = plan.currentItem(state);
        EXPECT_EQ(item["seq"], guard);
        EXPECT_TRUE(seen.insert(item["itemId"].get<std::string>()).second) << "item served twice";
        state = plan.answer(state, result(guard));
    }
    return state;
}

} // namespace

TEST(LevelTestPlan, EndsAfterItsItemsWithTheLevelTheAnswersReach)
{
    const LevelTestPlan plan = planOf(10);
    struct Case
    {
        const char *name;
        std::function<int(int)> result;
        const char *level;
    };
    // A right answer moves one level up and a wrong one down, so five of each in turn end at A2
    // again. Ten right answers reach C2 after four and stay there. A level has only four items, so
    // the long runs at either end also need items from other levels. 60 passes and 59 fails.
    const Case cases[] = {
        {"all right", [](int) { return 100; }, "C2"},
        {"all wrong", [](int) { return 0; }, "PreA"},
        {"right then wrong in turn", [](int seq) { return seq % 2 == 0 ? 100 : 0; }, "A2"},
        {"read aloud just at the pass mark", [](int) { return 60; }, "C2"},
        {"read aloud just below it", [](int) { return 59; }, "PreA"},
    };
    for (const Case &c : cases) {
        std::set<std::string> seen;
        const json state = walk(plan, c.result, seen);
        EXPECT_EQ(seen.size(), 10u) << c.name;
        EXPECT_EQ(state["result"], c.level) << c.name;
    }
}

TEST(LevelTestPlan, TakesItemsNearTheLevelReachedWithTypesTakingTurns)
{
    const LevelTestPlan plan = planOf(4);
    json state = plan.start();
    EXPECT_EQ(plan.currentItem(state)["itemId"], "A2-1");
    state = plan.answer(state, 100); // up to B1, a type other than 1
    EXPECT_EQ(plan.currentItem(state)["itemId"], "B1-2");
    state = plan.answer(state, 0); // back to A2, A2-1 used
    // A2-2 is unused too, but types 1 and 2 have had their turn, so type 3 comes next.
    EXPECT_EQ(plan.currentItem(state)["itemId"], "A2-3");
}

TEST(SignInService, PhoneNumberRule)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    // Several wrong numbers are eleven characters long, such as the ones with a trailing space, a
    // letter or a plus sign, so a check of the length alone would let them through.
    const Case cases[] = {{"13800138000", true},  {"19912345678", true},   {"12800138000", false},
                          {"1380013800", false},  {"138001380001", false}, {"1380013800 ", false},
                          {"+8613800138", false}, {"23800138000", false},  {"1380013800a", false}};
    for (const Case &c : cases) {
        EXPECT_EQ(SignInService::isPhoneNumber(c.text), c.valid) << c.text;
    }
}
