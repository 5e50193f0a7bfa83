#include "PracticeRecords.h"

namespace koutou {

void recordPractice(Stores &stores, const Report &report,
                    const std::optional<CourseSceneId> &courseTask)
{
    stores.database.write([&](SqlConnection &db) {
        ReportStore::insert(db, report);
        if (courseTask) {
            // A finished practice of a task finishes the task.
            CourseStore::raiseState(db, report.userId, courseTask->level, courseTask->unitId,
                                    courseTask->task, 2);
        }
    });
}

} // namespace koutou
