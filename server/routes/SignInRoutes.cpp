/*
 * Signs a learner in by phone in two steps: one path has a code requested for a number, the other
 * hands number and code to the sign-in service and returns the user record. Nothing is remembered
 * here between the two.
 */
#include "Routes.h"
#include "UserJson.h"

namespace koutou {

using nlohmann::json;

void addSignInRoutes(Router &router, RouteContext &context)
{
    router.post("/logic/user/getVerifyCode", ErrorKey::errorMsg, json::object(),
                [&context](const RequestBody &body, const HttpRequest &) {
                    // Another app identifier is refused before a code is requested.
                    if (body.text("qxId") != "QXOO1") {
                        throw badRequest("应用标识无效");
                    }
                    context.signIn.requestCode(body.text("phoneNumber", {32, false, false}));
                    return json::object();
                });

    // "code" is the four digits read as an integer: "0123" arrives as 123.
    router.post("/logic/user/loginByPhone", ErrorKey::errorMsg, {{"userInfo", nullptr}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    const std::string phone = body.text("phoneNumber", {32, false, false});
                    const std::int64_t code = body.integer("code", INT32_MIN, INT32_MAX);
                    return json{{"userInfo", userInfoJson(context.signIn.signIn(phone, code))}};
                });
}

} // namespace koutou
