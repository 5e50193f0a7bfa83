/*
 * Fills the recommended scenes and the recommended unit of each level from recommend.json. Scenes
 * and courses must already be in SeedData, since ids are resolved against them.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"

namespace koutou::seedfiles {

void readRecommendations(const std::filesystem::path &dir, SeedData &data)
{
    const std::string file = "recommend.json";
    const nlohmann::json json = SeedJson::readFile(dir, file);
    const SeedJson root(json, file);

    data.recommendedScenes = seedcheck::sceneIds(root["scenes"], data);
    const SeedJson courses = root["courses"];
    for (const std::string &key : courses.keys()) {
        if (!data.findCourses(key))
            courses[key].fail("unknown level \"" + key + "\"");
    }
    for (const LevelCourses &level : data.courses) {
        // The loop above refuses unknown levels; this lookup fails if a loaded level has no entry,
        // so keys and levels match exactly.
        const SeedJson unit = courses[level.level];
        if (!level.findUnit(unit.text()))
            unit.fail("level " + level.level + " has no unit \"" + unit.text() + "\"");
        data.recommendedCourses[level.level] = unit.text();
    }
}

} // namespace koutou::seedfiles
