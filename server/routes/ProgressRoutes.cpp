/*
 * Answers two questions about a learner's stored practice: which sounds are weak, and how the
 * scores went day by day. Both routes find the learner, load a bounded number of the newest
 * reports, leave the counting to weakSounds or dailyProgress, and turn the results into JSON.
 * Neither writes to the stores.
 */
#include "DailyProgress.h"
#include "Routes.h"
#include "WeakSounds.h"

#include <cmath>

namespace koutou {

using nlohmann::json;

namespace {

// The newest reports the weak sounds are counted over: a year of daily
// practice, and a bound on one request's work.
constexpr std::int64_t kWeakSoundReports = 500;
// The days the progress covers, today included.
constexpr int kProgressDays = 30;

// A negative rate means there is none and becomes null, so it cannot be mistaken for a real 0.
// Others are rounded to three decimals: 0.66667 becomes 667 / 1000, which is 0.667.
json rateJson(double rate)
{
    return rate < 0 ? json(nullptr) : json(std::round(rate * 1000) / 1000);
}

json weakSoundJson(const WeakSound &sound)
{
    return {{"issue", sound.issue},         {"name", sound.name},
            {"count", sound.count},         {"practices", sound.practices},
            {"lastAt", sound.lastAt},       {"example", sound.example},
            {"tip", sound.tip},             {"trend", sound.trend},
            {"recentRate", rateJson(sound.recentRate)},
            {"previousRate", rateJson(sound.previousRate)},
            {"drillId", sound.drillId}};
}

} // namespace

// The handlers keep references to both the context and the drills, so the caller must keep both
// alive while the router is in use.
void addProgressRoutes(Router &router, RouteContext &context,
                       const std::vector<SoundDrill> &drills)
{
    router.post("/logic/user/getWeakSounds", ErrorKey::errorMsg, {{"weakSounds", json::array()}},
                [&context, &drills](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    // Starting from time 0 sets no limit by age; only the number of reports is
                    // bounded.
                    const std::vector<Report> reports =
                        context.stores.reports.newestSince(user.userId, 0, kWeakSoundReports);
                    json list = json::array();
                    for (const WeakSound &sound : weakSounds(reports, drills, context.now())) {
                        list.push_back(weakSoundJson(sound));
                    }
                    return json{{"weakSounds", std::move(list)}};
                });

    router.post("/logic/user/getProgress", ErrorKey::errorMsg, {{"days", json::array()}},
                [&context](const RequestBody &body, const HttpRequest &) {
                    const User user = context.requireUser(body);
                    // The clock is read once, so the reports loaded and the days built from them
                    // agree even when midnight passes in between. The bound below comes to 100 *
                    // 30 = 3000 reports.
                    const std::int64_t now = context.now();
                    // At most a few practices a day are summed; the bound keeps
                    // a request's work small whatever a learner stored.
                    const std::vector<Report> reports = context.stores.reports.newestSince(
                        user.userId, dailyProgressStart(now, kProgressDays), 100 * kProgressDays);
                    json days = json::array();
                    for (const DayScores &day : dailyProgress(reports, now, kProgressDays)) {
                        days.push_back({{"date", day.date},
                                        {"practices", day.practices},
                                        {"total", day.total},
                                        {"pron", day.pron},
                                        {"flu", day.flu}});
                    }
                    return json{{"days", std::move(days)}};
                });
}

} // namespace koutou
