// Sign-in, the user record, the nickname, the practice settings and account
// deletion, over HTTP.
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace koutou::test;
using nlohmann::json;

namespace {

json requestCode(TestServer &server, const std::string &phone)
{
    return server.post("/logic/user/getVerifyCode", {{"qxId", "QXOO1"}, {"phoneNumber", phone}});
}

json login(TestServer &server, const std::string &phone, json code)
{
    return server.post("/logic/user/loginByPhone", {{"phoneNumber", phone}, {"code", code}});
}

} // namespace

TEST(SignIn, ANewNumberSignsInWithItsCodeAndGetsTheDefaults)
{
    TestServer server;
    const std::string phone = "13912345678";
    const json reply = requestCode(server, phone);
    EXPECT_EQ(reply, (json{{"retCode", 0}}));
    const int code = server.lastCode(phone);
    // lastCode gives -1 when nothing was delivered, so the lower bound also proves that a code was
    // sent.
    ASSERT_GE(code, 0);
    ASSERT_LE(code, 9999);

    const json signedIn = login(server, phone, code);
    ASSERT_EQ(signedIn["retCode"], 0) << signedIn.dump();
    const json &info = signedIn["userInfo"];
    EXPECT_EQ(info["level"], "PreA");
    EXPECT_EQ(info["speed"], "正常");
    EXPECT_EQ(info["isTested"], false);
    // The default nickname ends in the last four digits of the number: 13912345678 gives 5678.
    EXPECT_EQ(info["nickName"], "学员5678");
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", phone}})["userInfo"], info);
}

// Each case gets a fresh server and one fresh code, and its act returns the reply to be judged.
// All the refusals share retCode 7 and differ in their message; a code outside the four-digit
// range counts as a plain wrong one.
TEST(SignIn, CodesAreSingleUseExpireAndDieAfterFiveWrongTries)
{
    struct Case
    {
        const char *name;
        std::function<json(TestServer &, const std::string &, int)>
            act; // returns the last sign-in reply
        const char *errorMsg;
    };
    const Case cases[] = {
        {"used twice",
         [](TestServer &s, const std::string &p, int code) {
             // This first sign-in succeeds and uses the code up; only the second reply is judged.
             login(s, p, code);
             return login(s, p, code);
         },
         "验证码已使用，请重新获取"},
        {"after five minutes",
         [](TestServer &s, const std::string &p, int code) {
             // Exactly 300 seconds: the code is already expired at the limit itself, not one
             // second after it.
             s.advanceClock(5 * 60);
             return login(s, p, code);
         },
         "验证码已过期，请重新获取"},
        {"wrong",
         [](TestServer &s, const std::string &p, int code) {
             // The next code up is certain to be wrong and still has at most four digits; the
             // remainder turns 9999 into 0.
             return login(s, p, (code + 1) % 10000);
         },
         "验证码错误"},
        {"right after five wrong tries",
         [](TestServer &s, const std::string &p, int code) {
             // The five wrong tries use up the code, so even the right one is refused on the sixth
             // try.
             for (int i = 0; i < 5; ++i) {
                 login(s, p, (code + 1) % 10000);
             }
             return login(s, p, code);
         },
         "验证码错误次数过多，请重新获取"},
        {"out of range",
         [](TestServer &s, const std::string &p, int) { return login(s, p, 123456); },
         "验证码错误"},
    };
    for (const Case &c : cases) {
        TestServer server;
        const std::string phone = "13700001111";
        requestCode(server, phone);
        const json reply = c.act(server, phone, server.lastCode(phone));
        EXPECT_EQ(reply["retCode"], 7) << c.name;
        EXPECT_EQ(reply["errorMsg"], c.errorMsg) << c.name;
        EXPECT_TRUE(reply.contains("userInfo")) << c.name;
        const bool signedInOnce = std::string(c.name) == "used twice";
        // A refused sign-in must not create the user, so the lookup finds one only in the case
        // whose first sign-in succeeded.
        EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", phone}})["retCode"],
                  signedInOnce ? 0 : 2)
            << c.name;
    }
}

