#pragma once

#include "SceneContent.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace koutou {

struct SeedData;

// A conversation of the seed content the dialogue engine can use: the
// dialog and text scenes, and the dialog tasks of the courses.
struct MaterialScene
{
    std::string id;
    std::string title; // Chinese
    std::string text;  // Chinese description
    std::string level;
    int levelIndex = 0;                    // 0 = the easiest level
    std::vector<std::string> topics;       // English and Chinese keywords, lower case
    std::vector<PracticeLine> lines;       // two roles taking turns, the teacher's first
    std::unordered_set<std::string> words; // stems of the English of its lines (see index())
};

// What the scripted dialogue engine draws on, copied out of the seed content
// so that the engine owns it.
struct DialogMaterial
{
    std::vector<std::string> levels; // easiest first
    std::vector<MaterialScene> scenes;

    static DialogMaterial fromSeed(const SeedData &seed);
    // Fills every scene's word stems, for comparing topics with the lines.
    void index();
    // The index of a level name; an unknown level counts as the easiest.
    int levelIndex(const std::string &level) const;
};

} // namespace koutou
