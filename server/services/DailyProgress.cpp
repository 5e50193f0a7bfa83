/*
 * Groups reports by China calendar day and averages their scores. dayOf turns a timestamp into a
 * day number, which serves as window bound and as map key, and dateOf turns it into text only at
 * the end. dailyProgressStart uses the same day arithmetic, so a query starting there covers the
 * same window.
 */
#include "DailyProgress.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace koutou {

using nlohmann::json;

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kChinaOffset = 8 * 3600;

std::int64_t dayOf(std::int64_t unixSeconds)
{
    const std::int64_t local = unixSeconds + kChinaOffset;
    // Integer division truncates toward zero, so negative times are shifted first to round down:
    // local second -1 belongs to day -1, not day 0.
    return local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
}

// The civil date of a count of days since 1970-01-01 (proleptic Gregorian).
std::string dateOf(std::int64_t days)
{
    // Counting from 0000-03-01 puts the leap day at the end of each counted year, and 146097 days
    // make one 400-year era. Day 0 gives era 4, year 369 of it, day 306 of that year and month
    // index 10, hence 1970-01-01.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next civil
    // year.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

// `out` is written only on success.
bool score(const json &info, const char *key, double &out)
{
    const auto it = info.find(key);
    if (it == info.end() || !it->is_number()) {
        return false;
    }
    out = it->get<double>();
    return true;
}

double oneDecimal(double value)
{
    return std::round(value * 10) / 10;
}

struct Sums
{
    int practices = 0;
    double total = 0;
    double pron = 0;
    double flu = 0;
};

} // namespace

std::int64_t dailyProgressStart(std::int64_t now, int days)
{
    // Local midnight of the first day, moved back to UTC; with days = 1 it is the latest 16:00 UTC
    // at or before `now`.
    return (dayOf(now) - (days - 1)) * kDay - kChinaOffset;
}

std::vector<DayScores> dailyProgress(const std::vector<Report> &reports, std::int64_t now,
                                     int days)
{
    const std::int64_t today = dayOf(now);
    const std::int64_t first = today - (days - 1);
    std::map<std::int64_t, Sums> sums;
    for (const Report &report : reports) {
        const std::int64_t day = dayOf(report.createdAt);
        if (day < first || day > today || !report.record.is_object()) {
            continue;
        }
        const auto info = report.record.find("reportInfo");
        if (info == report.record.end() || !info->is_object()) {
            continue;
        }
        double total = 0;
        double pron = 0;
        double flu = 0;
        // All three scores must be present before any sum changes, so a partly scored report adds
        // nothing to its day.
        if (!score(*info, "totalScore", total) || !score(*info, "pronScore", pron) ||
            !score(*info, "fluScore", flu)) {
            continue;
        }
        // A day's entry appears only with its first scored report, so the divisions below never
        // meet a zero count.
        Sums &sum = sums[day];
        ++sum.practices;
        sum.total += total;
        sum.pron += pron;
        sum.flu += flu;
    }
    std::vector<DayScores> result;
    // The map iterates by ascending day number, which gives the oldest-first order.
    for (const auto &[day, sum] : sums) {
        result.push_back({dateOf(day), sum.practices, oneDecimal(sum.total / sum.practices),
                          oneDecimal(sum.pron / sum.practices),
                          oneDecimal(sum.flu / sum.practices)});
    }
    return result;
}

} // namespace koutou
