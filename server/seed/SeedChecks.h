#pragma once

#include "SeedData.h"
#include "SeedJson.h"

#include <string>
#include <vector>

namespace koutou::seedcheck {

// Typed reads of the fields the content files share; each fails with the
// field's file and path.
std::string chinese(const SeedJson &field); // non-empty, holds Chinese
std::string english(const SeedJson &field); // practice English
std::string level(const SeedJson &field, const LevelSet &levels);
std::string speed(const SeedJson &field, const LevelSet &levels);
// A picture path below the pictures folder with the given ending (".png",
// ".jpg"); the file must exist.
std::string picture(const SeedJson &field, const std::filesystem::path &picturesDir,
                    const std::string &ending);
// Keywords: non-empty, lower case, at least one English and one Chinese.
std::vector<std::string> topics(const SeedJson &field);

// A list of scene ids, each naming a scene already read, none twice.
std::vector<std::string> sceneIds(const SeedJson &list, const SeedData &data);

// Dialog roles: every role non-empty, exactly two roles that alternate (the
// first is the teacher's), an even number of lines (each teacher line has its
// answer). `where` names the list in a failure.
void alternatingRoles(const SeedJson &where, const std::vector<std::string> &roles);

} // namespace koutou::seedcheck
