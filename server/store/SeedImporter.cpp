/*
 * Converts the seed into the stores' own types and writes it over one connection inside a single
 * writeAlone call. Two separate markers in the seed_state table steer the run: "digest" decides
 * whether scenes, courses and test items are replaced, and "learner:" plus the phone number
 * decides whether the seed learner is attempted. The helpers either build values in memory or work
 * on the connection handed to them, so none of them starts a write of its own.
 */
#include "SeedImporter.h"

#include "CourseStore.h"
#include "Database.h"
#include "LevelTestStore.h"
#include "Log.h"
#include "ReportStore.h"
#include "SceneStore.h"
#include "SeedData.h"
#include "UserStore.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace koutou {

using nlohmann::json;

namespace {

// An absent key gives nullopt, which importSeed relies on twice: compared with the seed's digest
// an empty optional differs from every string, so a new database gets the content, and for the
// learner key it means not yet attempted.
std::optional<std::string> seedState(SqlConnection &db, const std::string &key)
{
    Prepared query(db, "SELECT value FROM seed_state WHERE key = ?");
    query->bind(1, key);
    if (!query->executeStep()) {
        return std::nullopt;
    }
    return query->getColumn(0).getString();
}

void setSeedState(SqlConnection &db, const std::string &key, const std::string &value)
{
    Prepared store(db, "INSERT OR REPLACE INTO seed_state (key, value) VALUES (?, ?)");
    store->bind(1, key);
    store->bind(2, value);
    store->exec();
}

// Curated scenes and sound drills go into one list because replaceSystemScenes is given the system
// scenes in a single call.
std::vector<Scene> systemScenes(const SeedData &seed, std::int64_t now)
{
    std::vector<Scene> scenes;
    for (const SeedSceneEntry &entry : seed.scenes) {
        Scene scene;
        scene.scId = entry.scene.id;
        scene.title = entry.scene.title;
        scene.type = entry.scene.type;
        scene.text = entry.scene.text;
        scene.difficulty = entry.scene.difficulty;
        scene.pictures = {"pictures/" + entry.picture};
        for (const PracticeLine &line : entry.scene.lines) {
            scene.lines.push_back({{"role", line.role}, {"en", line.en}, {"cn", line.cn}});
        }
        scene.createdAt = now;
        scenes.push_back(std::move(scene));
    }
    for (const SoundDrill &drill : seed.drills) {
        Scene scene;
        scene.scId = drill.sceneId();
        scene.title = "发音练习 · " + drill.name;
        scene.type = "SENTENCE";
        scene.text = "针对“" + drill.name + "”的跟读练习：先读成对的词，再读句子";
        scene.difficulty = 2;
        for (const PracticeLine &line : drill.lines) {
            // Drill lines have no speaker, but the role key is still written, empty, so that the
            // lines of both kinds of scene carry the same keys.
            scene.lines.push_back({{"role", ""}, {"en", line.en}, {"cn", line.cn}});
        }
        scene.createdAt = now;
        scene.listed = false;
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

json entriesJson(const std::vector<CourseEntry> &entries)
{
    // Starts as an explicit array so that a unit without entries is stored as [] and not as null,
    // which a default json value would give.
    json list = json::array();
    for (const CourseEntry &entry : entries) {
        list.push_back({{"text", entry.text}, {"trans", entry.trans}});
    }
    return list;
}

json dialogJson(const std::vector<CourseDialogEntry> &entries)
{
    json list = json::array();
    for (const CourseDialogEntry &entry : entries) {
        list.push_back({{"text", entry.text}, {"trans", entry.trans}, {"imageId", entry.imageId}});
    }
    return list;
}

std::vector<Course> courses(const SeedData &seed)
{
    std::vector<Course> result;
    for (const LevelCourses &level : seed.courses) {
        const auto recommended = seed.recommendedCourses.find(level.level);
        // Restarts for each level, so the order is a position within the level: three units get 0,
        // 1 and 2, and the next level begins at 0 again.
        int order = 0;
        for (const CourseUnit &unit : level.units) {
            Course course;
            course.level = level.level;
            course.unitId = unit.id;
            course.order = order++;
            course.title = unit.title;
            course.titleTrans = unit.titleTrans;
            course.summary = unit.summary;
            course.picture = "pictures/" + unit.image;
            course.content = json{{"words", entriesJson(unit.words)},
                                  {"sentences", entriesJson(unit.sentences)},
                                  {"dialogA", dialogJson(unit.dialogA)},
                                  {"dialogB", dialogJson(unit.dialogB)}};
            // A level may have no recommended unit; find then gave end(), which must be ruled out
            // before the iterator is dereferenced.
            course.recommended =
                recommended != seed.recommendedCourses.end() && recommended->second == unit.id;
            result.push_back(std::move(course));
        }
    }
    return result;
}

std::vector<StoredTestItem> testItems(const SeedData &seed)
{
    std::vector<StoredTestItem> result;
    for (const TestItem &item : seed.levelTest.items) {
        json sent{{"itemId", item.id},       {"type", item.type},     {"question", item.question},
                  {"options", item.options}, {"answer", item.answer}, {"text", item.text}};
        // The level is kept beside the JSON, not in it, while the id is in both.
        result.push_back({item.id, item.level, std::move(sent)});
    }
    return result;
}

bool createLearner(SqlConnection &db, const SeedLearner &learner, std::int64_t now)
{
    // Filled by position, so the order must follow the fields of User; its first four are all
    // strings, and a swap among them would go unnoticed.
    const User user{learner.phoneNumber, learner.nickName, learner.level,
                    learner.speed,       learner.isTested, now};
    if (!UserStore::insertIfAbsent(db, user)) {
        return false; // the number signed in before the seed knew it
    }
    // Gives the favorites distinct, rising times in list order, all before now: with three
    // favorites and now = 1000 they get 997, 998 and 999. A duplicate that the insert ignores
    // still uses up its time.
    std::int64_t when = now - static_cast<std::int64_t>(learner.favorites.size());
    for (const std::string &scId : learner.favorites) {
        Prepared favorite(db, "INSERT OR IGNORE INTO favorites (user_id, sc_id, created_at) "
                              "VALUES (?, ?, ?)");
        favorite->bind(1, learner.phoneNumber);
        favorite->bind(2, scId);
        favorite->bind(3, when++);
        favorite->exec();
    }
    int index = 0;
    for (const SeedPractice &practice : learner.practices) {
        // The index is raised before use, so the ids start at rp-seed-1. Each report keeps the
        // practice time from the seed instead of taking now.
        ReportStore::insert(db, Report{"rp-seed-" + std::to_string(++index), learner.phoneNumber,
                                       practice.record.scId, practice.record.scType,
                                       toJson(practice.record), practice.practicedAt});
    }
    return true;
}

} // namespace

SeedImportResult importSeed(Database &db, const SeedData &seed, std::int64_t now)
{
    return db.writeAlone([&](SqlConnection &connection) {
        SeedImportResult result;
        if (seedState(connection, "digest") != seed.digest) {
            SceneStore::replaceSystemScenes(connection, systemScenes(seed, now),
                                            seed.recommendedScenes);
            CourseStore::replaceCourses(connection, courses(seed));
            LevelTestStore::replaceItems(connection, testItems(seed));
            // Stored only after all three replacements: if one of them throws, this line is not
            // reached and the new digest is not recorded as imported.
            setSeedState(connection, "digest", seed.digest);
            result.contentImported = true;
            log::info("seed content imported: ", seed.scenes.size(), " scenes, ",
                      seed.levelTest.items.size(), " test items (digest ", seed.digest, ")");
        }
        const std::string learnerKey = "learner:" + seed.learner.phoneNumber;
        // A seed without a phone number has no learner to create. This check stands outside the
        // digest branch, so a changed digest does not bring the learner back, and an unchanged one
        // does not hold back a new number.
        if (!seed.learner.phoneNumber.empty() && !seedState(connection, learnerKey)) {
            result.learnerCreated = createLearner(connection, seed.learner, now);
            // Marked even when createLearner found the number taken, so it is not tried again at
            // the next import. The marker also outlasts UserStore::deleteWithAllData, which leaves
            // seed_state alone, so a deleted seed learner stays deleted.
            setSeedState(connection, learnerKey, "imported");
            if (result.learnerCreated) {
                log::info("seed learner ", seed.learner.phoneNumber, " created");
            }
        }
        return result;
    });
}

} // namespace koutou
