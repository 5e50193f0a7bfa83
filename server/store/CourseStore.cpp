/*
 * Reads courses and study states from the database and writes both back. Courses are replaced as a
 * whole set, while a learner's states change one task at a time and only upwards. Reads come in
 * two sizes: a level's list skips the content, and a single course carries it. Columns are read by
 * position, so each query's column order has to match the code that reads it.
 */
#include "CourseStore.h"

namespace koutou {

using nlohmann::json;

namespace {

// readCourse reads these by index, 0 for level to 8 for content. Content comes last so that the
// shorter list below keeps the same indices.
const char *const kColumns =
    "level, unit_id, ord, title, title_trans, summary, picture, recommended, content";
// Every column but the content: what the course lists show.
const char *const kSummaryColumns =
    "level, unit_id, ord, title, title_trans, summary, picture, recommended";

// Pass withContent only for a query over kColumns; kSummaryColumns has no column 8. Without it,
// content stays null.
Course readCourse(SqlStatement &query, bool withContent)
{
    Course course;
    course.level = query.getColumn(0).getString();
    course.unitId = query.getColumn(1).getString();
    course.order = query.getColumn(2).getInt();
    course.title = query.getColumn(3).getString();
    course.titleTrans = query.getColumn(4).getString();
    course.summary = query.getColumn(5).getString();
    course.picture = query.getColumn(6).getString();
    course.recommended = query.getColumn(7).getInt() != 0;
    if (withContent) {
        course.content = json::parse(query.getColumn(8).getString());
    }
    return course;
}

} // namespace

std::vector<Course> CourseStore::list(const std::string &level)
{
    return m_db.read([&](SqlConnection &db) {
        // unit_id settles the order of units that share the same ord.
        Prepared query(db, std::string("SELECT ") + kSummaryColumns +
                               " FROM courses WHERE level = ? ORDER BY ord, unit_id");
        query->bind(1, level);
        std::vector<Course> courses;
        while (query->executeStep()) {
            courses.push_back(readCourse(*query, false));
        }
        return courses;
    });
}

std::optional<Course> CourseStore::find(const std::string &level, const std::string &unitId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<Course> {
        Prepared query(db, std::string("SELECT ") + kColumns +
                               " FROM courses WHERE level = ? AND unit_id = ?");
        query->bind(1, level);
        query->bind(2, unitId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        return readCourse(*query, true);
    });
}

TaskStates CourseStore::states(const std::string &userId, const std::string &level,
                               const std::string &unitId)
{
    return m_db.read([&](SqlConnection &db) {
        Prepared query(db, "SELECT task, state FROM course_states "
                           "WHERE user_id = ? AND level = ? AND unit_id = ?");
        query->bind(1, userId);
        query->bind(2, level);
        query->bind(3, unitId);
        TaskStates result;
        while (query->executeStep()) {
            // A task without a stored row has no entry here, so callers must not expect all the
            // tasks.
            result[query->getColumn(0).getString()] = query->getColumn(1).getInt();
        }
        return result;
    });
}

std::map<std::string, TaskStates> CourseStore::statesOfLevel(const std::string &userId,
                                                             const std::string &level)
{
    return m_db.read([&](SqlConnection &db) {
        Prepared query(db, "SELECT unit_id, task, state FROM course_states "
                           "WHERE user_id = ? AND level = ?");
        query->bind(1, userId);
        query->bind(2, level);
        std::map<std::string, TaskStates> result;
        while (query->executeStep()) {
            // The outer key is created by the unit's first row, so a unit without rows is absent
            // rather than empty.
            result[query->getColumn(0).getString()][query->getColumn(1).getString()] =
                query->getColumn(2).getInt();
        }
        return result;
    });
}

void CourseStore::raiseState(const std::string &userId, const std::string &level,
                             const std::string &unitId, const std::string &task, int state)
{
    m_db.write([&](SqlConnection &db) { raiseState(db, userId, level, unitId, task, state); });
}

void CourseStore::raiseState(SqlConnection &db, const std::string &userId, const std::string &level,
                             const std::string &unitId, const std::string &task, int state)
{
    // One statement inserts or updates, so no separate read is needed first. With 2 stored, a
    // given 1 leaves 2; with 1 stored, a given 2 makes it 2.
    Prepared upsert(db, "INSERT INTO course_states (user_id, level, unit_id, task, state) "
                        "VALUES (?, ?, ?, ?, ?) "
                        "ON CONFLICT(user_id, level, unit_id, task) "
                        "DO UPDATE SET state = CASE WHEN excluded.state > course_states.state "
                        "THEN excluded.state ELSE course_states.state END");
    upsert->bind(1, userId);
    upsert->bind(2, level);
    upsert->bind(3, unitId);
    upsert->bind(4, task);
    upsert->bind(5, state);
    upsert->exec();
}

void CourseStore::replaceCourses(SqlConnection &db, const std::vector<Course> &courses)
{
    // Must run inside the caller's write: were a later insert to fail outside one, the table would
    // stay emptied. States refer to courses by level and unit id, so a unit that changes either
    // loses sight of its stored states.
    db.exec("DELETE FROM courses");
    Prepared insert(db, "INSERT INTO courses (level, unit_id, ord, title, title_trans, summary, "
                        "picture, content, recommended) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Course &course : courses) {
        insert->bind(1, course.level);
        insert->bind(2, course.unitId);
        insert->bind(3, course.order);
        insert->bind(4, course.title);
        insert->bind(5, course.titleTrans);
        insert->bind(6, course.summary);
        insert->bind(7, course.picture);
        insert->bind(8, course.content.dump());
        insert->bind(9, course.recommended ? 1 : 0);
        insert->exec();
        // Makes the one prepared statement ready to be bound and run for the next course.
        insert->reset();
    }
}

} // namespace koutou
