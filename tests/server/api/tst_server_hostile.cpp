// The server under hostile and careless clients, over raw sockets: slow and
// idle connections do not lock anyone out, requests are bounded before
// their bodies are read, pipelines are answered in order, ranges stay
// single, and writes are bounded per learner.
#include "Base64.h"
#include "RawConnection.h"
#include "TestEngines.h"
#include "TestServer.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

const std::string kUser = TestServer::kSeedLearner;

std::string post(const std::string &path, const std::string &body,
                 const std::string &extraFields = "")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extraFields + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string userInfoRequest()
{
    return post("/logic/user/getUserInfo", json{{"userId", kUser}}.dump());
}

// A normal read on a fresh connection gets its answer.
void expectAnswered(TestServer &server)
{
    RawConnection reader(server.port());
    ASSERT_TRUE(reader.send(userInfoRequest()));
    const auto reply = reader.readReply(30);
    ASSERT_TRUE(reply) << "a normal read was not answered";
    EXPECT_EQ(json::parse(reply->body)["retCode"], 0);
}

json bodyOf(const std::optional<RawReply> &reply)
{
    return reply ? json::parse(reply->body, nullptr, false) : json();
}

} // namespace

// More slow and idle connections than there are workers: each costs only
// its socket, so a normal read is still answered; a header not finished in
// time closes its connection.
TEST(Hostile, SlowAndIdleConnectionsLockNobodyOut)
{
    TestServer server({}, {}, KOUTOU_SOURCE_SEED_DIR, [](ServerConfig &config) {
        config.threads = 4;
        config.httpLimits.headerDeadline = std::chrono::milliseconds(1500);
    });
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 100; ++i) {
        // Slowloris: a header begun and never finished.
        held.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(held.back()->send("POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\n"));
        // Kept alive after one answer, then idle.
        held.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(held.back()->send(userInfoRequest()));
        ASSERT_TRUE(held.back()->readReply(30));
    }
    expectAnswered(server);
    EXPECT_TRUE(held.front()->closedWithin(60)) << "an unfinished header is held forever";
    expectAnswered(server);
}

// Three requests in one write get three replies, in the order sent.
TEST(Hostile, PipelinedRequestsAreAnsweredInOrder)
{
    TestServer server;
    RawConnection connection(server.port());
    std::string pipeline;
    for (const char *name : {"one", "two", "three"}) {
        pipeline += post("/logic/user/updateNickName",
                         json{{"userId", kUser}, {"nickName", name}}.dump());
    }
    pipeline += userInfoRequest();
    ASSERT_TRUE(connection.send(pipeline));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bodyOf(connection.readReply())["retCode"], 0) << "reply " << i;
    }
    EXPECT_EQ(bodyOf(connection.readReply())["userInfo"]["nickName"], "three");
}

// What a request announces is judged from its header alone: an unknown
// path, a length past the path's bound, a length that is no length and a
// POST without one are answered at once, none waiting for a body.
TEST(Hostile, RequestsAreJudgedBeforeTheirBodyIsRead)
{
    TestServer server;
    struct Case
    {
        const char *request;
        int status;
        int retCode;
    };
    const Case cases[] = {
        {"POST /no/such/path HTTP/1.1\r\nHost: x\r\nContent-Length: 40000000\r\n\r\n", 404, 404},
        {"GET /no/such/path HTTP/1.1\r\nHost: x\r\n\r\n", 404, 404},
        {"GET /pictures/scenes/airport-check-in.png HTTP/1.1\r\nHost: x\r\n"
         "Content-Length: 40000000\r\n\r\n",
         400, 1},
        {"POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\nContent-Length: 40000000\r\n\r\n",
         413, 1},
        {"POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", 400, 1},
        {"POST /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\n\r\n", 411, 1},
        {"PUT /logic/user/getUserInfo HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.send(c.request));
        const auto reply = connection.readReply(30);
        ASSERT_TRUE(reply) << "no answer without the body";
        EXPECT_EQ(reply->status, c.status);
        const json body = bodyOf(reply);
        EXPECT_EQ(body["retCode"], c.retCode);
        EXPECT_TRUE(body.contains("errorMsg") || body.contains("ErrorMsg"));
    }
    expectAnswered(server);
}

// Too many header fields, or too many bytes of them, are refused (a
// million fields once cost 245 MB).
TEST(Hostile, HeadersAreBoundedInCountAndSize)
{
    TestServer server;
    std::string many;
    for (int i = 0; i < 150; ++i) {
        many += "X-Field-" + std::to_string(i) + ": a\r\n";
    }
    const std::string huge = "X-Big: " + std::string(20000, 'a') + "\r\n";
    for (const std::string &fields : {many, huge}) {
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.send(post("/logic/user/getUserInfo",
                                         json{{"userId", kUser}}.dump(), fields)));
        const auto reply = connection.readReply(30);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 431);
        EXPECT_EQ(bodyOf(reply)["retCode"], 1);
    }
    // Within the bounds a request with a few dozen fields is served.
    std::string some;
    for (int i = 0; i < 40; ++i) {
        some += "X-Field-" + std::to_string(i) + ": a\r\n";
    }
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.send(post("/logic/user/getUserInfo", json{{"userId", kUser}}.dump(), some)));
    EXPECT_EQ(bodyOf(connection.readReply())["retCode"], 0);
}

