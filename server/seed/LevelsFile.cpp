/*
 * Builds the LevelSet from levels.json, against which later readers check their level and speed
 * fields. The two lists are filled before the defaults are read, since each default must be a
 * member of its list.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"
#include "SeedText.h"

#include <set>

namespace koutou::seedfiles {

namespace {

std::vector<std::string> uniqueTexts(const SeedJson &field)
{
    std::vector<std::string> values;
    // The set only detects repeats; the vector keeps the file's order, which is the order of the
    // levels and speeds.
    std::set<std::string> seen;
    for (const SeedJson &item : field.items()) {
        std::string value = item.nonEmptyText();
        if (!seen.insert(value).second)
            item.fail("\"" + value + "\" appears twice");
        values.push_back(std::move(value));
    }
    if (values.empty())
        field.fail("must not be empty");
    return values;
}

} // namespace

LevelSet readLevels(const std::filesystem::path &dir)
{
    const std::string file = "levels.json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    LevelSet set;
    set.levels = uniqueTexts(root["levels"]);
    for (const SeedJson &item : root["levels"].items()) {
        // loadSeedData builds the name "courses/<level>.json" from each level, so a blank is
        // refused here as well.
        if (!seedtext::isLevelOrUnitId(item.text()) || item.text().find(' ') != std::string::npos)
            item.fail("a level is letters and digits only, found \"" + item.text() + "\"");
    }
    set.speeds = uniqueTexts(root["speeds"]);
    set.defaultLevel = seedcheck::level(root["defaultLevel"], set);
    set.defaultSpeed = seedcheck::speed(root["defaultSpeed"], set);
    return set;
}

} // namespace koutou::seedfiles
