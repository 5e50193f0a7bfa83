#include "SeedFiles.h"
#include "SeedJson.h"

#include <set>

namespace koutou::seedfiles {

void readRecommendations(const std::filesystem::path &dir, SeedData &data)
{
    const std::string file = "recommend.json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    std::set<std::string> seen;
    for (const SeedJson &item : root["scenes"].items()) {
        const std::string id = item.text();
        if (!data.findScene(id))
            item.fail("no scene \"" + id + "\"");
        if (!seen.insert(id).second)
            item.fail("scene \"" + id + "\" appears twice");
        data.recommendedScenes.push_back(id);
    }
    const SeedJson courses = root["courses"];
    for (const std::string &key : courses.keys()) {
        if (!data.findCourses(key))
            courses[key].fail("unknown level \"" + key + "\"");
    }
    for (const LevelCourses &level : data.courses) {
        const SeedJson unit = courses[level.level];
        if (!level.findUnit(unit.text()))
            unit.fail("level " + level.level + " has no unit \"" + unit.text() + "\"");
        data.recommendedCourses[level.level] = unit.text();
    }
}

} // namespace koutou::seedfiles
