/*
 * Runs a level test over two routes: the first stores a new test and sends its opening item, the
 * second takes one answer at a time and sends the next item or the final result. The test's
 * progress is a JSON state in the store, tied to the learner; the plan makes the first state and
 * works out each later one from the state before it and the answer's score. The second route needs
 * the test id that the first one returned.
 */
#include "Routes.h"
#include "SecureRandom.h"

namespace koutou {

using nlohmann::json;

void addLevelTestRoutes(Router &router, RouteContext &context)
{
    router.post("/logic/course/getFirstTestItem", ErrorKey::ErrorMsg,
                {{"testItem", nullptr}, {"testId", ""}, {"totalNum", 0}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    if (context.levelTest.isEmpty()) {
                        throw notFound("暂无测试题目");
                    }
                    const std::string testId = "test-" + secure_random::hex(8);
                    const json state = context.levelTest.start();
                    context.stores.levelTests.create(testId, user.userId, state, context.now());
                    return json{{"testItem", context.levelTest.currentItem(state)},
                                {"testId", testId},
                                {"totalNum", context.levelTest.totalItems()}};
                });

    // The answer of the item the test waits for moves the test on. The same
    // answer sent again (its reply was lost) gets the same reply again.
    router.post(
        "/logic/course/getNextTestItem", ErrorKey::ErrorMsg, {{"isFinish", false}},
        [&context](const RequestBody &body, const HttpRequest &) {
            const User user = context.requireUser(body);
            const std::string testId = body.text("testId");
            const RequestBody answer = body.object("testItemInfo");
            const int seq = static_cast<int>(answer.integer("seq", 0, 10000, true));
            // The cast drops the fraction, so 79.9 counts as 79.
            const int result = static_cast<int>(answer.number("result", 0, 100));
            // The id inside the item may be left out, but when present it must match the outer
            // one.
            if (answer.hasValue("testId") && answer.text("testId") != testId) {
                throw badRequest("参数 testItemInfo.testId 与 testId 不一致");
            }
            const auto state =
                context.stores.levelTests.update(testId, user.userId, [&](const json &current) {
                    const int expected = current.at("seq").get<int>();
                    const bool finished = current.at("finished").get<bool>();
                    // While the test waits for item 4, a 4 is scored, a 3 is taken as a resend and
                    // changes nothing, and 2 or 5 is refused. Once the test is finished, the
                    // resend is the one whose number equals the stored one.
                    if (finished ? seq == expected : seq == expected - 1) {
                        return current; // the reply to this answer was lost
                    }
                    if (finished || seq != expected) {
                        throw badRequest("题目序号不符");
                    }
                    return context.levelTest.answer(current, result);
                });
            if (!state) {
                throw notFound("测试不存在");
            }
            if (state->at("finished").get<bool>()) {
                return json{{"isFinish", true}, {"testResult", state->at("result")}};
            }
            return json{{"isFinish", false}, {"nextitem", context.levelTest.currentItem(*state)}};
        });
}

} // namespace koutou