TEST(SignIn, TheCodeIsComparedAsTheIntegerTheAppSends)
{
    // "0123" typed in the app arrives as 123; 4-digit codes below 1000 work.
    TestServer server;
    const std::string phone = "15000000000";
    // Codes are drawn at random, so the test asks again until one is small enough. If they are
    // spread evenly over 0 to 9999, one draw in ten is, and 200 draws all missing is next to
    // impossible.
    for (int attempt = 0; attempt < 200; ++attempt) {
        requestCode(server, phone);
        if (server.lastCode(phone) < 1000) {
            break;
        }
        // A number gets one code a minute; without this step the next request would be refused and
        // lastCode would stay the same.
        server.advanceClock(60);
    }
    const int code = server.lastCode(phone);
    ASSERT_LT(code, 1000) << "no code below 1000 in 200 draws";
    EXPECT_EQ(login(server, phone, code)["retCode"], 0);
}

TEST(SignIn, OneCodePerNumberAndMinuteNeverInTheReply)
{
    TestServer server;
    const std::string phone = "18612345678";
    ASSERT_EQ(requestCode(server, phone)["retCode"], 0);
    const int first = server.lastCode(phone);
    // 59 seconds is still too early, and the one second added further down makes the full minute.
    // That the request then passes also shows that the refused one did not start the wait again.
    server.advanceClock(59);
    const json again = requestCode(server, phone);
    EXPECT_EQ(again["retCode"], 4);
    EXPECT_EQ(again["errorMsg"], "验证码发送过于频繁，请稍后再试");
    // The refused request sends nothing and leaves the first code in place.
    EXPECT_EQ(server.lastCode(phone), first);
    EXPECT_EQ(requestCode(server, "18612345679")["retCode"], 0) << "another number is not limited";
    server.advanceClock(1);
    const json later = requestCode(server, phone);
    // Comparing the whole reply, not just retCode, makes the test fail if the code ever turned up
    // in an extra field.
    EXPECT_EQ(later, (json{{"retCode", 0}}));
}

TEST(SignIn, RefusesBadNumbersAndAppIds)
{
    TestServer server;
    struct Case
    {
        json body;
        const char *errorMsg;
    };
    // The first three numbers fail on their second digit, on having ten digits and on the country
    // prefix. The last one has the right digits but is sent as a JSON number instead of a string.
    const Case cases[] = {
        {{{"qxId", "QXOO1"}, {"phoneNumber", "12800138000"}}, "手机号格式不正确"},
        {{{"qxId", "QXOO1"}, {"phoneNumber", "1380013800"}}, "手机号格式不正确"},
        {{{"qxId", "QXOO1"}, {"phoneNumber", "+8613800138000"}}, "手机号格式不正确"},
        {{{"qxId", "QX001"}, {"phoneNumber", "13800138000"}},
         "应用标识无效"}, // zeros, not letters O
        {{{"phoneNumber", "13800138000"}}, "缺少参数 qxId"},
        {{{"qxId", "QXOO1"}, {"phoneNumber", 13800138000}}, "参数 phoneNumber 类型错误"},
    };
    for (const Case &c : cases) {
        const json reply = server.post("/logic/user/getVerifyCode", c.body);
        EXPECT_EQ(reply["retCode"], 1) << c.body.dump();
        EXPECT_EQ(reply["errorMsg"], c.errorMsg) << c.body.dump();
    }
    // Every request above was refused, including those for this very number, so no code may exist
    // for it.
    EXPECT_EQ(login(server, "13800138000", 1234)["errorMsg"], "请先获取验证码");
}

