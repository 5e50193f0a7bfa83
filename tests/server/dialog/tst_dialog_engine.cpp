/*
 * Checks the scripted dialogue engine: scenes picked by topic, free talk played turn by turn, and
 * single answers. One seed and one engine are built on first use and shared by the tests, except
 * where a test builds its own small material. Several free-talk tests go through talk(), which
 * plays a whole conversation by handing the growing history back to the engine on each turn, and
 * then compare the exchanges it returns.
 */
#include "ScriptedDialogEngine.h"
#include "SeedData.h"
#include "TextNormaliser.h"

#include <gtest/gtest.h>

#include <set>

using koutou::Exchange;
using koutou::GeneratedScene;
using koutou::ScriptedDialogEngine;

namespace {

const koutou::SeedData &seed()
{
    static const koutou::SeedData data = koutou::loadSeedData(KOUTOU_SEED_DATA_DIR);
    return data;
}

ScriptedDialogEngine &engine()
{
    // Built on the first call, which loads the seed first, so it does not matter which test runs
    // first or whether one runs alone.
    static ScriptedDialogEngine instance(seed());
    return instance;
}

// The titles of the seed conversations that list the keyword among their topics.
std::set<std::string> titlesWithTopic(const std::string &keyword)
{
    std::set<std::string> titles;
    for (const auto &scene : engine().material().scenes) {
        for (const std::string &topic : scene.topics) {
            if (topic == keyword) {
                titles.insert(scene.title);
            }
        }
    }
    return titles;
}

::testing::AssertionResult isPracticeDialog(const GeneratedScene &scene)
{
    // A dialogue fit for practice has at least six lines, two different named speakers who take
    // turns, and on each line English without Chinese beside a translation that has some. The
    // first condition that fails ends the check and is reported.
    if (scene.type != "DIALOG") {
        return ::testing::AssertionFailure() << "type " << scene.type;
    }
    // This has to come before lines[0] and lines[1] are read below, which would be out of range in
    // a shorter scene.
    if (scene.lines.size() < 6 || scene.title.empty()) {
        return ::testing::AssertionFailure()
               << scene.lines.size() << " lines, title \"" << scene.title << "\"";
    }
    const std::string teacher = scene.lines[0].role;
    const std::string learner = scene.lines[1].role;
    if (teacher.empty() || learner.empty() || teacher == learner) {
        return ::testing::AssertionFailure()
               << "roles \"" << teacher << "\" and \"" << learner << "\"";
    }
    for (std::size_t i = 0; i < scene.lines.size(); ++i) {
        const auto &line = scene.lines[i];
        if (line.role != (i % 2 == 0 ? teacher : learner)) {
            return ::testing::AssertionFailure() << "line " << i << " is spoken by " << line.role;
        }
        if (line.en.empty() || koutou::TextNormaliser::hasChinese(line.en) ||
            !koutou::TextNormaliser::hasChinese(line.cn)) {
            return ::testing::AssertionFailure()
                   << "line " << i << ": " << line.en << " / " << line.cn;
        }
    }
    return ::testing::AssertionSuccess();
}

// One row of the topic table below. The name becomes part of the test's name, so it must be unique
// among the rows and hold only letters, digits and underscores.
struct TopicCase
{
    const char *name;
    std::string topic;
    std::string level;
    std::string
        seedTopic; // the scene must be one listing this topic; "" = the general conversation
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// the bytes of the struct.
std::ostream &operator<<(std::ostream &os, const TopicCase &c)
{
    return os << c.name;
}

class SceneByTopic : public ::testing::TestWithParam<TopicCase>
{
};

TEST_P(SceneByTopic, FitsTheTopic)
{
    const TopicCase &c = GetParam();
    const auto result = engine().sceneFromTopic(c.level, c.topic);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(isPracticeDialog(result.value));
    if (c.seedTopic.empty()) {
        EXPECT_EQ(result.value.title, "日常闲聊");
    } else {
        // Several seed scenes may list the topic and any of them will do, so the test does not
        // depend on which one the engine picks. An empty set means the seed lacks the topic, which
        // is reported apart from a wrong choice.
        const std::set<std::string> titles = titlesWithTopic(c.seedTopic);
        ASSERT_FALSE(titles.empty()) << "the seed content has no scene about " << c.seedTopic;
        EXPECT_EQ(titles.count(result.value.title), 1u) << "got " << result.value.title;
    }
}

// The expected topic is English even where the input is Chinese, so 去医院看医生 has to lead to a scene
// listing "doctor". The three rows with an empty seedTopic fall back to the general conversation,
// and the last row shows that a level such as "Z9" does not keep the topic from being found.
INSTANTIATE_TEST_SUITE_P(
    Topics, SceneByTopic,
    ::testing::Values(TopicCase{"english_word", "restaurant", "A1", "restaurant"},
                      TopicCase{"english_sentence",
                                "I want to practise ordering food in a restaurant", "A2",
                                "restaurant"},
                      TopicCase{"english_plural", "Booking hotels and rooms", "A2", "hotel"},
                      TopicCase{"chinese_keyword", "我想练习在餐厅点餐", "PreA", "restaurant"},
                      TopicCase{"chinese_doctor", "去医院看医生", "A2", "doctor"},
                      TopicCase{"chinese_airport", "在机场办理登机", "B1", "airport"},
                      TopicCase{"job_interview", "job interview", "B1", "interview"},
                      TopicCase{"mixed_languages", "租房 apartment", "B2", "apartment"},
                      TopicCase{"nothing_fits", "xyzzy qwerty", "A1", ""},
                      TopicCase{"empty", "", "A1", ""},
                      TopicCase{"only_punctuation", "?!…。，,,.", "A1", ""},
                      TopicCase{"unknown_level", "restaurant", "Z9", "restaurant"}),
    [](const ::testing::TestParamInfo<TopicCase> &info) { return std::string(info.param.name); });

// The parameterised tests run under the name Topics/SceneByTopic, so plain tests can use the same
// suite name beside them.
TEST(SceneByTopic, VeryLongAndOddTopicsStillGiveADialog)
{
    std::string longTopic;
    while (longTopic.size() < 20000) {
        longTopic += "travel by train and plane to the beach ";
    }
    // The bytes 0xff and 0xfe never occur in valid UTF-8, so the third topic cannot be decoded as
    // text. Each topic here must still give a full dialogue, not merely avoid an error.
    for (const std::string &topic :
         {longTopic, std::string(5000, '#'), std::string("\xff\xfe\x01 bad bytes"),
          std::string("\U0001F600\U0001F600 emoji")}) {
        const auto result = engine().sceneFromTopic("A1", topic);
        ASSERT_TRUE(result.ok);
        EXPECT_TRUE(isPracticeDialog(result.value));
    }
}

TEST(SceneByTopic, ShortConversationsAreLengthened)
{
    // This engine knows a single scene of two lines, so the six lines that isPracticeDialog() asks
    // for can only come from lengthening it. The conversation must still open with its own first
    // line, and the third line goes back to speaker A to keep the turns alternating.
    koutou::DialogMaterial material;
    material.levels = {"PreA", "A1"};
    material.scenes.push_back({"tiny",
                               "小对话",
                               "两句话",
                               "A1",
                               1,
                               {"pets"},
                               {{"A", "Do you have a pet?", "你有宠物吗？"},
                                {"B", "Yes, I have a cat.", "有，我有一只猫。"}},
                               {}});
    ScriptedDialogEngine small(material);
    const auto result = small.sceneFromTopic("A1", "pets");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.value.title, "小对话");
    EXPECT_TRUE(isPracticeDialog(result.value));
    EXPECT_EQ(result.value.lines[0].en, "Do you have a pet?");
    EXPECT_EQ(result.value.lines[2].role, "A");
}

// Free talk over a scripted history, as the server keeps it: the teacher's
// line, then the learner's answer as recognised.
struct Turn
{
    std::string said;
    int score;
};

// Returns one exchange more than there are turns, since the opening comes first. The history holds
// "name:text" entries, teacher and learner by turns, and historyOut receives it whole when it is
// not null.
std::vector<Exchange> talk(const std::string &conversation, const std::string &level,
                           const std::vector<Turn> &turns,
                           std::vector<std::string> *historyOut = nullptr)
{
    std::vector<Exchange> exchanges;
    auto first = engine().firstExchange(conversation, level);
    // EXPECT is used here because ASSERT returns without a value, which a function with a result
    // cannot do.
    EXPECT_TRUE(first.ok);
    exchanges.push_back(first.value);
    std::vector<std::string> history{first.value.teacher.first + ":" + first.value.teacher.second};
    for (const Turn &turn : turns) {
        // The learner's name comes from the latest exchange but the text from the turn, so the
        // suggested answer does not enter the history. The entry is added before nextExchange() is
        // called, which therefore finds the newest answer at the end.
        history.push_back(exchanges.back().learner.first + ":" + turn.said);
        auto next = engine().nextExchange(conversation, history, turn.said, turn.score, level);
        EXPECT_TRUE(next.ok);
        exchanges.push_back(next.value);
        history.push_back(next.value.teacher.first + ":" + next.value.teacher.second);
    }
    if (historyOut != nullptr) {
        *historyOut = history;
    }
    return exchanges;
}

std::vector<Turn> mixedTurns()
{
    // Good answers alternate with an empty one, single words and low scores. "xyz" comes twice at
    // score 10, so that two poor answers in a row must still bring two different teacher lines.
    return {{"I like dumplings very much.", 85},
            {"Yes, with my mother.", 90},
            {"", 0},
            {"mm", 20},
            {"I usually eat eggs.", 75},
            {"I don't know.", 65},
            {"Yes.", 80},
            {"bread", 40},
            {"I like reading books.", 88},
            {"Every day.", 70},
            {"No.", 90},
            {"basketball", 30},
            {"I play with my friends.", 92},
            {"xyz", 10},
            {"xyz", 10},
            {"I love music.", 99}};
}

TEST(FreeTalk, NeverEmptyAndNeverTheSameTeacherLineTwiceInARow)
{
    for (const std::string level : {"PreA", "A2", "B1", "C2"}) {
        const auto exchanges = talk("13800138000#1700000000", level, mixedTurns());
        for (std::size_t i = 0; i < exchanges.size(); ++i) {
            const Exchange &e = exchanges[i];
            EXPECT_FALSE(e.teacher.first.empty());
            EXPECT_FALSE(e.teacher.second.empty());
            EXPECT_FALSE(e.learner.first.empty());
            EXPECT_FALSE(e.learner.second.empty());
            EXPECT_NE(e.teacher.first, e.learner.first);
            if (i > 0) {
                // Only neighbouring exchanges are compared; a teacher line may come back later in
                // the talk.
                EXPECT_NE(e.teacher.second, exchanges[i - 1].teacher.second)
                    << level << " turn " << i;
            }
        }
    }
}

TEST(FreeTalk, SameHistoryGivesTheSameLines)
{
    // Both runs use the one shared engine, so equal lines also show that the first run left
    // nothing behind that changes the second.
    const auto a = talk("13800138000#1700000000", "A1", mixedTurns());
    const auto b = talk("13800138000#1700000000", "A1", mixedTurns());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].teacher.second, b[i].teacher.second);
        EXPECT_EQ(a[i].learner.second, b[i].learner.second);
    }
    // Another conversation starts elsewhere.
    std::set<std::string> openings;
    // The eight ids differ only in the number after '#', from 1700000000 to 1700000007. Two
    // different openings among them are enough, since several ids may share one.
    for (int k = 0; k < 8; ++k) {
        openings.insert(engine()
                            .firstExchange("13800138000#" + std::to_string(1700000000 + k), "A1")
                            .value.teacher.second);
    }
    EXPECT_GT(openings.size(), 1u);
}

