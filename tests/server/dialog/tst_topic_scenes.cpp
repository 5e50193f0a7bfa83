// Scenes written for a topic the learner typed: the table of topics a
// learner types, in English and Chinese, each with the seed conversations
// (or course dialogs) a learner would expect to practise for it.
#include "ScriptedDialogEngine.h"
#include "SeedData.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The static inside the function is loaded by the first call and then handed out by reference, so
// the engine and the picture test look at one and the same set of scenes.
const koutou::SeedData &seed()
{
    static const koutou::SeedData data = koutou::loadSeedData(KOUTOU_SEED_DATA_DIR);
    return data;
}

// Shared by the tests of this file. Calling seed() in the initialiser finishes loading the data
// before the engine exists, and since statics are destroyed in reverse order, the data also
// outlives the engine.
koutou::ScriptedDialogEngine &engine()
{
    static koutou::ScriptedDialogEngine instance(seed());
    return instance;
}

struct TopicRow
{
    // Passed to the engine just as written here, and repeated in the list of misses.
    std::string topic;
    // Ids are compared whole. A course dialog is written as "course:", the level, a colon and the
    // unit, as in "course:B1:Lesson 1"; the other ids are those of seed scenes.
    std::set<std::string> expected; // source scenes a learner would accept
};

const std::vector<TopicRow> &topicTable()
{
    // A row with two ids accepts either of them: "at the airport" may give airport-check-in or
    // lost-luggage, while the narrower "在机场办理登机" takes the first alone. When adding a row, list
    // just the scenes that really fit, since a generous set makes the score below easier to reach.
    static const std::vector<TopicRow> rows{
        {"ordering coffee", {"coffee-shop"}},
        {"点一杯咖啡", {"coffee-shop"}},
        {"at the airport", {"airport-check-in", "lost-luggage"}},
        {"在机场办理登机", {"airport-check-in"}},
        {"seeing a doctor", {"doctor-visit"}},
        {"去医院看医生", {"doctor-visit"}},
        {"booking a hotel room", {"hotel-check-in", "hotel-complaint"}},
        {"酒店入住", {"hotel-check-in"}},
        {"complaining about my hotel room", {"hotel-complaint"}},
        {"ordering food in a restaurant", {"restaurant-ordering"}},
        {"在餐厅点餐", {"restaurant-ordering"}},
        {"job interview", {"job-interview", "course:B1:Lesson 1"}},
        {"求职面试", {"job-interview", "course:B1:Lesson 1"}},
        {"buying medicine at the pharmacy", {"pharmacy"}},
        {"去药店买药", {"pharmacy"}},
        {"taking a taxi", {"taxi-ride"}},
        {"坐出租车", {"taxi-ride"}},
        {"buying train tickets", {"train-tickets"}},
        {"买火车票", {"train-tickets"}},
        {"I lost my luggage", {"lost-luggage"}},
        {"行李丢了", {"lost-luggage"}},
        {"opening a bank account", {"opening-bank-account"}},
        {"去银行开户", {"opening-bank-account"}},
        {"renting an apartment", {"renting-apartment"}},
        {"租房子", {"renting-apartment"}},
        {"returning a shirt to the store", {"returning-item"}},
        {"去商店退货", {"returning-item"}},
        {"shopping at the supermarket", {"supermarket"}},
        {"在超市买东西", {"supermarket"}},
        {"going to the dentist", {"dentist-appointment"}},
        {"看牙医", {"dentist-appointment"}},
        {"joining a gym", {"gym-membership"}},
        {"去健身房", {"gym-membership"}},
        {"a birthday party", {"birthday-party"}},
        {"生日聚会", {"birthday-party"}},
        {"talking about the weather", {"weather-talk"}},
        {"聊聊天气", {"weather-talk"}},
        {"weekend plans", {"weekend-plans", "course:A2:Lesson 2"}},
        {"周末计划", {"weekend-plans", "course:A2:Lesson 2"}},
        {"making new friends", {"making-friends"}},
        {"交朋友", {"making-friends"}},
        {"a team meeting at work", {"team-meeting", "course:B2:Lesson 1"}},
        {"开会", {"team-meeting", "course:B2:Lesson 1"}},
        {"negotiating my salary", {"salary-negotiation"}},
        {"谈工资", {"salary-negotiation"}},
        {"borrowing books from the library", {"school-library"}},
        {"在图书馆借书", {"school-library"}},
        {"dinner with my family", {"family-dinner"}},
        {"和家人吃晚饭", {"family-dinner"}},
        {"renting a car", {"car-rental-dispute"}},
        {"租车", {"car-rental-dispute"}},
        {"leaving a phone message", {"phone-message"}},
        {"打电话留言", {"phone-message"}},
        {"questions in the classroom", {"classroom-questions", "course:PreA:Lesson 3"}},
        {"asking the way", {"course:A2:Lesson 3"}},
        {"问路", {"course:A2:Lesson 3"}},
        {"talking about films", {"course:B1:Lesson 3"}},
        {"看电影", {"course:B1:Lesson 3"}},
        {"buying clothes", {"course:A2:Lesson 1"}},
        {"买衣服", {"course:A2:Lesson 1"}},
    };
    return rows;
}

