#pragma once

#include "Database.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

struct Report
{
    std::string reportId;
    std::string userId;
    std::string scId;
    std::string scType;
    nlohmann::json record; // {"scId", "scType", "reportInfo": {...}} as stored
    std::int64_t createdAt = 0;
};

// The learners' practice reports, newest first in the history.
class ReportStore
{
public:
    explicit ReportStore(Database &db) : m_db(db) {}

    std::optional<Report> find(const std::string &userId, const std::string &reportId);
    std::optional<Report> latestForScene(const std::string &userId, const std::string &scId);
    // A page of the learner's reports, newest first, without their records
    // (null): what the history shows.
    std::vector<Report> page(const std::string &userId, std::int64_t start, std::int64_t count);
    // The learner's newest reports written at or after `since` (Unix
    // seconds), records included, at most `limit`, newest first.
    std::vector<Report> newestSince(const std::string &userId, std::int64_t since,
                                    std::int64_t limit);
    // How often the learner practised each of the scenes (absent: never).
    std::map<std::string, int> countsForScenes(const std::string &userId,
                                               const std::vector<std::string> &scIds);

    // Within a write: a report with what goes with it, or the seed import.
    static void insert(SqlConnection &db, const Report &report);

private:
    Database &m_db;
};

} // namespace koutou
