// Bad input over real HTTP: every path answers malformed, wrong-typed,
// missing, unknown, out-of-range and hostile values with a failure reply in
// its own error key, the server stays up, and nothing stored changes.
#include "TestEngines.h"
#include "TestServer.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace koutou;
using namespace koutou::test;
using nlohmann::json;

namespace {

const std::string kUser = TestServer::kSeedLearner;

const std::vector<std::string> kLowerCaseErrorPaths = {
    "/logic/user/getUserInfo", "/logic/user/getVerifyCode", "/logic/user/loginByPhone",
    "/logic/user/updateNickName", "/logic/content/getAudioData"};

const std::vector<std::string> kAllPaths = {"/logic/user/getUserInfo",
                                            "/logic/user/getVerifyCode",
                                            "/logic/user/loginByPhone",
                                            "/logic/contentGen/qxtts/realtime",
                                            "/logic/api/qxasr",
                                            "/logic/api/qxScore",
                                            "/logic/content/createSceneByImage",
                                            "/gpu/api/qxqa",
                                            "/logic/contentGen/qxmt/realtime",
                                            "/logic/content/getSceneInfo",
                                            "/logic/content/addPracticeReport",
                                            "/logic/api/getFirstQAPair",
                                            "/logic/api/getNextQAPair",
                                            "/logic/content/getAudioData",
                                            "/logic/content/addScene",
                                            "/logic/content/getImageTransInfo",
                                            "/logic/content/createSceneByText",
                                            "/logic/content/getRecommendScene",
                                            "/logic/content/deleteScene",
                                            "/logic/content/favoriteScene",
                                            "/logic/content/unfavoriteScene",
                                            "/logic/content/getFavoriteScene",
                                            "/logic/content/getPracticeHistory",
                                            "/logic/content/getPracticeInfoById",
                                            "/logic/course/getCourseList",
                                            "/logic/course/getRecommendCourse",
                                            "/logic/course/getCourseContent",
                                            "/logic/course/submitStudyState",
                                            "/logic/course/getFirstTestItem",
                                            "/logic/course/getNextTestItem",
                                            "/logic/user/submitSettingInfo",
                                            "/logic/user/getSettingInfo",
                                            "/logic/user/updateNickName",
                                            "/logic/content/deleteUser"};

std::string errorKeyOf(const std::string &path)
{
    const bool lower = std::find(kLowerCaseErrorPaths.begin(), kLowerCaseErrorPaths.end(), path) !=
                       kLowerCaseErrorPaths.end();
    return lower ? "errorMsg" : "ErrorMsg";
}

struct BadCase
{
    std::string path;
    std::string body; // sent as it is
};

std::vector<BadCase> badCases()
{
    std::vector<BadCase> cases;
    // Malformed bodies and missing or wrong-typed users on every path.
    for (const std::string &path : kAllPaths) {
        for (const char *body :
             {"not json", "{\"userId\": ", "[1, 2]", "\"text\"", "null", "{}", "{\"userId\": 5}",
              "{\"userId\": [\"13800138000\"]}", "\xff\xfe{}"}) {
            cases.push_back({path, body});
        }
    }
    const auto withUser = [](json body, const std::string &user = kUser) {
        body["userId"] = user;
        return body.dump();
    };
    // Unknown learners on the paths that need one.
    for (const char *path : {"/logic/user/getUserInfo", "/logic/user/getSettingInfo",
                             "/logic/content/getRecommendScene", "/logic/content/deleteUser",
                             "/logic/course/getFirstTestItem", "/logic/user/updateNickName"}) {
        cases.push_back(
            {path, withUser({{"type", "system"}, {"start", 0}, {"count", 10}, {"nickName", "x"}},
                            "13999999999")});
    }
    // Paging out of range.
    for (const char *path : {"/logic/content/getRecommendScene", "/logic/content/getFavoriteScene",
                             "/logic/content/getPracticeHistory"}) {
        for (const json &start :
             {json(-1), json(1e30), json(1099511627776LL), json(1.5), json("10"), json(nullptr)}) {
            cases.push_back(
                {path, withUser({{"type", "system"}, {"start", start}, {"count", 10}})});
        }
        for (const json &count : {json(0), json(-10), json(1e30), json(18446744073709551615ULL),
                                  json(2.5), json(true)}) {
            cases.push_back({path, withUser({{"type", "system"}, {"start", 0}, {"count", count}})});
        }
    }
    // Unknown ids.
    cases.push_back({"/logic/content/getSceneInfo", withUser({{"scId", "no-such-scene"}})});
    cases.push_back({"/logic/content/getPracticeInfoById", withUser({{"reportId", "rp-0000"}})});
    cases.push_back(
        {"/logic/course/getCourseContent", withUser({{"rankId", "A1"}, {"unitId", "Lesson 404"}})});
    cases.push_back({"/logic/course/getCourseList", withUser({{"rankId", "A9"}})});
    cases.push_back({"/logic/content/favoriteScene", withUser({{"scId", "no-such-scene"}})});
    cases.push_back({"/logic/content/deleteScene", withUser({{"scId", "hotel-check-in"}})});
    cases.push_back(
        {"/logic/content/addPracticeReport", withUser({{"reportInfo",
                                                        {{"scId", "no-such-scene"},
                                                         {"scType", "DIALOG"},
                                                         {"reportInfo",
                                                          {{"totalScore", 1},
                                                           {"fluScore", 1},
                                                           {"pronScore", 1},
                                                           {"sentInfo", json::array()}}}}}})});
    cases.push_back(
        {"/logic/content/addPracticeReport", withUser({{"reportInfo",
                                                        {{"scId", "hotel-check-in"},
                                                         {"scType", "DIALOG"},
                                                         {"reportInfo",
                                                          {{"totalScore", 101},
                                                           {"fluScore", 1},
                                                           {"pronScore", 1},
                                                           {"sentInfo", json::array()}}}}}})});
    // Invalid Base64 in every audio and photo key.
    cases.push_back({"/logic/api/qxScore",
                     withUser({{"text", "Hi"}, {"audioData", "!!!!"}, {"voiceId", "a#0#1"}})});
    cases.push_back({"/logic/api/qxasr",
                     withUser({{"language", "English"}, {"audioData", "A==="}, {"voiceId", "a"}})});
    cases.push_back({"/logic/api/getNextQAPair", withUser({{"voiceId", kUser + "#1#0#1#R"},
                                                           {"audioData", "A"},
                                                           {"history", json::array()}})});
    cases.push_back({"/logic/content/getImageTransInfo",
                     withUser({{"imageId", "ImageId_xxxxxx"}, {"imageData", "****"}})});
    // Hostile ids wherever an id goes into a lookup.
    const std::vector<std::string> hostile = {"a\"b",
                                              "x' OR '1'='1",
                                              "'; DROP TABLE scenes; --",
                                              "../../koutou.db",
                                              std::string("hotel-check-in\0x", 16),
                                              std::string(10000, 'a'),
                                              "%00",
                                              "QXCourse_A1_../../x_words_1"};
    for (const std::string &id : hostile) {
        cases.push_back({"/logic/user/getUserInfo", json{{"userId", id}}.dump()});
        cases.push_back({"/logic/content/getSceneInfo", withUser({{"scId", id}})});
        cases.push_back({"/logic/content/getPracticeInfoById", withUser({{"reportId", id}})});
        cases.push_back({"/logic/content/getAudioData", withUser({{"voiceId", id}})});
        cases.push_back(
            {"/logic/course/getCourseContent", withUser({{"rankId", "A1"}, {"unitId", id}})});
        cases.push_back({"/logic/course/getCourseList", withUser({{"rankId", id}})});
        cases.push_back(
            {"/logic/course/getNextTestItem",
             withUser({{"testId", id}, {"testItemInfo", {{"seq", 0}, {"result", 0}}}})});
        cases.push_back({"/logic/content/favoriteScene", withUser({{"scId", id}})});
        cases.push_back({"/logic/content/deleteScene", withUser({{"scId", id}})});
        cases.push_back(
            {"/logic/user/loginByPhone", json{{"phoneNumber", id}, {"code", 1234}}.dump()});
        cases.push_back(
            {"/logic/user/submitSettingInfo", withUser({{"level", id}, {"speed", "正常"}})});
    }
    return cases;
}

} // namespace