TEST(TopicScenes, NineInTenTopicsGiveTheSceneALearnerExpects)
{
    // Misses are gathered rather than failed one at a time, because a tenth of the rows may go
    // wrong; the final message then shows them together.
    int right = 0;
    std::string misses;
    for (const TopicRow &row : topicTable()) {
        // The level stays at A2 for the whole table, yet "talking about films" expects a B1 unit
        // and the classroom row allows a PreA one. The engine therefore has to look for a topic
        // beyond the level asked for.
        const auto scene = engine().sceneFromTopic("A2", row.topic);
        // An engine error is not counted as a miss: it ends the test at once, since there is no
        // scene to compare.
        ASSERT_TRUE(scene.ok) << row.topic << ": " << scene.error;
        if (row.expected.count(scene.value.sourceSceneId) > 0) {
            ++right;
        } else {
            misses += "\n  " + row.topic + " -> " + scene.value.sourceSceneId + " (" +
                      scene.value.title + ")";
        }
    }
    // Without a minimum size the share would mean little: an empty table would pass the next check
    // with 0 >= 0.
    ASSERT_GE(topicTable().size(), 40u);
    // Nine in ten is checked by multiplying both sides, which avoids the rounding of an integer
    // division. With the 60 rows above, right * 10 must reach 540, so 54 rows must be right and
    // six may miss.
    EXPECT_GE(right * 10, int(topicTable().size()) * 9)
        << right << " of " << topicTable().size() << " right; missed:" << misses;
}

// The object of a topic decides it, not the verb around it: "ordering" is
// the restaurant's word too, "coffee" is the coffee shop's alone.
TEST(TopicScenes, TheObjectOutweighsTheVerb)
{
    for (const std::string topic : {"ordering coffee", "I want to order a coffee", "点一杯咖啡"}) {
        EXPECT_EQ(engine().sceneFromTopic("A1", topic).value.sourceSceneId, "coffee-shop") << topic;
    }
    // The counterpart of the loop above: the same "ordering" must now lead elsewhere, so a rule
    // that sent the verb to the coffee shop would fail here. "dinner" also appears in the table's
    // family-dinner topic, and "restaurant" has to win over it.
    EXPECT_EQ(engine().sceneFromTopic("A1", "ordering dinner in a restaurant").value.sourceSceneId,
              "restaurant-ordering");
}

// Every topic scene names a source whose picture it shows: a seed scene
// with a picture or a course unit.
TEST(TopicScenes, EveryTopicSceneHasTheSourceOfItsPicture)
{
    // Scenes without a picture are left out, so a topic that leads to one of them fails the check
    // below.
    std::set<std::string> seedScenes;
    for (const auto &entry : seed().scenes) {
        if (!entry.picture.empty()) {
            seedScenes.insert(entry.scene.id);
        }
    }
    // Besides topics with a clear match, the list has a nonsense word, an empty text and a vague
    // Chinese sentence. These too must end in a scene with a source, so the engine needs a
    // fallback for topics it cannot place.
    for (const std::string topic : {"ordering coffee", "xyzzy", "", "pets and hobbies",
                                    "talking about films", "我想聊聊我的一天"}) {
        const std::string source = engine().sceneFromTopic("A1", topic).value.sourceSceneId;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        // The message puts the source in quotes so that an empty one can be seen.
        EXPECT_TRUE(seedScenes.count(source) > 0 || source.rfind("course:", 0) == 0)
            << "\"" << topic << "\" -> \"" << source << "\"";
    }
}

} // namespace
