#pragma once

#include "ReportStore.h"
#include "SeedData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// One class of pronunciation errors as a learner's reports show it.
struct WeakSound
{
    std::string issue; // the scoring's key, "th"
    std::string name;  // Chinese
    std::string drillId;
    int count = 0;          // words said with this error
    int practices = 0;      // reports holding at least one of them
    std::int64_t lastAt = 0; // Unix seconds of the newest such report
    std::string example;    // the word of the newest one
    std::string tip;        // its tip, as the scoring gave it
    // Share of the judged words said with this error in the last 7 days and
    // in the 7 days before; -1 where no word was judged in that week.
    double recentRate = -1;
    double previousRate = -1;
    // "better", "worse", "steady"; "new" without words the week before,
    // "idle" without words in the last week.
    std::string trend;
};

// The classes found in the reports, worst first (most words, then newest),
// named from the drills; a class without a drill is left out. `now` is Unix
// seconds.
std::vector<WeakSound> weakSounds(const std::vector<Report> &reports,
                                  const std::vector<SoundDrill> &drills, std::int64_t now);

} // namespace koutou
