/*
 * Turns a learner's stored reports into a ranked list of the pronunciation errors found in them.
 * One pass over the reports feeds two things together: a running entry per error class, and the
 * weekly tallies of judged words and errors. Only after that pass are rates and trends computed,
 * since a rate needs the whole week's totals, and the entries are then sorted.
 */
#include "WeakSounds.h"

#include <algorithm>
#include <map>

namespace koutou {

using nlohmann::json;

namespace {

constexpr std::int64_t kWeek = 7 * 24 * 3600;

// Words judged and words said with each error, in one week.
struct WeekCounts
{
    int judged = 0;
    std::map<std::string, int> errors;

    // The cast keeps the division from truncating to 0: 3 errors in 40 judged words give 0.075.
    // The -1 stays apart from 0.0, which is a week with words but none with this error.
    double rate(const std::string &issue) const
    {
        if (judged == 0) {
            return -1;
        }
        const auto it = errors.find(issue);
        return it == errors.end() ? 0.0 : static_cast<double>(it->second) / judged;
    }
};

// The judged words of a stored record: each sentence's optional "words".
template <typename Visit> void forEachWord(const json &record, Visit visit)
{
    const json *sentences = nullptr;
    if (record.is_object() && record.contains("reportInfo") && record["reportInfo"].is_object()) {
        const json &info = record["reportInfo"];
        if (info.contains("sentInfo") && info["sentInfo"].is_array()) {
            sentences = &info["sentInfo"];
        }
    }
    if (!sentences) {
        return;
    }
    for (const json &sentence : *sentences) {
        if (!sentence.is_object() || !sentence.contains("words") || !sentence["words"].is_array()) {
            continue;
        }
        for (const json &word : sentence["words"]) {
            if (word.is_object()) {
                visit(word);
            }
        }
    }
}

std::string textOf(const json &word, const char *key)
{
    const auto it = word.find(key);
    return it != word.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string trendOf(double recent, double previous)
{
    if (recent < 0) {
        return "idle";
    }
    if (previous < 0) {
        return "new";
    }
    // Settles 0 against 0 here; further down a previous rate of 0 would read as "worse".
    if (recent == previous) {
        return "steady";
    }
    // With a previous rate of 0.10, a recent one below 0.08 is better, above 0.125 worse, and in
    // between steady.
    if (recent < previous * 0.8) {
        return "better";
    }
    if (recent > previous * 1.25 || previous == 0) {
        return "worse";
    }
    return "steady";
}

} // namespace

std::vector<WeakSound> weakSounds(const std::vector<Report> &reports,
                                  const std::vector<SoundDrill> &drills, std::int64_t now)
{
    std::map<std::string, WeakSound> found;
    WeekCounts recent;
    WeekCounts previous;
    for (const Report &report : reports) {
        const std::int64_t age = now - report.createdAt;
        // Reports 14 days old or older fall in neither week, yet still add to the count, practices
        // and example.
        WeekCounts *week = age < kWeek ? &recent : age < 2 * kWeek ? &previous : nullptr;
        std::map<std::string, bool> inThisReport;
        forEachWord(report.record, [&](const json &word) {
            if (week) {
                // Counted before the filter below, so the share is of all judged words, including
                // those without an error or a drill.
                ++week->judged;
            }
            const std::string issue = textOf(word, "issue");
            const auto drill = std::find_if(drills.begin(), drills.end(),
                                            [&](const SoundDrill &d) { return d.issue == issue; });
            if (issue.empty() || drill == drills.end()) {
                return;
            }
            if (week) {
                ++week->errors[issue];
            }
            WeakSound &sound = found[issue];
            if (sound.issue.empty()) {
                sound.issue = issue;
                sound.name = drill->name;
                sound.drillId = drill->sceneId();
            }
            ++sound.count;
            inThisReport[issue] = true;
            // The newest report wins the example; within it, its first word.
            if (report.createdAt > sound.lastAt || sound.example.empty()) {
                // An older report can get here when the example is still empty; max keeps its
                // earlier time from replacing a newer one.
                sound.lastAt = std::max(sound.lastAt, report.createdAt);
                sound.example = textOf(word, "word");
                sound.tip = textOf(word, "tip");
            }
        });
        // However often an error occurs in one report, it adds one practice.
        for (const auto &entry : inThisReport) {
            ++found[entry.first].practices;
        }
    }

    std::vector<WeakSound> sounds;
    for (auto &entry : found) {
        WeakSound &sound = entry.second;
        sound.recentRate = recent.rate(sound.issue);
        sound.previousRate = previous.rate(sound.issue);
        sound.trend = trendOf(sound.recentRate, sound.previousRate);
        sounds.push_back(std::move(sound));
    }
    std::sort(sounds.begin(), sounds.end(), [](const WeakSound &a, const WeakSound &b) {
        if (a.count != b.count) {
            return a.count > b.count;
        }
        if (a.lastAt != b.lastAt) {
            return a.lastAt > b.lastAt;
        }
        return a.issue < b.issue;
    });
    return sounds;
}

} // namespace koutou
