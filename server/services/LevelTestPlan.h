#pragma once

#include "LevelTestStore.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace koutou {

struct LevelTestConfig
{
    std::vector<std::string> levels; // easiest first
    int itemsPerTest = 10;
    std::string startLevel;
    int passScore = 60; // a "result" at or above it counts as right
};

// The walk of a placement test: a staircase over the levels. It starts at
// the start level; a right answer moves one level up, a wrong one one level
// down, and each next item is taken from the level reached (the nearest
// level that still has an unused item, the item types taking turns). The
// result is the mean of the levels the second half of the answers reached,
// rounded to the nearest level.
//
// A session's state is plain JSON so that it is stored between requests:
// {"position", "seq", "served": [item ids], "answers": [results],
// "positions": [level reached after each answer], "finished", "result"}.
class LevelTestPlan
{
public:
    LevelTestPlan(LevelTestConfig config, std::vector<StoredTestItem> items);

    bool isEmpty() const { return m_items.empty() || m_config.levels.empty(); }
    int totalItems() const;

    nlohmann::json start() const;
    // The item the state is waiting for, as sent to the app (with "seq").
    nlohmann::json currentItem(const nlohmann::json &state) const;
    // Records the answer to the current item and moves on.
    nlohmann::json answer(const nlohmann::json &state, int result) const;

private:
    int pickItem(int position, const std::vector<std::string> &served, int lastType) const;
    std::string resultLevel(const nlohmann::json &state) const;

    LevelTestConfig m_config;
    std::vector<StoredTestItem> m_items;
    std::vector<int> m_itemLevel; // index into levels
};

} // namespace koutou