// One range on the GET of a picture gives that slice; a list of ranges
// gives the whole file (never a multipart reply larger than it); a POST
// ignores Range.
TEST(Hostile, OnlyOneRangeOnlyOnPictures)
{
    TestServer server;
    const std::string picture = "/pictures/scenes/airport-check-in.png";
    const auto whole = server.get(picture);
    ASSERT_TRUE(whole && whole->status == 200);
    const std::size_t size = whole->body.size();
    const auto get = [&](const std::string &range) {
        RawConnection connection(server.port());
        EXPECT_TRUE(connection.send("GET " + picture + " HTTP/1.1\r\nHost: x\r\nRange: " + range +
                                    "\r\n\r\n"));
        return connection.readReply();
    };
    const auto slice = get("bytes=10-19");
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->status, 206);
    EXPECT_EQ(slice->body, whole->body.substr(10, 10));
    EXPECT_EQ(slice->headers.at("content-range"), "bytes 10-19/" + std::to_string(size));
    const auto tail = get("bytes=-5");
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->body, whole->body.substr(size - 5));
    std::string list = "bytes=0-0";
    for (int i = 1; i < 400; ++i) {
        list += "," + std::to_string(i) + "-" + std::to_string(i);
    }
    const auto many = get(list);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->status, 200);
    EXPECT_EQ(many->body.size(), size);
    const auto past = get("bytes=" + std::to_string(size) + "-");
    ASSERT_TRUE(past);
    EXPECT_EQ(past->status, 416);

    RawConnection connection(server.port());
    ASSERT_TRUE(connection.send(post("/logic/user/getUserInfo", json{{"userId", kUser}}.dump(),
                                     "Range: bytes=0-0,1-1\r\n")));
    const auto reply = connection.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(bodyOf(reply)["retCode"], 0);
}

// A photo body trickled slowly holds only its socket: another learner's
// photo is answered meanwhile.
TEST(Hostile, ASlowPhotoSenderHoldsUpNoOtherPhoto)
{
    auto calls = std::make_shared<EngineCalls>();
    TestServer server([calls](const EngineContext &) { return makeTestEngines(calls); });
    const std::string jpeg = base64::encode(std::vector<std::uint8_t>{
        0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9});
    const std::string body =
        json{{"userId", kUser}, {"imageId", "x"}, {"imageData", jpeg}}.dump();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        const std::string request = post("/logic/content/getImageTransInfo",
                                         body + std::string(1000000, ' '));
        ASSERT_TRUE(slow.back()->send(request.substr(0, request.size() / 2)));
    }
    RawConnection quick(server.port());
    ASSERT_TRUE(quick.send(post("/logic/content/getImageTransInfo", body)));
    const auto reply = quick.readReply(60);
    ASSERT_TRUE(reply) << "a photo waited behind a slow sender";
    EXPECT_EQ(bodyOf(reply)["retCode"], 0);
}

// A sender that announces a large body and then stalls is cut off as soon
// as it falls behind the slow rate, and the share of the body budget it
// held goes to the next learner's photo (which once waited until the whole
// announced body at that rate was due: here 1,000,000 bytes at 1 KiB/s).
TEST(Hostile, AStalledLargeBodyGivesItsBudgetBackSoon)
{
    auto calls = std::make_shared<EngineCalls>();
    TestServer server([calls](const EngineContext &) { return makeTestEngines(calls); },
                      {}, KOUTOU_SOURCE_SEED_DIR, [](ServerConfig &config) {
                          config.httpLimits.largeBodyBudget = 1024 * 1024;
                          config.httpLimits.minBytesPerSecond = 1024;
                          config.httpLimits.headerDeadline = std::chrono::milliseconds(2000);
                      });
    RawConnection stalled(server.port());
    ASSERT_TRUE(stalled.send("POST /logic/content/getImageTransInfo HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/json\r\nContent-Length: 1000000\r\n\r\n"
                             "{\"userId\": "));
    const std::string jpeg = base64::encode(std::vector<std::uint8_t>{
        0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9});
    // Past the small bodies' bound, so it needs the large budget the stalled one holds.
    const std::string body = json{{"userId", kUser}, {"imageId", "x"}, {"imageData", jpeg}}.dump() +
                             std::string(200000, ' ');
    RawConnection next(server.port());
    ASSERT_TRUE(next.send(post("/logic/content/getImageTransInfo", body)));
    EXPECT_TRUE(stalled.closedWithin(60))
        << "the stalled body held its share for its whole slow-rate time";
    const auto reply = next.readReply(60);
    ASSERT_TRUE(reply) << "the next photo waited behind a stalled body";
    EXPECT_EQ(bodyOf(reply)["retCode"], 0);
}

