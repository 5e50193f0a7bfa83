#pragma once

#include "CoursePractice.h"
#include "Stores.h"

#include <optional>

namespace koutou {

// Keeps a finished practice: the report, and for a course practice the task
// it finishes, in one transaction (a report never stands without its task's
// progress, nor the progress without its report).
void recordPractice(Stores &stores, const Report &report,
                    const std::optional<CourseSceneId> &courseTask);

} // namespace koutou