TEST(FreeTalk, AnswersDecideTheNextLine)
{
    const auto &catalogue = koutou::FreeTalkCatalogue::builtIn();
    std::vector<std::string> history;
    const auto first = engine().firstExchange("13800000001#1", "A1").value;
    history.push_back(first.teacher.first + ":" + first.teacher.second);

    // Which question was asked, and its follow-up.
    const koutou::FreeTalkCatalogue::Question *asked = nullptr;
    for (const auto &topic : catalogue.topics) {
        for (const auto &q : topic.questions) {
            // The opening may put other words before the question, so the question is looked for
            // at the end of the line: with a line of 50 bytes and a question of 20, the comparison
            // starts at 30. The length test comes first because the unsigned subtraction would
            // wrap around for a question longer than the line.
            if (first.teacher.second.size() >= q.question.size() &&
                first.teacher.second.compare(first.teacher.second.size() - q.question.size(),
                                             q.question.size(), q.question) == 0) {
                asked = &q;
            }
        }
    }
    ASSERT_NE(asked, nullptr) << first.teacher.second;
    EXPECT_EQ(first.learner.second, asked->answer);

    // A low score: encouragement and the simpler wording, same suggestion.
    history.push_back("Student:hmm");
    const auto rephrased = engine().nextExchange("13800000001#1", history, "hmm", 20, "A1").value;
    EXPECT_NE(rephrased.teacher.second.find(asked->simpler), std::string::npos)
        << rephrased.teacher.second;
    EXPECT_EQ(rephrased.learner.second, asked->answer);

    // An answer with a trigger word: the follow-up.
    history.push_back(rephrased.teacher.first + ":" + rephrased.teacher.second);
    // The trigger is taken from the catalogue, so the test holds when its wording changes, but the
    // question asked must have at least one trigger for front() to be valid.
    const std::string answer = "I think " + asked->followUp.triggers.front() + ".";
    history.push_back("Student:" + answer);
    const auto followed = engine().nextExchange("13800000001#1", history, answer, 90, "A1").value;
    // The follow-up is still that of the question first asked, although the latest teacher line
    // was its simpler wording: rephrasing must not make the engine lose its place.
    EXPECT_NE(followed.teacher.second.find(asked->followUp.question), std::string::npos)
        << followed.teacher.second;
    EXPECT_EQ(followed.learner.second, asked->followUp.answer);
}

