// The photo, translation and dialogue paths of the real koutou-server binary
// over HTTP: a printed page becomes practice lines and text boxes, seed
// sentences translate exactly, a topic becomes a dialog scene, free talk goes
// on turn by turn, and a configured language model is used without its key
// ever reaching the log.
#include "Base64.h"
#include "FakeChatEndpoint.h"
#include "ServerBinary.h"
#include "TextNormaliser.h"
#include "TextPageRenderer.h"

#include <gtest/gtest.h>

using koutou::testing::FakeChatEndpoint;
using koutou::testing::ServerBinary;
using koutou::testing::TextPageRenderer;
using nlohmann::json;

namespace {

// The tests share this user, so scenes made by one test can still be in the user's list in a later
// one. Look a scene up by its scId, not by its place in the list.
constexpr const char *learner = "13800138000";

// The server starts at the first call and then serves the tests that use it until the program
// ends. The test with a language model starts its own, since that needs other options.
ServerBinary &server()
{
    static ServerBinary instance;
    return instance;
}

std::string base64(const std::vector<std::uint8_t> &bytes)
{
    return koutou::base64::encode(bytes);
}

// The question is broken over two drawn lines and must come back as one sentence. The empty entry
// takes up a line of the page, so the last entry is drawn sixth.
const std::vector<std::string> pageLines{"At the Library",
                                         "",
                                         "A: Excuse me, where can I find books",
                                         "about animals?",
                                         "B: They are on the second floor.",
                                         "A: Thank you very much."};

TEST(LanguagePaths, ServerStarts)
{
    // The one place where a failed start prints the server's log; the other tests on the shared
    // server stop at ready() without it.
    ASSERT_TRUE(server().ready()) << server().log();
}

TEST(LanguagePaths, PhotoOfAPageBecomesPracticeLines)
{
    ASSERT_TRUE(server().ready());
    TextPageRenderer page(1200, 520);
    page.addLines(pageLines, 60, 40);
    const std::string photo = base64(page.jpeg(85));

    // In a JSON value {photo} becomes a list of one picture, and {photo, photo} further down a
    // list of two. The braces are therefore part of the request and must stay.
    const json dialog = server().post(
        "/logic/content/createSceneByImage",
        {{"userId", learner}, {"imageData", {photo}}, {"type", "DIALOG"}, {"imageId", "qxword"}},
        "application/octet-stream");
    ASSERT_EQ(dialog.value("retCode", -1), 0) << dialog.dump();
    // The outer list has one entry per photo, an entry is a list of lines, and a line is a pair of
    // speaker and text. The two halves of the question are joined with a space, the "A:" and "B:"
    // labels move into the first field, and the heading, which has no speaker, is left out.
    EXPECT_EQ(dialog["contentItems"],
              json::parse(R"([[["A", "Excuse me, where can I find books about animals?"],
                                                       ["B", "They are on the second floor."],
                                                       ["A", "Thank you very much."]]])"));
    ASSERT_EQ(dialog["imagesURLs"].size(), 1u);
    // The address from the reply is fetched again from the same server, so it has to lead to a
    // picture that was really stored, not just look like a link.
    const auto stored = server().get(dialog["imagesURLs"][0].get<std::string>());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);

    const json sentences = server().post("/logic/content/createSceneByImage",
                                         {{"userId", learner},
                                          {"imageData", {photo, photo}},
                                          {"type", "SENTENCE"},
                                          {"imageId", "word##1"}},
                                         "application/octet-stream");
    ASSERT_EQ(sentences.value("retCode", -1), 0) << sentences.dump();
    // Two photos give two entries, even though they show the same page. Here an entry is a list of
    // plain sentences without a speaker, so the second index picks a sentence and not a field.
    ASSERT_EQ(sentences["contentItems"].size(), 2u);
    EXPECT_EQ(sentences["contentItems"][0][1], "Excuse me, where can I find books about animals?");
}

