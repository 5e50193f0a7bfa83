#pragma once

#include "SeedData.h"

#include <filesystem>
#include <string>

// The readers of the single content files, used by loadSeedData in this
// order; each reads what the earlier ones left in `data`.
namespace koutou::seedfiles {

LevelSet readLevels(const std::filesystem::path &dir);
SeedSceneEntry readScene(const std::filesystem::path &dir, const std::string &relative,
                         const SeedData &data);
LevelCourses readCourses(const std::filesystem::path &dir, const std::string &level,
                         const SeedData &data);
LevelTest readLevelTest(const std::filesystem::path &dir, const SeedData &data);
void readRecommendations(const std::filesystem::path &dir, SeedData &data);
SeedLearner readLearner(const std::filesystem::path &dir, const SeedData &data);
std::vector<SoundDrill> readDrills(const std::filesystem::path &dir);

} // namespace koutou::seedfiles
