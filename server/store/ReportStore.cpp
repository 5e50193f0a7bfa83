/*
 * Turns practice reports into rows and back, and keeps two derived tables in step with them: a
 * practice count per learner and scene, and the voice ids the reports name. insert() works on the
 * connection it is given, so the report, its count and its voice ids share whatever transaction
 * the caller holds. The readers each run one SELECT inside m_db.read. "Newest" means the highest
 * report_seq, the order of insertion, and not created_at.
 */
#include "ReportStore.h"

namespace koutou {

using nlohmann::json;

namespace {

// readReport() reads these by index, so the two must change together. page() has its own list
// because it leaves out the record.
const char *const kColumns = "report_id, user_id, sc_id, sc_type, record, created_at";

Report readReport(SqlStatement &query)
{
    // The throwing form of json::parse: one row whose record is not JSON ends the whole read with
    // an exception, not with a null record.
    return Report{query.getColumn(0).getString(),
                  query.getColumn(1).getString(),
                  query.getColumn(2).getString(),
                  query.getColumn(3).getString(),
                  json::parse(query.getColumn(4).getString()),
                  query.getColumn(5).getInt64()};
}

} // namespace

// Opens no transaction of its own; the caller's write must cover all the statements here, or a
// failure midway leaves a report without its count or voices. report_id is UNIQUE and this INSERT
// has no conflict clause, so a repeated id is an error, not a replacement.
void ReportStore::insert(SqlConnection &db, const Report &report)
{
    Prepared insert(db, "INSERT INTO reports (report_id, user_id, sc_id, sc_type, record, "
                        "created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert->bind(1, report.reportId);
    insert->bind(2, report.userId);
    insert->bind(3, report.scId);
    insert->bind(4, report.scType);
    // dump() throws on text that is not valid UTF-8, which here happens before the first row is
    // written.
    insert->bind(5, report.record.dump());
    insert->bind(6, report.createdAt);
    insert->exec();
    // The first report of a scene stores times = 1; with 2 stored, the next makes it 3. The
    // conflict target relies on the primary key (user_id, sc_id).
    Prepared count(db,
                   "INSERT INTO practice_counts (user_id, sc_id, times) VALUES (?, ?, 1) "
                   "ON CONFLICT(user_id, sc_id) DO UPDATE SET times = practice_counts.times + 1");
    count->bind(1, report.userId);
    count->bind(2, report.scId);
    count->exec();
    // The recordings the report plays are kept while it is.
    const json *sentences = nullptr;
    // find() on a JSON value that is not an object returns end(), so a record of another shape
    // just names no recordings and is still stored.
    if (const auto info = report.record.find("reportInfo");
        info != report.record.end() && info->is_object()) {
        if (const auto list = info->find("sentInfo"); list != info->end() && list->is_array()) {
            sentences = &*list;
        }
    }
    if (sentences) {
        // Two sentences or two reports may name the same voice id; OR IGNORE keeps the one row.
        Prepared voice(db, "INSERT OR IGNORE INTO report_voices (user_id, voice_id) VALUES (?, ?)");
        for (const json &sentence : *sentences) {
            const auto id = sentence.find("voiceId");
            if (id != sentence.end() && id->is_string()) {
                voice->bind(1, report.userId);
                voice->bind(2, id->get<std::string>());
                voice->exec();
                // The statement must be reset before it can take the next sentence's values.
                voice->reset();
            }
        }
    }
}

// The learner is part of the condition, so another learner's report id gives nothing, just as an
// unknown id does.
std::optional<Report> ReportStore::find(const std::string &userId, const std::string &reportId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<Report> {
        Prepared query(db, std::string("SELECT ") + kColumns +
                               " FROM reports WHERE user_id = ? AND report_id = ?");
        query->bind(1, userId);
        query->bind(2, reportId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        return readReport(*query);
    });
}

std::optional<Report> ReportStore::latestForScene(const std::string &userId,
                                                  const std::string &scId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<Report> {
        // report_seq is unique, so two reports written in the same second still have one clear
        // latest.
        Prepared query(db, std::string("SELECT ") + kColumns +
                               " FROM reports WHERE user_id = ? AND sc_id = ? "
                               "ORDER BY report_seq DESC LIMIT 1");
        query->bind(1, userId);
        query->bind(2, scId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        return readReport(*query);
    });
}

std::vector<Report> ReportStore::page(const std::string &userId, std::int64_t start,
                                      std::int64_t count)
{
    return m_db.read([&](SqlConnection &db) {
        // Without the record, created_at moves from column 5 to column 4, which is why
        // readReport() cannot be used here. With start = 20 and count = 10, the 20 newest are
        // skipped and the 21st to 30th returned; a start past the end gives an empty page.
        Prepared query(db, "SELECT report_id, user_id, sc_id, sc_type, created_at FROM reports "
                           "WHERE user_id = ? ORDER BY report_seq DESC LIMIT ? OFFSET ?");
        query->bind(1, userId);
        query->bind(2, count);
        query->bind(3, start);
        std::vector<Report> reports;
        while (query->executeStep()) {
            reports.push_back(
                Report{query->getColumn(0).getString(), query->getColumn(1).getString(),
                       query->getColumn(2).getString(), query->getColumn(3).getString(), nullptr,
                       query->getColumn(4).getInt64()});
        }
        return reports;
    });
}

std::vector<Report> ReportStore::newestSince(const std::string &userId, std::int64_t since,
                                             std::int64_t limit)
{
    return m_db.read([&](SqlConnection &db) {
        // Filters by time but orders by insertion, so when there are more than `limit` matches,
        // those inserted first are dropped.
        Prepared query(db, std::string("SELECT ") + kColumns +
                               " FROM reports WHERE user_id = ? AND created_at >= ? "
                               "ORDER BY report_seq DESC LIMIT ?");
        query->bind(1, userId);
        query->bind(2, since);
        query->bind(3, limit);
        std::vector<Report> reports;
        while (query->executeStep()) {
            reports.push_back(readReport(*query));
        }
        return reports;
    });
}

std::map<std::string, int> ReportStore::countsForScenes(const std::string &userId,
                                                        const std::vector<std::string> &scIds)
{
    std::map<std::string, int> counts;
    // The SQL below begins with one placeholder for an id, so it needs at least one id to bind.
    if (scIds.empty()) {
        return counts;
    }
    return m_db.read([&](SqlConnection &db) {
        // One statement per number of ids; pages are short.
        std::string sql =
            "SELECT sc_id, times FROM practice_counts WHERE user_id = ? AND sc_id IN (?";
        for (std::size_t i = 1; i < scIds.size(); ++i) {
            sql += ", ?";
        }
        sql += ")";
        Prepared query(db, sql);
        query->bind(1, userId);
        for (std::size_t i = 0; i < scIds.size(); ++i) {
            // The learner holds position 1, so ids start at 2: three ids give "IN (?, ?, ?)" bound
            // at 2, 3 and 4. An id given twice still yields one entry, and a scene without a row
            // yields none.
            query->bind(static_cast<int>(i + 2), scIds[i]);
        }
        while (query->executeStep()) {
            counts[query->getColumn(0).getString()] = query->getColumn(1).getInt();
        }
        return counts;
    });
}

} // namespace koutou
