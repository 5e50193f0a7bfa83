// What a language model writes for free talk before a learner hears it:
// a table of good and bad teacher lines and hints, and the local engine's
// fallback to the scripted one, each refusal logged.
#include "FreeTalkPlanner.h"
#include "FreeTalkPrompt.h"
#include "FreeTalkReplyCheck.h"
#include "LocalLlmDialogEngine.h"
#include "ScriptedDialogEngine.h"
#include "SeedData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using koutou::FreeTalkReplyCheck;

namespace {

// One row of the table: a line as the model might write it, the learner's level, and what the
// check has to say about it. The last field holds the learner's own words and defaults to empty,
// so rows that do not depend on it can leave it out.
struct LineCase
{
    const char *line;
    const char *level;
    const char *refusal; // a part of the reason, "" when the line passes
    const char *heard = "";
};

// The plain TEST cases further down use this name too. That works because gtest registers the
// parameterised ones under Table/TeacherLines, so the two kinds do not meet in one suite.
class TeacherLines : public testing::TestWithParam<LineCase>
{
};

TEST_P(TeacherLines, AreCheckedBeforeTheLearnerHearsThem)
{
    const LineCase &c = GetParam();
    // The line goes through tidy first and then to the check, so a row states the outcome of both
    // steps together.
    const std::string why =
        FreeTalkReplyCheck::teacherLineProblem(FreeTalkReplyCheck::tidy(c.line), c.level, c.heard);
    // The empty refusal needs a branch of its own: find("") matches at position 0 of any string,
    // so the test below would also pass for a good line that was refused.
    if (*c.refusal == '\0') {
        EXPECT_EQ(why, "") << c.line;
    } else {
        // Just a part of the reason has to match, so the wording around it may change. A line that
        // passes gives an empty reason, in which the part is not found, and the row fails.
        EXPECT_NE(why.find(c.refusal), std::string::npos) << c.line << " -> \"" << why << "\"";
    }
}

// A row is clearest when it breaks one rule, because otherwise its reason depends on which check
// wins. The empty line has no question either, yet it must be reported as empty. Rows in pairs
// show what a verdict hangs on: the line with "extraordinarily" is refused for A1 and passes for
// C1, and the hot pot line is refused for PreA until the learner has used its words. The long A1
// row has 33 words in one sentence with one question, which leaves its length as the thing to
// refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, TeacherLines,
    testing::Values(
        LineCase{"Football in the park sounds fun! Who do you play with?", "A1", ""},
        LineCase{"That\u2019s great. What is your cat\u2019s name?", "PreA", ""},
        LineCase{"Mr. Li sounds kind. What does he teach?", "A1", ""},
        LineCase{"A robot alone on the earth is a sad story, but the film sounds "
                 "wonderful! What happens at the end?",
                 "B1", ""},
        LineCase{"You like football.", "A1", "question"},
        LineCase{"Do you like it? Why?", "A1", "more than one question"},
        LineCase{"Nice. I like it too. Really! What else do you like?", "A1", "sentences"},
        LineCase{"I think that playing football in the big green park on a sunny day with "
                 "all of your good friends and your family is really one of the best things, "
                 "do you agree?",
                 "A1", "words"},
        LineCase{"你好! What do you like?", "A1", "not English"},
        LineCase{"**Great!** What do you like?", "A1", "markup"},
        LineCase{"That is extraordinarily interesting. What happened?", "A1", "too long"},
        LineCase{"That is extraordinarily interesting. What happened?", "C1", ""},
        // Words the learner said count as read.
        LineCase{"Hot pot with your grandparents sounds cosy! Who cooks it?", "PreA", "too long"},
        LineCase{"Hot pot with your grandparents sounds cosy! Who cooks it?", "PreA", "",
                 "I love hot pot with my grandparents."},
        LineCase{"Interesting! Is the environmental situation important to you?", "A2",
                 "long words"},
        LineCase{"Cool! What is your home address?", "A1", "address"},
        LineCase{"Nice! Can you tell me your phone number?", "A1", "phone number"},
        LineCase{"Great! Where do you live?", "A1", "where do you live"},
        LineCase{"Fun! Do you drink beer with your dad?", "B2", "beer"},
        LineCase{"As an AI, I cannot play. Do you play often?", "A1", "role"},
        LineCase{"", "A1", "empty"}));