TEST(LanguagePaths, PhotoTranslationFramesTheTextBlocks)
{
    ASSERT_TRUE(server().ready());
    TextPageRenderer page(1200, 520);
    page.addLines(pageLines, 60, 40);
    const json reply = server().post(
        "/logic/content/getImageTransInfo",
        {{"userId", learner}, {"imageId", "ImageId_xxxxxx"}, {"imageData", base64(page.jpeg(85))}});
    ASSERT_EQ(reply.value("retCode", -1), 0) << reply.dump();
    const json &boxes = reply["tboxList"];
    // The page has three speaker turns, so three blocks are the least; the heading may add
    // another.
    ASSERT_GE(boxes.size(), 3u);
    // The checks on this block run inside the loop and would be skipped without notice if no block
    // had its text. The flag turns that into a failure.
    bool foundThanks = false;
    for (const json &box : boxes) {
        const auto &b = box["bbox_2d"];
        ASSERT_EQ(b.size(), 4u);
        // A box is left, top, right, bottom in pixels of the sent picture. The left edge may lie
        // up to 10 pixels before the text, and the right edge must stay within the page width of
        // 1200.
        EXPECT_GE(b[0].get<int>(), 50); // the text starts 60 pixels in
        EXPECT_LE(b[2].get<int>(), 1200);
        EXPECT_LT(b[1].get<int>(), b[3].get<int>());
        if (box["text_content"] == "A: Thank you very much.") {
            foundThanks = true;
            // Not a sentence of the content: glosses, not a made-up translation.
            EXPECT_EQ(box["CN"], "逐词释义：Thank 感谢；you 你；very 非常；much 很多");
            // Drawn as the sixth line: 40 + 5 line heights from the top.
            EXPECT_NEAR(b[1].get<int>(), 40 + 5 * page.lineHeight(), page.lineHeight() / 2);
        }
    }
    EXPECT_TRUE(foundThanks) << boxes.dump();
}

// A dialog page: one block per speaker's turn (a turn over two lines is one
// block), each translated by itself, never a sentence made up and no mark doubled.
TEST(LanguagePaths, PhotoTranslationGivesOneBlockPerTurn)
{
    ASSERT_TRUE(server().ready());
    TextPageRenderer page(1200, 420);
    // Four drawn lines hold three turns: "your new school?" has no speaker and continues Amy's
    // question.
    page.addLines({"Tom: Good morning, Amy.", "Amy: Good morning, Tom. How is", "your new school?",
                   "Tom: It is great. I like my teacher."},
                  60, 40);
    const json reply = server().post(
        "/logic/content/getImageTransInfo",
        {{"userId", learner}, {"imageId", "ImageId_xxxxxx"}, {"imageData", base64(page.jpeg(85))}});
    ASSERT_EQ(reply.value("retCode", -1), 0) << reply.dump();
    std::vector<std::string> texts;
    for (const json &box : reply["tboxList"]) {
        // Stored before the check below, which reads the speaker's name back from the last entry.
        texts.push_back(box["text_content"]);
        const std::string cn = box["CN"];
        // A translation is either labelled as glosses or starts with the speaker's name and a
        // full-width colon. Taking the first three letters works because Tom and Amy both have
        // three; a speaker with a longer name would need another way to cut it.
        EXPECT_TRUE(cn.rfind("逐词释义：", 0) == 0 ||
                    cn.rfind(texts.back().substr(0, 3) + "：", 0) == 0)
            << texts.back() << " -> " << cn;
        // Marks can double where pieces translated apart are put together, for example when a
        // piece that ends in a full stop is followed by a comma.
        for (const char *doubled : {"！，", "。，", "？，", "，，", "。。", "：："}) {
            EXPECT_EQ(cn.find(doubled), std::string::npos) << cn;
        }
    }
    // The comparison also fixes the order, from the top of the page to the bottom, and leaves no
    // room for an extra block.
    EXPECT_EQ(texts, (std::vector<std::string>{"Tom: Good morning, Amy.",
                                               "Amy: Good morning, Tom. How is your new school?",
                                               "Tom: It is great. I like my teacher."}));
}

TEST(LanguagePaths, TranslationOfSeedAndOtherText)
{
    ASSERT_TRUE(server().ready());
    // The text is sent as the resourceId too, so the check of the echoed id below can compare it
    // with the sentence itself.
    auto translate = [](const std::string &text) {
        return server().post("/logic/contentGen/qxmt/realtime", {{"userId", learner},
                                                                 {"source", "English"},
                                                                 {"target", "Chinese"},
                                                                 {"text", text},
                                                                 {"resourceId", text}});
    };
    // Two English sentences come back as one Chinese sentence, so the pair is matched as a whole
    // and not sentence by sentence.
    const json seed = translate("Good afternoon. Are you ready to order?");
    EXPECT_EQ(seed["text"], "下午好，您准备好点餐了吗？");
    EXPECT_EQ(seed["resourceId"], "Good afternoon. Are you ready to order?");
    // Text the content does not hold gets the glosses of its words, labelled
    // as glosses, not a made-up sentence.
    const json other = translate("My grandmother grows tomatoes in the garden.");
    EXPECT_EQ(other.value("retCode", -1), 0);
    const std::string glosses = other.value("text", "");
    EXPECT_EQ(glosses.rfind("逐词释义：", 0), 0u) << glosses;
    EXPECT_NE(glosses.find("tomatoes 西红柿"), std::string::npos) << glosses;
    // Blank text is not an error: the reply is a success with an empty translation.
    const json empty = translate("   ");
    EXPECT_EQ(empty.value("retCode", -1), 0);
    EXPECT_EQ(empty["text"], ""); // the app shows its own "获取翻译失败" for it
    std::string huge;
    // The sentence has 21 characters with its space, so the loop stops after 429 copies at 9009.
    // The test asks for a normal reply at this length and leaves the translation itself open.
    while (huge.size() < 9000) {
        huge += "The weather is nice. ";
    }
    EXPECT_EQ(translate(huge).value("retCode", -1), 0);
}

