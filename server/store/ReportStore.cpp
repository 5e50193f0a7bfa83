#include "ReportStore.h"

#include <SQLiteCpp/Statement.h>

namespace koutou {

using nlohmann::json;

namespace {

const char *const kColumns = "report_id, user_id, sc_id, sc_type, record, created_at";

Report readReport(SQLite::Statement &query)
{
    return Report{query.getColumn(0).getString(),
                  query.getColumn(1).getString(),
                  query.getColumn(2).getString(),
                  query.getColumn(3).getString(),
                  json::parse(query.getColumn(4).getString()),
                  query.getColumn(5).getInt64()};
}

} // namespace

void ReportStore::insert(SQLite::Database &db, const Report &report)
{
    SQLite::Statement insert(db, "INSERT INTO reports (report_id, user_id, sc_id, sc_type, record, "
                                 "created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, report.reportId);
    insert.bind(2, report.userId);
    insert.bind(3, report.scId);
    insert.bind(4, report.scType);
    insert.bind(5, report.record.dump());
    insert.bind(6, report.createdAt);
    insert.exec();
}

std::optional<Report> ReportStore::find(const std::string &userId, const std::string &reportId)
{
    return m_db.read([&](SQLite::Database &db) -> std::optional<Report> {
        SQLite::Statement query(db, std::string("SELECT ") + kColumns +
                                        " FROM reports WHERE user_id = ? AND report_id = ?");
        query.bind(1, userId);
        query.bind(2, reportId);
        if (!query.executeStep()) {
            return std::nullopt;
        }
        return readReport(query);
    });
}

std::optional<Report> ReportStore::latestForScene(const std::string &userId,
                                                  const std::string &scId)
{
    return m_db.read([&](SQLite::Database &db) -> std::optional<Report> {
        SQLite::Statement query(db, std::string("SELECT ") + kColumns +
                                        " FROM reports WHERE user_id = ? AND sc_id = ? "
                                        "ORDER BY report_seq DESC LIMIT 1");
        query.bind(1, userId);
        query.bind(2, scId);
        if (!query.executeStep()) {
            return std::nullopt;
        }
        return readReport(query);
    });
}

std::vector<Report> ReportStore::page(const std::string &userId, std::int64_t start,
                                      std::int64_t count)
{
    return m_db.read([&](SQLite::Database &db) {
        SQLite::Statement query(db, std::string("SELECT ") + kColumns +
                                        " FROM reports WHERE user_id = ? "
                                        "ORDER BY report_seq DESC LIMIT ? OFFSET ?");
        query.bind(1, userId);
        query.bind(2, count);
        query.bind(3, start);
        std::vector<Report> reports;
        while (query.executeStep()) {
            reports.push_back(readReport(query));
        }
        return reports;
    });
}

int ReportStore::countForScene(const std::string &userId, const std::string &scId)
{
    return m_db.read([&](SQLite::Database &db) {
        SQLite::Statement query(db, "SELECT COUNT(*) FROM reports WHERE user_id = ? AND sc_id = ?");
        query.bind(1, userId);
        query.bind(2, scId);
        query.executeStep();
        return query.getColumn(0).getInt();
    });
}

std::map<std::string, int> ReportStore::countsForScenes(const std::string &userId,
                                                        const std::vector<std::string> &scIds)
{
    return m_db.read([&](SQLite::Database &db) {
        std::map<std::string, int> counts;
        SQLite::Statement query(db, "SELECT COUNT(*) FROM reports WHERE user_id = ? AND sc_id = ?");
        for (const std::string &scId : scIds) {
            query.bind(1, userId);
            query.bind(2, scId);
            query.executeStep();
            if (const int count = query.getColumn(0).getInt(); count > 0) {
                counts[scId] = count;
            }
            query.reset();
        }
        return counts;
    });
}

} // namespace koutou
