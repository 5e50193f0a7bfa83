/*
 * Runs an adaptive test without keeping any session in the object: each call takes the JSON state
 * and returns a new one. start serves the first item, and answer moves the position, picks the
 * next item through pickItem or finishes through resultLevel. Positions are indexes into the
 * configured levels, and the last id in "served" is always the item waiting for an answer.
 */
#include "LevelTestPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace koutou {

using nlohmann::json;

LevelTestPlan::LevelTestPlan(LevelTestConfig config, std::vector<StoredTestItem> items)
    : m_config(std::move(config)), m_items(std::move(items))
{
    for (const StoredTestItem &item : m_items) {
        const auto it = std::find(m_config.levels.begin(), m_config.levels.end(), item.level);
        // m_itemLevel runs parallel to m_items; an item whose level isn't configured counts as the
        // lowest one.
        m_itemLevel.push_back(
            it == m_config.levels.end() ? 0 : static_cast<int>(it - m_config.levels.begin()));
    }
}

int LevelTestPlan::totalItems() const
{
    return std::min<int>(m_config.itemsPerTest, static_cast<int>(m_items.size()));
}

// Prefers the smallest level distance, then a type other than the last one, then the earlier item.
// From position 2, unused items at levels 1 and 3 tie, so the type decides. Returns -1 once every
// item has been served.
int LevelTestPlan::pickItem(int position, const std::vector<std::string> &served,
                            int lastType) const
{
    int best = -1;
    int bestDistance = 0;
    bool bestRepeatsType = true;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (std::find(served.begin(), served.end(), m_items[i].itemId) != served.end()) {
            continue;
        }
        const int distance = std::abs(m_itemLevel[i] - position);
        const bool repeatsType = m_items[i].item.value("type", 0) == lastType;
        if (best < 0 || distance < bestDistance ||
            (distance == bestDistance && bestRepeatsType && !repeatsType)) {
            best = static_cast<int>(i);
            bestDistance = distance;
            bestRepeatsType = repeatsType;
        }
    }
    return best;
}

json LevelTestPlan::start() const
{
    const auto it = std::find(m_config.levels.begin(), m_config.levels.end(), m_config.startLevel);
    const int position =
        it == m_config.levels.end() ? 0 : static_cast<int>(it - m_config.levels.begin());
    // The plan must hold an item: for an empty one pickItem returns -1 and at() below throws.
    const int first = pickItem(position, {}, 0);
    return json{{"position", position},
                {"seq", 0},
                {"served", json::array({m_items.at(first).itemId})},
                {"answers", json::array()},
                {"positions", json::array()},
                {"finished", false},
                {"result", ""}};
}

json LevelTestPlan::currentItem(const json &state) const
{
    const std::string id = state.at("served").back().get<std::string>();
    for (const StoredTestItem &item : m_items) {
        if (item.itemId == id) {
            json reply = item.item;
            reply["seq"] = state.at("seq");
            return reply;
        }
    }
    // Reached when the plan has no item with the stored id; answer then falls back to type 0.
    return json::object();
}

json LevelTestPlan::answer(const json &state, int result) const
{
    json next = state;
    const int top = static_cast<int>(m_config.levels.size()) - 1;
    int position = state.at("position").get<int>();
    // A score equal to passScore moves up, and the position stays put at either end of the levels.
    position =
        result >= m_config.passScore ? std::min(position + 1, top) : std::max(position - 1, 0);
    next["position"] = position;
    next["answers"].push_back(result);
    next["positions"].push_back(position);

    const auto served = state.at("served").get<std::vector<std::string>>();
    // This reads the old state, whose last served item is the one just answered.
    const int lastType = currentItem(state).value("type", 0);
    const int chosen =
        static_cast<int>(served.size()) < totalItems() ? pickItem(position, served, lastType) : -1;
    if (chosen < 0) {
        next["finished"] = true;
        // `next` is passed because it already holds the position reached by this last answer.
        next["result"] = resultLevel(next);
        return next;
    }
    next["seq"] = state.at("seq").get<int>() + 1;
    next["served"].push_back(m_items[chosen].itemId);
    return next;
}

std::string LevelTestPlan::resultLevel(const json &state) const
{
    const auto positions = state.at("positions").get<std::vector<int>>();
    double sum = 0;
    int count = 0;
    // For an odd count the middle answer is included: 1, 2, 1, 2, 2 averages the last three to
    // 1.67, which rounds to level index 2.
    for (std::size_t i = positions.size() / 2; i < positions.size(); ++i) {
        sum += positions[i];
        ++count;
    }
    const int index = count == 0 ? 0 : static_cast<int>(std::lround(sum / count));
    return m_config.levels.at(std::clamp(index, 0, static_cast<int>(m_config.levels.size()) - 1));
}

} // namespace koutou