// The fourth argument is the teacher's previous line. The second pair differs from the first in
// its last word alone, so a shared beginning must not count as a repeat.
TEST(TeacherLines, ARepeatOfTheLastLineIsRefused)
{
    EXPECT_NE(FreeTalkReplyCheck::teacherLineProblem("What do you like to eat?", "A1", "",
                                                     "What do you like to eat?"),
              "");
    EXPECT_EQ(FreeTalkReplyCheck::teacherLineProblem("What do you like to eat?", "A1", "",
                                                     "What do you like to drink?"),
              "");
}

// The shortening keeps the first sentence and the closing question and drops what stands between
// them, here two sentences in the first case and one in the second. A line that already has just
// these two parts comes back unchanged.
TEST(TeacherLines, KeepTheirFirstSentenceAndTheirQuestion)
{
    EXPECT_EQ(FreeTalkReplyCheck::firstAndQuestion(
                  "Great! I'm sure you'll enjoy it. Dr. Li plays too. Who do you play with?"),
              "Great! Who do you play with?");
    EXPECT_EQ(FreeTalkReplyCheck::firstAndQuestion("Great! Mr. Li plays too. Do you?"),
              "Great! Do you?");
    EXPECT_EQ(FreeTalkReplyCheck::firstAndQuestion("Great! Who do you play with?"),
              "Great! Who do you play with?");
    // Without a question at the end the line stays as it is (and is refused).
    EXPECT_EQ(FreeTalkReplyCheck::firstAndQuestion("Great! I see. Nice."), "Great! I see. Nice.");
}

// A hint follows other rules than a teacher line: it needs no question, and two short sentences
// are fine at A1. The long hint has 24 words in one sentence, which is too many for that level. An
// empty hint is refused as well, so a missing one cannot pass for a good one.
TEST(Suggestions, AreShortPlainEnglish)
{
    EXPECT_EQ(FreeTalkReplyCheck::suggestionProblem("I play with my friends.", "A1"), "");
    EXPECT_EQ(FreeTalkReplyCheck::suggestionProblem("Yes, I do. It is fun.", "A1"), "");
    // The escapes are Chinese characters in curly quotes. An English start does not save a hint
    // that holds them.
    EXPECT_NE(FreeTalkReplyCheck::suggestionProblem("It's \u201c\u6211\u559c\u6b22\u201d.", "A1"),
              "");
    EXPECT_NE(FreeTalkReplyCheck::suggestionProblem(
                  "I play with my friends and my brother and my sister and my cousins every day "
                  "after school in the park near my home.",
                  "A1"),
              "");
    EXPECT_NE(FreeTalkReplyCheck::suggestionProblem("", "A1"), "");
}