// Input the speech engines could never serve is bad input: retCode 1
// naming the key, with the request's voiceId echoed.
TEST(Hostile, BadInputToTheSpeechPathsNamesTheKey)
{
    auto calls = std::make_shared<EngineCalls>();
    TestServer server([calls](const EngineContext &) { return makeTestEngines(calls); });
    const std::string pcm = base64::encode(std::vector<std::uint8_t>(3200, 1));
    struct Case
    {
        const char *path;
        json body;
        const char *key;
    };
    const Case cases[] = {
        {"/logic/contentGen/qxtts/realtime",
         {{"speakerId", "9"}, {"data", "Hello"}, {"voiceId", "v1"}},
         "speakerId"},
        {"/logic/contentGen/qxtts/realtime",
         {{"speakerId", "1"}, {"data", "你好。"}, {"voiceId", "v2"}},
         "data"},
        {"/logic/api/qxScore", {{"text", "，。"}, {"audioData", pcm}, {"voiceId", "v3"}}, "text"},
        {"/logic/api/qxasr",
         {{"language", "French"}, {"audioData", pcm}, {"voiceId", "v4"}},
         "language"},
        {"/logic/api/qxScore", {{"text", "Hi"}, {"audioData", "!!"}, {"voiceId", "v5"}}, "audioData"},
    };
    for (const Case &c : cases) {
        json body = c.body;
        body["userId"] = kUser;
        const json reply = server.post(c.path, body);
        SCOPED_TRACE(reply.dump());
        EXPECT_EQ(reply["retCode"], 1);
        EXPECT_NE(reply["ErrorMsg"].get<std::string>().find(c.key), std::string::npos);
        EXPECT_EQ(reply["voiceId"], body["voiceId"]);
    }
    const json question = server.post("/gpu/api/qxqa", {{"userId", kUser},
                                                        {"prompt", ""},
                                                        {"questionId", "q7"}});
    EXPECT_EQ(question["retCode"], 1);
    EXPECT_EQ(question["questionId"], "q7");
}

// A report of 1000 sentences, each with its words, is as legal as the
// path's checks say, however many values it holds.
TEST(Hostile, ALegalReportOfAThousandSentencesIsStored)
{
    TestServer server;
    json sentences = json::array();
    for (int i = 0; i < 1000; ++i) {
        json words = json::array();
        for (const char *word : {"Could", "I", "see", "your", "passport"}) {
            words.push_back({{"word", word}, {"score", 80}, {"issue", ""}, {"tip", ""}});
        }
        sentences.push_back({{"voiceId", "hotel-check-in#" + std::to_string(i) + "#1"},
                             {"en", "Could I see your passport?"},
                             {"score", 80},
                             {"cn", nullptr},
                             {"words", words}});
    }
    const json reply = server.post(
        "/logic/content/addPracticeReport",
        {{"userId", kUser},
         {"reportInfo",
          {{"scId", "hotel-check-in"},
           {"scType", "DIALOG"},
           {"reportInfo",
            {{"totalScore", 80}, {"fluScore", 80}, {"pronScore", 80}, {"sentInfo", sentences}}}}}});
    EXPECT_EQ(reply["retCode"], 0) << reply.dump().substr(0, 200);
}

// Each learner's writes are bounded per hour and in their stored total,
// each refusal with its own retCode; another learner is not affected.
TEST(Hostile, WritesAreBoundedPerLearner)
{
    TestServer server({}, {}, KOUTOU_SOURCE_SEED_DIR, [](ServerConfig &config) {
        config.writeBounds.scenesPerHour = 5;
        config.writeBounds.storedBytes = 64 * 1024;
    });
    const auto addScene = [&](const std::string &user, std::size_t length) {
        return server.post("/logic/content/addScene",
                           {{"userId", user},
                            {"type", "WORD"},
                            {"contentItems",
                             {{{"role", ""}, {"en", std::string(length, 'a')}, {"cn", nullptr}}}}});
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(addScene(kUser, 10)["retCode"], 0) << i;
    }
    const json limited = addScene(kUser, 10);
    EXPECT_EQ(limited["retCode"], 9);
    EXPECT_FALSE(limited["ErrorMsg"].get<std::string>().empty());
    const std::string other = "13900000001";
    server.signIn(other);
    EXPECT_EQ(addScene(other, 10)["retCode"], 0);
    server.advanceClock(3601);
    EXPECT_EQ(addScene(kUser, 10)["retCode"], 0) << "the hour has passed";

    // The stored total: scenes of 900 characters until the bound.
    int stored = 0;
    json full;
    for (int i = 0; i < 200; ++i) {
        server.advanceClock(3601);
        full = addScene(other, 900);
        if (full["retCode"] != 0) {
            break;
        }
        ++stored;
    }
    EXPECT_GT(stored, 10);
    EXPECT_EQ(full["retCode"], 10);
    EXPECT_NE(full["ErrorMsg"], limited["ErrorMsg"]);
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", other}})["retCode"], 0);
}