TEST(BadInput, EveryBadRequestGetsAFailureReplyAndChangesNothing)
{
    auto calls = std::make_shared<EngineCalls>();
    TestServer server([calls](const EngineContext &) { return makeTestEngines(calls); });
    const std::string before = server.storeSnapshot();
    int checked = 0;
    for (const BadCase &c : badCases()) {
        const auto result = server.postRaw(c.path, c.body);
        ASSERT_TRUE(result) << c.path << " " << c.body.substr(0, 60)
                            << ": the server did not answer";
        const json reply = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(reply.is_object()) << c.path << ": " << result->body.substr(0, 100);
        EXPECT_TRUE(reply["retCode"].is_number_integer()) << c.path;
        EXPECT_NE(reply["retCode"], 0) << c.path << " " << c.body.substr(0, 80);
        const std::string key = errorKeyOf(c.path);
        EXPECT_TRUE(reply.contains(key) && reply[key].is_string() &&
                    !reply[key].get<std::string>().empty())
            << c.path << " has no " << key << ": " << reply.dump().substr(0, 120);
        ++checked;
    }
    EXPECT_GT(checked, 400);
    EXPECT_EQ(server.storeSnapshot(), before);
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", kUser}})["retCode"], 0)
        << "still up";
}

// Each kind of path has its own body limit; a body past it is refused with
// retCode 1 before it is parsed, whether its length is announced or not, and
// the server keeps serving.
TEST(BadInput, ABodyOverItsPathsLimitIsRefusedWithAFailureReply)
{
    TestServer server;
    struct Case
    {
        const char *path;
        const char *bigKey;
        std::size_t bytes;
        const char *successKey;
    };
    const Case cases[] = {
        {"/logic/user/getUserInfo", "nickName", 64 * 1024, "errorMsg"},
        {"/logic/content/getRecommendScene", "type", 64 * 1024, "SceneInfoItems"},
        {"/logic/content/addPracticeReport", "reportInfo", 1024 * 1024, "ErrorMsg"},
        {"/logic/contentGen/qxmt/realtime", "text", 1024 * 1024, "resourceId"},
        {"/logic/api/qxScore", "audioData", 2560000 + 64 * 1024, "evalResult"},
        {"/logic/api/getNextQAPair", "audioData", 2560000 + 64 * 1024, "nextQA"},
        {"/logic/content/createSceneByImage", "imageData", 3 * 13981016 + 64 * 1024,
         "contentItems"},
        // Past every path's limit: the library's own refusal.
        {"/logic/api/qxScore", "audioData", 48u << 20, "evalResult"},
    };
    for (const Case &c : cases) {
        const std::string body =
            json{{"userId", kUser}, {c.bigKey, std::string(c.bytes, 'A')}}.dump();
        for (const bool announced : {true, false}) {
            SCOPED_TRACE(std::string(c.path) + (announced ? " with its length" : " chunked"));
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(120, 0);
            client.set_write_timeout(120, 0);
            const httplib::Result result =
                announced ? client.Post(c.path, body, "application/x-www-form-urlencoded")
                          : client.Post(
                                c.path,
                                [&body](std::size_t offset, httplib::DataSink &sink) {
                                    const std::size_t n =
                                        std::min<std::size_t>(1 << 16, body.size() - offset);
                                    sink.write(body.data() + offset, n);
                                    if (offset + n == body.size()) {
                                        sink.done();
                                    }
                                    return true;
                                },
                                "application/x-www-form-urlencoded");
            ASSERT_TRUE(result) << "no answer to an oversized body";
            EXPECT_EQ(result->status, 413);
            const json reply = json::parse(result->body, nullptr, false);
            EXPECT_EQ(reply["retCode"], 1);
            const std::string key = reply.contains("errorMsg") ? "errorMsg" : "ErrorMsg";
            EXPECT_EQ(reply[key], "请求内容过大");
            EXPECT_TRUE(reply.contains(c.successKey));
            if (c.bytes >= (48u << 20)) {
                break; // the library refuses a chunked body only at its end
            }
        }
    }
    // Just within the limit, the body is parsed and the path answers.
    const json within = server.post("/logic/user/getUserInfo",
                                    {{"userId", kUser}, {"padding", std::string(60000, ' ')}});
    EXPECT_EQ(within["retCode"], 0);

    // A small path builds no more values than it needs: a list of a thousand
    // numbers is refused, the same bytes as empty objects nested in a list
    // are skipped unbuilt and the request is served.
    json numbers = json::array();
    json objects = json::array();
    for (int i = 0; i < 1000; ++i) {
        numbers.push_back(0);
        objects.push_back(json::object());
    }
    const json refused =
        server.post("/logic/user/getUserInfo", {{"userId", kUser}, {"padding", numbers}});
    EXPECT_EQ(refused["retCode"], 1);
    EXPECT_EQ(refused["errorMsg"], "请求内容的值过多");
    EXPECT_TRUE(refused.contains("userInfo"));
    const json served =
        server.post("/logic/user/getUserInfo", {{"userId", kUser}, {"padding", objects}});
    EXPECT_EQ(served["retCode"], 0);
}

TEST(BadInput, TheBodyIsJsonWhateverItsContentType)
{
    TestServer server;
    const std::string body = json{{"userId", kUser}}.dump();
    for (const char *type : {"application/octet-stream", "application/x-www-form-urlencoded",
                             "text/plain", "application/json"}) {
        const auto result = server.postRaw("/logic/user/getUserInfo", body, type);
        ASSERT_TRUE(result);
        EXPECT_EQ(json::parse(result->body)["retCode"], 0) << type;
    }
    const auto unknown = server.postRaw("/logic/no/such/path", body);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(json::parse(unknown->body)["retCode"], 404);
}
