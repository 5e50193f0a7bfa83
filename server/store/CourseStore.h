#pragma once

#include "Database.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

struct Course
{
    std::string level;
    std::string unitId; // "Lesson 2"
    int order = 0;
    std::string title;
    std::string titleTrans;
    std::string summary;
    std::string picture;    // reference below the server's pictures
    nlohmann::json content; // {"words", "sentences", "dialogA", "dialogB"}
    bool recommended = false;
};

// task key ("words", "sentence", "dialogA", "dialogB") -> study state 0..2
using TaskStates = std::map<std::string, int>;

// The courses of every level and each learner's study state per task.
class CourseStore
{
public:
    explicit CourseStore(Database &db) : m_db(db) {}

    // The courses of a level in study order, without their content (null).
    std::vector<Course> list(const std::string &level);
    std::optional<Course> find(const std::string &level, const std::string &unitId);
    TaskStates states(const std::string &userId, const std::string &level,
                      const std::string &unitId);
    // unit id -> its task states, for every unit of the level the learner touched.
    std::map<std::string, TaskStates> statesOfLevel(const std::string &userId,
                                                    const std::string &level);
    // Stores the higher of the stored and the given state.
    void raiseState(const std::string &userId, const std::string &level, const std::string &unitId,
                    const std::string &task, int state);

    // The same within a write that does more.
    static void raiseState(SqlConnection &db, const std::string &userId, const std::string &level,
                           const std::string &unitId, const std::string &task, int state);

    // Within a write (seed import): the seed's courses replace the stored ones.
    static void replaceCourses(SqlConnection &db, const std::vector<Course> &courses);

private:
    Database &m_db;
};

} // namespace koutou
