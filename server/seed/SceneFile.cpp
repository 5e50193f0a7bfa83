/*
 * Reads one scene file into a SeedSceneEntry, checking the header fields first and the practice
 * lines after them. The type decides the rules for the lines: dialog types need two alternating
 * roles, while the others must leave each role empty. The level list must already be loaded, and
 * the picture must exist on disk.
 */
#include "SeedChecks.h"
#include "SeedFiles.h"
#include "SeedText.h"

#include <algorithm>
#include <array>
#include <set>

namespace koutou::seedfiles {

namespace {

constexpr std::array kSceneTypes{"DIALOG", "TEXT", "WORD", "SENTENCE"};

bool isDialogType(const std::string &type)
{
    return type == "DIALOG" || type == "TEXT";
}

} // namespace

SeedSceneEntry readScene(const std::filesystem::path &dir, const std::string &relative,
                         const SeedData &data)
{
    const nlohmann::json json = SeedJson::readFile(dir, relative);
    const SeedJson root(json, relative);

    SeedSceneEntry entry;
    SeedScene &scene = entry.scene;
    // The id comes from the file name, not from the JSON: "scenes/hotel-check-in.json" gives
    // "hotel-check-in".
    scene.id = std::filesystem::path(relative).stem().string();
    if (!seedtext::isSceneId(scene.id))
        root.fail(
            "the file name must be lower-case letters, digits and \"-\" (it is the scene id)");

    scene.title = seedcheck::chinese(root["title"]);
    scene.type = root["type"].text();
    if (std::find(kSceneTypes.begin(), kSceneTypes.end(), scene.type) == kSceneTypes.end())
        root["type"].fail("unknown scene type \"" + scene.type + "\"");
    scene.text = seedcheck::chinese(root["text"]);
    scene.difficulty = static_cast<int>(root["difficulty"].integer(1, 5));
    scene.topics = seedcheck::topics(root["topics"]);
    entry.level = seedcheck::level(root["level"], data.levels);
    entry.picture = seedcheck::picture(root["picture"], data.picturesDir, ".png");

    const SeedJson lines = root["lines"];
    std::vector<std::string> roles;
    for (const SeedJson &line : lines.items()) {
        PracticeLine practice;
        practice.en = seedcheck::english(line["en"]);
        practice.cn = seedcheck::chinese(line["cn"]);
        practice.role = line["role"].text();
        if (!isDialogType(scene.type) && !practice.role.empty())
            line["role"].fail("a " + scene.type +
                              " scene is read after the teacher: the role must be \"\"");
        // Kept in step with scene.lines, so that an index in a role failure is also the line's
        // index.
        roles.push_back(practice.role);
        scene.lines.push_back(std::move(practice));
    }
    if (isDialogType(scene.type)) {
        // Must come before the loop below, which relies on the alternation to find the teacher's
        // lines. It also gives TEXT scenes their minimum of two lines. A DIALOG of five lines
        // fails here as odd, one of four fails at the next check.
        seedcheck::alternatingRoles(lines, roles);
        if (scene.type == "DIALOG" && scene.lines.size() < 6)
            lines.fail("a DIALOG scene needs at least 6 lines");
        std::set<std::string> teacherLines;
        // Steps over indices 0, 2, 4 and so on, the teacher's turns. The learner's answers in
        // between may repeat.
        for (std::size_t i = 0; i < scene.lines.size(); i += 2) {
            // A teacher line's voice id is its English text.
            if (!teacherLines.insert(scene.lines[i].en).second)
                lines.fail("teacher line " + std::to_string(i) + " repeats an earlier one");
        }
    } else if (scene.lines.size() < 2) {
        lines.fail("a scene needs at least 2 lines");
    }
    return entry;
}

} // namespace koutou::seedfiles