TEST(Profile, NicknameAndSettingsAreStored)
{
    TestServer server;
    const std::string user = TestServer::kSeedLearner;
    // The spaces around and inside the name are part of the test: the name is read back exactly as
    // sent, while one made of spaces alone is refused.
    EXPECT_EQ(
        server.post("/logic/user/updateNickName", {{"userId", user}, {"nickName", " 小 红 "}}),
        (json{{"retCode", 0}}));
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", user}})["userInfo"]["nickName"],
              " 小 红 ");
    const json blank =
        server.post("/logic/user/updateNickName", {{"userId", user}, {"nickName", "   "}});
    EXPECT_EQ(blank["errorMsg"], "昵称不能为空");

    const auto settings = [&] {
        return server.post("/logic/user/getSettingInfo", {{"userId", user}})["settingInfo"];
    };
    ASSERT_EQ(
        server.post(
            "/logic/user/submitSettingInfo",
            {{"userId", user}, {"level", "B2"}, {"speed", "快速"}, {"isTested", false}})["retCode"],
        0);
    // The whole object is compared: the settings hold level and speed only, and isTested is read
    // from the user record instead.
    EXPECT_EQ(settings(), (json{{"level", "B2"}, {"speed", "快速"}}));
    // Without "isTested" the flag stays as it was.
    server.post("/logic/user/submitSettingInfo",
                {{"userId", user}, {"level", "A2"}, {"speed", "慢速"}});
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", user}})["userInfo"]["isTested"],
              false);
    // The check above cannot tell a kept flag from one reset to false, so the flag is set to true
    // here and then left out once more.
    server.post("/logic/user/submitSettingInfo",
                {{"userId", user}, {"level", "C1"}, {"speed", "正常"}, {"isTested", true}});
    server.post("/logic/user/submitSettingInfo",
                {{"userId", user}, {"level", "C1"}, {"speed", "正常"}});
    EXPECT_EQ(server.post("/logic/user/getUserInfo", {{"userId", user}})["userInfo"]["isTested"],
              true);

    const json badLevel = server.post("/logic/user/submitSettingInfo",
                                      {{"userId", user}, {"level", "D9"}, {"speed", "正常"}});
    EXPECT_EQ(badLevel["retCode"], 2);
    // This path spells the key "ErrorMsg", while the nickname path above answers with "errorMsg".
    EXPECT_EQ(badLevel["ErrorMsg"], "等级不存在：D9");
    // The refused level leaves the stored settings at their last good values.
    EXPECT_EQ(settings(), (json{{"level", "C1"}, {"speed", "正常"}}));
}

TEST(Profile, DeletingTheAccountDeletesItsData)
{
    TestServer server;
    const std::string phone = "13611112222";
    ASSERT_EQ(server.signIn(phone)["retCode"], 0);
    // The account gets a favourite and a scene of its own, so that the deletion has something to
    // remove besides the user record.
    server.post("/logic/content/favoriteScene", {{"userId", phone}, {"scId", "hotel-check-in"}});
    const json added =
        server.post("/logic/content/addScene",
                    {{"userId", phone},
                     {"type", "WORD"},
                     {"contentItems", {{{"role", ""}, {"en", "pear"}, {"cn", nullptr}}}}});
    ASSERT_EQ(added["retCode"], 0);

    // The clock stands still in this test, so the second signIn below gets its code only if the
    // one-minute limit no longer holds for this number.
    EXPECT_EQ(server.post("/logic/content/deleteUser", {{"userId", phone}}),
              (json{{"retCode", 0}}));
    const json gone = server.post("/logic/user/getUserInfo", {{"userId", phone}});
    EXPECT_EQ(gone["retCode"], 2);
    EXPECT_EQ(gone["errorMsg"], "用户不存在");
    EXPECT_TRUE(gone.contains("userInfo"));

    // Signing in again starts from nothing.
    ASSERT_EQ(server.signIn(phone)["userInfo"]["level"], "PreA");
    const json favorites = server.post("/logic/content/getFavoriteScene",
                                       {{"userId", phone}, {"start", 0}, {"count", 10}});
    // The id from before the deletion is used again: the scene itself has to be gone, not just its
    // link to the old account.
    EXPECT_TRUE(favorites["SceneInfoItems"].empty());
    EXPECT_EQ(server.post("/logic/content/getSceneInfo",
                          {{"userId", phone}, {"scId", added["scId"]}})["retCode"],
              2);
    // Other learners keep theirs.
    EXPECT_EQ(
        server.post("/logic/user/getUserInfo", {{"userId", TestServer::kSeedLearner}})["retCode"],
        0);
}
