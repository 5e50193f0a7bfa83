#pragma once

#include "CourseStore.h"

#include <nlohmann/json.hpp>

namespace koutou {

// "states" of a course content: every task key with its state (0 when the
// learner never touched it).
nlohmann::json taskStatesJson(const TaskStates &states);

// The state of a whole course from its tasks: the mean of the four task
// states, below 0.1 not started (0), above 1.9 finished (2), else in study
// (1) — the rule the course task screen applies to the same states.
int courseState(const TaskStates &states);

} // namespace koutou