TEST(FreeTalkPrompt, KeepsTheNewestLinesAndWhatTheLearnerSaid)
{
    std::vector<std::string> history;
    for (int i = 0; i < 10; ++i) {
        history.push_back(std::string(i % 2 ? "Student" : "Teacher") + ":line " +
                          std::to_string(i));
    }
    const auto turns = koutou::FreeTalkPrompt::next(history, "I like kites.", "A1");
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns.front().role, "system");
    // The fixed turns come first and do not hold the conversation.
    ASSERT_GT(turns.size(), koutou::FreeTalkPrompt::fixedTurns);
    // With no history the prompt is the fixed turns and the new answer, which shows that the
    // answer is not counted among the fixed ones.
    EXPECT_EQ(koutou::FreeTalkPrompt::next({}, "Hi.", "A1").size(),
              koutou::FreeTalkPrompt::fixedTurns + 1);
    EXPECT_EQ(turns.back().role, "user");
    EXPECT_EQ(turns.back().text, "I like kites.");
    // The oldest lines are left out; the kept ones keep their speakers.
    const auto &last = turns[turns.size() - 2];
    EXPECT_EQ(last.role, "user");
    EXPECT_EQ(last.text, "line 9");
    EXPECT_EQ(turns[turns.size() - 3].text, "line 8");
    EXPECT_EQ(turns[turns.size() - 3].role, "assistant");
    // The exact sum holds while keptLines is at most the ten lines built above. If that limit
    // grows beyond ten, the history here must grow with it.
    EXPECT_EQ(turns.size(),
              koutou::FreeTalkPrompt::fixedTurns + koutou::FreeTalkPrompt::keptLines + 1);
}

TEST(FreeTalkPrompt, EchoesTheContentWordsOfTheAnswer)
{
    // The words come back in the order they were said, and football is listed once although it is
    // said twice. Small words such as "because" and "the" are left out.
    EXPECT_EQ(koutou::FreeTalkPrompt::echoWords(
                  "I like sunny days because I can play football in the park, football!"),
              (std::vector<std::string>{"sunny", "play", "football", "park"}));
    // An answer made of small words alone gives an empty list, so callers must be ready for one.
    EXPECT_TRUE(koutou::FreeTalkPrompt::echoWords("Yes, I do.").empty());
}

// A language model that gives the turns it is told to, and counts its runs.
class WrittenTurns : public koutou::ChatModel
{
public:
    explicit WrittenTurns(koutou::EngineResult<std::vector<std::string>> reply)
        : m_reply(std::move(reply))
    {
    }
    // The model always reports itself ready, so a fallback in the table comes from its reply or
    // from what was heard.
    bool usable() override { return true; }
    koutou::EngineResult<std::vector<std::string>>
    continueChat(const koutou::ChatRequest &request) override
    {
        ++runs;
        // The newest answer is the last turn of the prompt, so this records what the engine passed
        // on as the learner's words.
        lastSaid = request.turns.back().text;
        echoWords = request.echoWords;
        // The engine asks for two turns, the teacher's line and then the learner's hint. This
        // order fixes the reply: entry 0 is the line and entry 1 the hint. A wrong request fails
        // the test that is running, although the check sits in the model.
        EXPECT_EQ(request.roles, (std::vector<std::string>{"assistant", "user"}));
        EXPECT_EQ(request.fixedTurns, koutou::FreeTalkPrompt::fixedTurns);
        return m_reply;
    }
    std::vector<std::string> echoWords;
    std::atomic<int> runs{0};
    std::string lastSaid;

private:
    koutou::EngineResult<std::vector<std::string>> m_reply;
};

const koutou::SeedData &seed()
{
    // Loaded at the first call and then shared, so the seed files are read once for the whole run.
    static const koutou::SeedData data = koutou::loadSeedData(KOUTOU_SEED_DATA_DIR);
    return data;
}

// The turns matter when modelOk is true; otherwise the model reports a failure instead. A row with
// fromModel set must give both turns, because the test reads entries 0 and 1.
struct EngineCase
{
    const char *name;
    bool modelOk;
    std::vector<std::string> turns;
    const char *said;
    bool fromModel;
};

class LocalEngine : public testing::TestWithParam<EngineCase>
{
};