TEST(FreeTalk, MovesToANewTopicAfterSeveralQuestions)
{
    std::vector<Turn> good(10, Turn{"That is a good question.", 90});
    const auto exchanges = talk("13800000002#5", "A1", good);
    int changes = 0;
    for (const Exchange &e : exchanges) {
        // A new topic is recognised by these words alone, so the count depends on the wording of
        // the teacher's lines.
        changes += e.teacher.second.find("Let's talk about") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(changes, 3); // the opening and at least two new topics in eleven exchanges
}

TEST(FreeTalk, ForeignHistoryStillContinues)
{
    // Two histories that talk() would not build: one with a made-up speaker and line, then none at
    // all, together with an empty answer and an empty level.
    const auto next =
        engine().nextExchange("x#1", {"Robot:beep", "Student:boop"}, "boop", 80, "B2");
    ASSERT_TRUE(next.ok);
    EXPECT_FALSE(next.value.teacher.second.empty());
    const auto empty = engine().nextExchange("x#1", {}, "", 0, "");
    ASSERT_TRUE(empty.ok);
    EXPECT_FALSE(empty.value.teacher.second.empty());
}

TEST(Answer, RepliesFromTheContent)
{
    // The scene's first line is asked word for word, so the reply must be the scene's own second
    // line.
    const auto &scene = engine().material().scenes.front();
    const auto reply = engine().answer(scene.lines[0].en, "");
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.value, scene.lines[1].en);

    const auto food = engine().answer("What is your favourite food?", "You are a teacher.");
    ASSERT_TRUE(food.ok);
    EXPECT_FALSE(food.value.empty());

    // Blank input is an error, while an overlong one still gets an answer.
    EXPECT_FALSE(engine().answer("   ", "").ok);
    EXPECT_TRUE(engine().answer(std::string(50000, 'a'), "").ok);
}

} // namespace