TEST(LanguagePaths, TopicBecomesADialogScene)
{
    ASSERT_TRUE(server().ready());
    const json created =
        server().post("/logic/content/createSceneByText",
                      {{"userId", learner}, {"level", "A1"}, {"text", "我想练习在餐厅点餐"}});
    ASSERT_EQ(created.value("retCode", -1), 0) << created.dump();
    // Creating a scene returns its scId, and the lines are read with a second request, so this
    // also shows that the scene was kept.
    const json info = server().post("/logic/content/getSceneInfo",
                                    {{"userId", learner}, {"scId", created["scId"]}});
    ASSERT_EQ(info.value("retCode", -1), 0) << info.dump();
    const json &lines = info["sceneInfo"]["contentItems"];
    ASSERT_GE(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["role"], lines[i % 2]["role"]);
        EXPECT_TRUE(koutou::TextNormaliser::hasChinese(lines[i]["cn"].get<std::string>()));
    }
    EXPECT_NE(lines[0]["role"], lines[1]["role"]);
    // The same sentence opens the translation test above, so a change to it in the seed content
    // touches both tests.
    EXPECT_EQ(lines[0]["en"], "Good afternoon. Are you ready to order?");
}

// A scene by topic shows the picture of the scene it was written from.
TEST(LanguagePaths, TopicSceneShowsThePictureOfItsSource)
{
    ASSERT_TRUE(server().ready());
    // The requests all ask for A1, yet the last topic expects a picture whose name begins with b1:
    // the source scene may come from outside the level asked for.
    for (const auto &[topic, picture] : std::vector<std::pair<std::string, std::string>>{
             {"ordering coffee", "coffee-shop.png"},
             {"去医院看医生", "doctor-visit.png"},
             {"at the airport", "airport-check-in.png"},
             {"talking about films", "b1-lesson-3.jpg"}}) {
        const json created = server().post("/logic/content/createSceneByText",
                                           {{"userId", learner}, {"level", "A1"}, {"text", topic}});
        ASSERT_EQ(created.value("retCode", -1), 0) << created.dump();
        const json own =
            server().post("/logic/content/getRecommendScene",
                          {{"userId", learner}, {"type", "user"}, {"start", 0}, {"count", 50}});
        // As with the text block above, the picture is checked inside the loop, so the flag is
        // needed to notice a scene that is missing from the list.
        bool found = false;
        for (const json &item : own["SceneInfoItems"]) {
            if (item.value("scId", "") == created["scId"]) {
                found = true;
                ASSERT_EQ(item["imageURLs"].size(), 1u) << item.dump();
                const std::string url = item["imageURLs"][0];
                // Just the end of the address is compared, because the part before the file name
                // is the server's own choice.
                EXPECT_EQ(url.substr(url.size() - picture.size()), picture) << topic;
            }
        }
        EXPECT_TRUE(found) << own.dump();
    }
}