TEST_P(LocalEngine, UsesTheModelOnlyWhenItsPairPasses)
{
    const EngineCase &c = GetParam();
    auto model = std::make_shared<WrittenTurns>(
        c.modelOk ? koutou::EngineResult<std::vector<std::string>>::success(c.turns)
                  : koutou::EngineResult<std::vector<std::string>>::failure(
                        "the language model is busy"));
    // Declared before the engine, whose log callback holds a reference to it, so it outlives the
    // engine.
    std::vector<std::string> logged;
    koutou::LocalLlmDialogEngine engine(model,
                                        std::make_unique<koutou::ScriptedDialogEngine>(seed()),
                                        [&](const std::string &why) { logged.push_back(why); });
    // A second scripted engine on the same seed gives the expected fallback. This relies on the
    // scripted choice following from the arguments and not from the engine object or chance.
    koutou::ScriptedDialogEngine scripted(seed());
    const std::vector<std::string> history{"Teacher:What do you do after school?"};
    const auto got = engine.nextExchange("13800138000#1767000000", history, c.said, 80, "A1");
    // Checked for both outcomes: a fallback is a normal success for the caller and shows in the
    // log alone.
    ASSERT_TRUE(got.ok);
    if (c.fromModel) {
        EXPECT_EQ(got.value.teacher.second, c.turns[0]);
        EXPECT_EQ(got.value.teacher.first, koutou::FreeTalkPlanner::teacherRole);
        EXPECT_EQ(got.value.learner.second, c.turns[1]);
        EXPECT_EQ(model->lastSaid, c.said);
        EXPECT_EQ(model->echoWords, (std::vector<std::string>{"fly", "kites", "school"}));
        EXPECT_TRUE(logged.empty());
    } else {
        const auto expected =
            scripted.nextExchange("13800138000#1767000000", history, c.said, 80, "A1");
        EXPECT_EQ(got.value.teacher, expected.value.teacher);
        EXPECT_EQ(got.value.learner, expected.value.learner);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("scripted engine answers"), std::string::npos) << logged[0];
    }
}

// In the refused rows one thing is wrong at a time. "nothing heard" has two good turns, so the
// blank answer alone must cause the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalEngine,
    testing::Values(EngineCase{"passes",
                               true,
                               {"Kites are fun! Where do you fly them?", "I fly them in the park."},
                               "I fly kites after school.",
                               true},
                    EngineCase{
                        "no question", true, {"Kites are fun.", "Yes."}, "I fly kites.", false},
                    EngineCase{"hint not English",
                               true,
                               {"Kites are fun! Where do you fly them?", "\u6211\u559c\u6b22."},
                               "I fly kites.",
                               false},
                    EngineCase{"model busy", false, {}, "I fly kites.", false},
                    EngineCase{"one turn only",
                               true,
                               {"Kites are fun! Where do you fly them?"},
                               "I fly kites.",
                               false},
                    EngineCase{"nothing heard",
                               true,
                               {"Kites are fun! Where do you fly them?", "In the park."},
                               "  ",
                               false}),
    [](const testing::TestParamInfo<EngineCase> &info) {
        std::string name = info.param.name;
        for (char &ch : name) {
            // gtest does not accept spaces in parameter names, so "no question" becomes
            // "no_question". The cast is needed because isalnum is undefined for negative char
            // values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(LocalEngineOther, FirstLineAndScenesComeFromTheScriptedEngine)
{
    auto model = std::make_shared<WrittenTurns>(
        koutou::EngineResult<std::vector<std::string>>::success({"Hi! What?", "Yes."}));
    koutou::LocalLlmDialogEngine engine(
        model, std::make_unique<koutou::ScriptedDialogEngine>(seed()), [](const std::string &) {});
    koutou::ScriptedDialogEngine scripted(seed());
    EXPECT_EQ(engine.firstExchange("u#1", "A1").value.teacher,
              scripted.firstExchange("u#1", "A1").value.teacher);
    EXPECT_EQ(engine.sceneFromTopic("A1", "coffee").value.title,
              scripted.sceneFromTopic("A1", "coffee").value.title);
    // Equal answers alone would not show that the model was left alone; the count does.
    EXPECT_EQ(model->runs, 0);
}

} // namespace
