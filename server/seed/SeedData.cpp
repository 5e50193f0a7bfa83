/*
 * Loads the whole data folder into one SeedData and provides the lookups on it. loadSeedData runs
 * the readers in dependency order, passing the partly filled SeedData to those that check against
 * earlier content, and feeds each JSON file into a running digest after it is read. The find
 * methods return pointers into the vectors of their object, or null when nothing matches, so the
 * pointers last only while those vectors stay unchanged.
 */
#include "SeedData.h"

#include "SeedFiles.h"
#include "SeedJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace koutou {

std::vector<std::string> SeedSceneEntry::roles() const
{
    std::vector<std::string> out;
    for (const PracticeLine &line : scene.lines) {
        if (!line.role.empty() && std::find(out.begin(), out.end(), line.role) == out.end())
            out.push_back(line.role);
    }
    return out;
}

const CourseUnit *LevelCourses::findUnit(const std::string &unitId) const
{
    const auto it = std::find_if(units.begin(), units.end(),
                                 [&](const CourseUnit &unit) { return unit.id == unitId; });
    return it == units.end() ? nullptr : &*it;
}

const SeedSceneEntry *SeedData::findScene(const std::string &id) const
{
    const auto it = std::lower_bound(
        scenes.begin(), scenes.end(), id,
        [](const SeedSceneEntry &entry, const std::string &key) { return entry.scene.id < key; });
    // lower_bound stops at the first id that is not less than the key, which may be a different id
    // or the end, so both are tested before the entry is returned.
    return it != scenes.end() && it->scene.id == id ? &*it : nullptr;
}

std::string SoundDrill::sceneId() const
{
    std::string id = "sound-drill-" + issue;
    // The key "l_r" gives "sound-drill-l-r"; scene ids use "-" and have no "_".
    std::replace(id.begin(), id.end(), '_', '-');
    return id;
}

const SoundDrill *SeedData::findDrill(const std::string &issue) const
{
    const auto it = std::find_if(drills.begin(), drills.end(),
                                 [&](const SoundDrill &drill) { return drill.issue == issue; });
    return it == drills.end() ? nullptr : &*it;
}

const LevelCourses *SeedData::findCourses(const std::string &level) const
{
    const auto it = std::find_if(courses.begin(), courses.end(),
                                 [&](const LevelCourses &c) { return c.level == level; });
    return it == courses.end() ? nullptr : &*it;
}

nlohmann::json toJson(const PracticeRecord &record)
{
    // Starting from an explicit array makes a record without sentences yield [] rather than null.
    nlohmann::json sentences = nlohmann::json::array();
    for (const PracticeSentence &row : record.sentInfo)
        sentences.push_back(
            {{"voiceId", row.voiceId}, {"en", row.en}, {"score", row.score}, {"cn", row.cn}});
    return {{"scId", record.scId},
            {"scType", record.scType},
            {"reportInfo",
             {{"totalScore", record.totalScore},
              {"fluScore", record.fluScore},
              {"pronScore", record.pronScore},
              {"sentInfo", std::move(sentences)}}}};
}

namespace {

// The scene files, by name.
std::vector<std::string> sceneFiles(const std::filesystem::path &dir)
{
    const std::filesystem::path scenes = dir / "scenes";
    std::error_code error;
    if (!std::filesystem::is_directory(scenes, error))
        throw SeedError("scenes/: missing folder");
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back("scenes/" + entry.path().filename().string());
    }
    // The directory iterator promises no order. Sorting makes the order of loading, and with it
    // the digest, repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty())
        throw SeedError("scenes/: no scene files");
    return files;
}

class Digest
{
public:
    void add(const std::filesystem::path &dir, const std::string &relative)
    {
        // The name is hashed along with the content, so renaming a file changes the digest even if
        // its bytes stay the same.
        feed(relative);
        std::ifstream in(dir / relative, std::ios::binary);
        feed(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::string hex() const
    {
        // Sixteen digits and the terminating zero; the format pads with leading zeros, so the
        // length is constant.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_hash));
        return text;
    }

private:
    void feed(const std::string &bytes)
    {
        // Unsigned, because a negative char would be sign-extended and flip the upper bits of the
        // hash as well.
        for (unsigned char c : bytes) {
            m_hash ^= c;
            m_hash *= 0x100000001b3ULL;
        }
        // Without this step the pieces "ab", "c" and "a", "bc" would give the same hash.
        m_hash ^= 0xff; // separates the pieces
        m_hash *= 0x100000001b3ULL;
    }
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

} // namespace

SeedData loadSeedData(const std::filesystem::path &dir)
{
    SeedData data;
    data.dir = dir;
    data.picturesDir = dir / "pictures";
    // Covers the JSON files only: a changed picture leaves the digest as it was. The order of the
    // add calls counts too, so moving one changes the digest for the same content.
    Digest digest;

    data.levels = seedfiles::readLevels(dir);
    digest.add(dir, "levels.json");

    for (const std::string &file : sceneFiles(dir)) {
        data.scenes.push_back(seedfiles::readScene(dir, file, data));
        digest.add(dir, file);
    }
    // One course file is required for each level, so adding a level to levels.json also calls for
    // its courses file.
    for (const std::string &level : data.levels.levels) {
        data.courses.push_back(seedfiles::readCourses(dir, level, data));
        digest.add(dir, "courses/" + level + ".json");
    }
    data.levelTest = seedfiles::readLevelTest(dir, data);
    digest.add(dir, "leveltest.json");
    seedfiles::readRecommendations(dir, data);
    digest.add(dir, "recommend.json");
    data.learner = seedfiles::readLearner(dir, data);
    digest.add(dir, "learner.json");
    data.drills = seedfiles::readDrills(dir);
    digest.add(dir, "drills.json");

    data.digest = digest.hex();
    return data;
}

} // namespace koutou
