// Free talk on the real koutou-server with its language model: three
// spoken answers in a row, and each teacher line takes up what the learner
// said (a word of the answer as it was heard).
#include "Base64.h"
#include "FreeTalkPrompt.h"
#include "FreeTalkReplyCheck.h"
#include "ServerBinary.h"
#include "SpeechFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using koutou::testing::ServerBinary;
using nlohmann::json;

namespace {

// Serves both as the user id and as the part of the conversation id before '#'.
constexpr const char *learner = "13800138000";

std::string spoken(const std::string &text)
{
    // Each 16-bit sample becomes two bytes in the machine's own order, so 16000 samples give 32000
    // bytes before they are encoded.
    const std::vector<std::int16_t> pcm = koutou::fixture::spokenAt16k(text);
    std::vector<std::uint8_t> bytes(pcm.size() * 2);
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    return koutou::base64::encode(bytes);
}

// Whether the line names one of the answer's content words (or a word of
// the same stem: "football" / "footballs").
bool takesUp(const std::string &line, const std::string &heard)
{
    // The stem is the first five characters, or the whole of a shorter word: "football" and
    // "footballs" both give "footb", but "swim" does not match "swimming", whose stem is "swimm".
    const auto stem = [](const std::string &w) {
        return w.substr(0, std::min<std::size_t>(w.size(), 5));
    };
    std::set<std::string> said;
    for (const std::string &w : koutou::FreeTalkPrompt::echoWords(heard)) {
        said.insert(stem(w));
    }
    for (const std::string &w : koutou::FreeTalkReplyCheck::wordsOf(line)) {
        // Words of one or two letters in the teacher's line are passed over, so a match cannot
        // rest on one like "in".
        if (w.size() >= 3 && said.count(stem(w)) != 0) {
            return true;
        }
    }
    return false;
}

TEST(FreeTalkListens, EachTeacherLineTakesUpTheAnswer)
{
    ServerBinary server({"--engine", "llm.backend=local"});
    ASSERT_TRUE(server.ready()) << server.log();
    const std::string conversation = std::string(learner) + "#1767000000";
    const json first =
        server.post("/logic/api/getFirstQAPair",
                    {{"userId", learner}, {"requestId", conversation}, {"userLevel", "A1"}});
    ASSERT_EQ(first.value("retCode", -1), 0) << first.dump();
    // The opening can succeed without the model, so the log is what tells whether the model wrote
    // it. If it did not, the test has nothing to show and is skipped.
    if (server.log().find("written by the language model") == std::string::npos) {
        GTEST_SKIP() << "the language model is not installed (scripts/install-deps fetches it)";
    }
    std::vector<std::string> history{first["firstPair"][0][0].get<std::string>() + ":" +
                                     first["firstPair"][0][1].get<std::string>()};
    const std::vector<std::string> answers{"I play football in the park with my brother.",
                                           "I have a small dog called Lucky.",
                                           "We like to swim in the sea in summer."};
    for (std::size_t turn = 0; turn < answers.size(); ++turn) {
        const json next =
            server.post("/logic/api/getNextQAPair",
                        {{"userId", learner},
                         {"voiceId", conversation + "#" + std::to_string(turn) + "#1767000100#R"},
                         {"userLevel", "A1"},
                         {"audioData", spoken(answers[turn])},
                         {"history", history}});
        // Only a refusal that says the service is unavailable skips the test; another failing
        // retCode reaches the assertion below.
        if (next.value("retCode", -1) != 0 && next.dump().find("暂不可用") != std::string::npos) {
            GTEST_SKIP() << "the server has no speech recognition: " << next.dump();
        }
        ASSERT_EQ(next.value("retCode", -1), 0) << next.dump();
        // The teacher's line is measured against the recognised text, not the sentence spoken: a
        // misheard word is the one the teacher can take up.
        const std::string heard = next["evalResult"].value("text", "");
        const std::string teacher = next["nextQA"][0][1];
        const std::string hint = next["nextQA"][1][1];
        EXPECT_TRUE(takesUp(teacher, heard)) << "turn " << turn << ": heard \"" << heard
                                             << "\", the teacher said \"" << teacher << "\"\n"
                                             << server.log();
        EXPECT_EQ(koutou::FreeTalkReplyCheck::teacherLineProblem(teacher, "A1", heard), "")
            << teacher;
        EXPECT_FALSE(hint.empty());
        // The learner's entry goes in before the teacher's reply to it, so the next request
        // carries the talk in spoken order. The hint is only checked, not added.
        history.push_back(next["nextQA"][1][0].get<std::string>() + ":" + heard);
        history.push_back(next["nextQA"][0][0].get<std::string>() + ":" + teacher);
    }
    // A retCode of 0 does not tell whether an exchange was refused on the way, so the log is
    // searched for it.
    EXPECT_EQ(server.log().find("next exchange refused"), std::string::npos) << server.log();
}

} // namespace