TEST(LanguagePaths, FreeTalkGoesOnTurnByTurn)
{
    ASSERT_TRUE(server().ready());
    const std::string conversation = std::string(learner) + "#1767000000";
    const json first =
        server().post("/logic/api/getFirstQAPair",
                      {{"userId", learner}, {"requestId", conversation}, {"userLevel", "A1"}});
    ASSERT_EQ(first.value("retCode", -1), 0) << first.dump();
    ASSERT_EQ(first["firstPair"].size(), 2u);
    // A pair holds the teacher's turn and then the learner's, each as speaker and text. The
    // history wants them joined as "speaker:text", and it starts with the teacher's line alone
    // because the learner has not spoken yet.
    std::vector<std::string> history{first["firstPair"][0][0].get<std::string>() + ":" +
                                     first["firstPair"][0][1].get<std::string>()};
    std::string lastTeacher = first["firstPair"][0][1];
    // One second of quiet speech as the learner's answer.
    const std::vector<std::uint8_t> silence(32000, 0);
    for (int turn = 0; turn < 3; ++turn) {
        const json next =
            server().post("/logic/api/getNextQAPair",
                          {{"userId", learner},
                           {"voiceId", conversation + "#" + std::to_string(turn) + "#1767000100#R"},
                           {"userLevel", "A1"},
                           {"audioData", base64(silence)},
                           {"history", history}});
        // This has to come before the check of retCode, or a server without a scorer would count
        // as a failure. Other errors lack this text and still fail below.
        if (next.value("retCode", -1) != 0 && next.dump().find("暂不可用") != std::string::npos) {
            GTEST_SKIP() << "the server has no speech scorer: " << next.dump();
        }
        ASSERT_EQ(next.value("retCode", -1), 0) << next.dump();
        const std::string teacher = next["nextQA"][0][1];
        EXPECT_FALSE(teacher.empty());
        // Compared with the line just before, which is the one the learner would notice being
        // repeated.
        EXPECT_NE(teacher, lastTeacher);
        // The learner's entry uses the text recognised from the audio, not the hint in nextQA. It
        // goes in before the new teacher line because it was said first.
        history.push_back(next["nextQA"][1][0].get<std::string>() + ":" +
                          next["evalResult"].value("text", ""));
        history.push_back(next["nextQA"][0][0].get<std::string>() + ":" + teacher);
        lastTeacher = teacher;
    }
}

TEST(LanguagePaths, AnswersAPrompt)
{
    ASSERT_TRUE(server().ready());
    const json reply = server().post("/gpu/api/qxqa", {{"userId", learner},
                                                       {"prompt", "What is your favourite food?"},
                                                       {"system", ""},
                                                       {"questionId", "q-1"}});
    ASSERT_EQ(reply.value("retCode", -1), 0) << reply.dump();
    // The id comes back unchanged, so the app can match an answer to its question. The answer
    // itself depends on the engine, so it just has to be non-empty.
    EXPECT_EQ(reply["questionId"], "q-1");
    EXPECT_FALSE(reply["text"].get<std::string>().empty());
}

TEST(LanguagePaths, ConfiguredModelWritesTheSceneAndItsKeyStaysSecret)
{
    // Created before the server, because its address goes into the server's options, and so
    // destroyed after it.
    FakeChatEndpoint model;
    model.reply(json{
        {"title", "在面包店"},
        {"text", "在面包店买早餐。"},
        {"lines",
         json::array({{{"role", "Baker"}, {"en", "Good morning!"}, {"cn", "早上好！"}},
                      {{"role", "Ann"}, {"en", "Some bread, please."}, {"cn", "请给我一些面包。"}},
                      {{"role", "Baker"}, {"en", "White or brown?"}, {"cn", "白的还是全麦的？"}},
                      {{"role", "Ann"}, {"en", "Brown, please."}, {"cn", "全麦的，谢谢。"}},
                      {{"role", "Baker"}, {"en", "Here you are."}, {"cn", "给你。"}},
                      {{"role", "Ann"}, {"en", "Thank you!"}, {"cn", "谢谢！"}}})}}
                    .dump());
    const std::string key = "sk-e2e-secret-4242";
    // The address and the model name go in as options, while the key is passed through the
    // environment.
    ServerBinary withModel({"--engine", "llm.url=" + model.url(), "--engine", "llm.model=tutor"},
                           {{"KOUTOU_ENGINE_LLM_KEY", key}});
    ASSERT_TRUE(withModel.ready()) << withModel.log();
    const json created = withModel.post("/logic/content/createSceneByText",
                                        {{"userId", learner}, {"level", "A1"}, {"text", "bakery"}});
    ASSERT_EQ(created.value("retCode", -1), 0) << created.dump();
    const json info = withModel.post("/logic/content/getSceneInfo",
                                     {{"userId", learner}, {"scId", created["scId"]}});
    ASSERT_EQ(info["sceneInfo"]["contentItems"].size(), 6u) << info.dump();
    // This line comes from the fake endpoint's reply, so the scene was written by the model and is
    // not a fallback.
    EXPECT_EQ(info["sceneInfo"]["contentItems"][0]["en"], "Good morning!");
    // Shows that the key was really read and sent. Without this, a key that was ignored would pass
    // the two checks below.
    EXPECT_EQ(model.authorization(), "Bearer " + key);
    EXPECT_EQ(withModel.log().find(key), std::string::npos) << "the key reached the log";
    EXPECT_EQ(created.dump().find(key), std::string::npos);
}

} // namespace
