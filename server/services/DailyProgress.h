#pragma once

#include "ReportStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// A learner's mean scores of one calendar day of China Standard Time
// (UTC+8, the learners' time).
struct DayScores
{
    std::string date; // "2027-01-03"
    int practices = 0;
    double total = 0; // means of the reports' totalScore, pronScore, fluScore,
    double pron = 0;  // to one decimal
    double flu = 0;
};

// The days among the last `days` (today included) on which the learner
// practised, oldest first; days without a practice are left out. Reports
// without scores are skipped.
std::vector<DayScores> dailyProgress(const std::vector<Report> &reports, std::int64_t now,
                                     int days);

// The first second (Unix) of the earliest day that dailyProgress covers.
std::int64_t dailyProgressStart(std::int64_t now, int days);

} // namespace koutou
