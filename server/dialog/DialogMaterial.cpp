/*
 * Gathers the conversations of the seed content into one list of scenes in a common form.
 * fromSeed() takes them from two sources, the scenes and the dialog tasks of the course units, and
 * keeps only those in which two roles strictly alternate. It leaves the word sets empty; index()
 * fills them and has to be called before they are used.
 */
#include "DialogMaterial.h"

#include "SeedData.h"
#include "SeedText.h"
#include "TopicKeywords.h"

#include <algorithm>

namespace koutou {

namespace {

// The first two lines fix the roles, and each later line must match the one of its parity. A, B,
// A, B passes; A, B, B fails at index 2, where A is due. Fewer than two lines, an empty role or
// one role twice also fail.
bool takesTurns(const std::vector<PracticeLine> &lines)
{
    if (lines.size() < 2 || lines[0].role.empty() || lines[1].role.empty() ||
        lines[0].role == lines[1].role) {
        return false;
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].role != lines[i % 2].role) {
            return false;
        }
    }
    return true;
}

} // namespace

void DialogMaterial::index()
{
    for (MaterialScene &scene : scenes) {
        // Cleared first, so that index() can run again after the lines change without keeping old
        // stems.
        scene.words.clear();
        for (const PracticeLine &line : scene.lines) {
            for (std::string &stem : TopicKeywords::stemsOf(line.en)) {
                scene.words.insert(std::move(stem));
            }
        }
    }
}

int DialogMaterial::levelIndex(const std::string &level) const
{
    // With levels {x, y, z}, "z" gives 2. A result of 0 can mean either the first level or an
    // unknown name.
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? 0 : int(it - levels.begin());
}

DialogMaterial DialogMaterial::fromSeed(const SeedData &seed)
{
    DialogMaterial material;
    // Must come before the loops, since levelIndex() searches material.levels; with an empty list
    // each scene would get 0.
    material.levels = seed.levels.levels;
    for (const SeedSceneEntry &entry : seed.scenes) {
        const SeedScene &scene = entry.scene;
        // Other scene types are passed over, and so are scenes of these two types whose lines do
        // not alternate.
        if ((scene.type != "DIALOG" && scene.type != "TEXT") || !takesTurns(scene.lines)) {
            continue;
        }
        material.scenes.push_back(MaterialScene{scene.id,
                                                scene.title,
                                                scene.text,
                                                entry.level,
                                                material.levelIndex(entry.level),
                                                scene.topics,
                                                scene.lines,
                                                {}});
    }
    for (const LevelCourses &level : seed.courses) {
        for (const CourseUnit &unit : level.units) {
            // The dialog task; its first entry is the header.
            if (unit.dialogA.size() < 3) {
                continue;
            }
            MaterialScene scene;
            // Unit 3 of level "x" becomes "course:x:3"; the prefix tells course dialogs from
            // ordinary scenes.
            scene.id = "course:" + level.level + ":" + unit.id;
            scene.title = unit.titleTrans;
            scene.text = unit.summary;
            scene.level = level.level;
            scene.levelIndex = material.levelIndex(level.level);
            scene.topics = unit.topics;
            // Starts at 1 to leave out the header. The role is taken from the English text; the
            // one split off the translation is dropped.
            for (std::size_t i = 1; i < unit.dialogA.size(); ++i) {
                const auto en = seedtext::splitRole(unit.dialogA[i].text);
                const auto cn = seedtext::splitRole(unit.dialogA[i].trans);
                scene.lines.push_back(PracticeLine{en.role, en.content, cn.content});
            }
            if (takesTurns(scene.lines)) {
                material.scenes.push_back(std::move(scene));
            }
        }
    }
    return material;
}

} // namespace koutou
