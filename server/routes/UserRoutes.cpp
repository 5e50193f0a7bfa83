/*
 * Reads, changes and deletes the record of a learner. Each handler first gets the user from the
 * request through requireUser, then checks the remaining input, and only then writes, so a refused
 * request leaves the stored record as it was.
 */
#include "Log.h"
#include "Routes.h"
#include "UserJson.h"
#include "Utf8.h"

namespace koutou {

using nlohmann::json;

// The paths do not all use the same error key: the user record and nickname register errorMsg, the
// others ErrorMsg. Keep each path's own spelling when copying a registration.
void addUserRoutes(Router &router, RouteContext &context)
{
    router.post("/logic/user/getUserInfo", ErrorKey::errorMsg, {{"userInfo", nullptr}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    return json{{"userInfo", userInfoJson(context.requireUser(body))}};
                });

    router.post("/logic/user/updateNickName", ErrorKey::errorMsg, json::object(),
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    const std::string nickname = body.text("nickName", {32, true, false});
                    // Only the test trims: a nickname of spaces is refused, but spaces around a
                    // real one are stored.
                    if (utf8::trim(nickname).empty()) {
                        throw badRequest("昵称不能为空");
                    }
                    context.stores.users.updateNickname(user.userId, nickname);
                    return json::object();
                });

    router.post("/logic/user/getSettingInfo", ErrorKey::ErrorMsg, {{"settingInfo", nullptr}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    return json{{"settingInfo", {{"level", user.level}, {"speed", user.speed}}}};
                });

    // The practice settings and, from the level test, "isTested" true. A
    // store without "isTested" leaves the flag as it was.
    router.post("/logic/user/submitSettingInfo", ErrorKey::ErrorMsg, json::object(),
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    // The level is checked before the speed, so with both wrong the level is the
                    // one reported.
                    const std::string level = context.requireLevel(body, "level");
                    const std::string speed = body.text("speed");
                    if (!context.isSpeed(speed)) {
                        throw notFound("语速不存在：" + speed);
                    }
                    // Level and speed are written together, after both have passed.
                    context.stores.users.updateSettings(user.userId, level, speed,
                                                        body.optionalBoolean("isTested"));
                    return json::object();
                });

    router.post("/logic/content/deleteUser", ErrorKey::ErrorMsg, json::object(),
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    // The user was copied out beforehand, so its id is still there for the log
                    // line once the record is gone.
                    context.stores.users.deleteWithAllData(user.userId);
                    log::info("deleted the account and all data of ", user.userId);
                    return json::object();
                });
}

} // namespace koutou
