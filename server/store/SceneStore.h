#pragma once

#include "Database.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace koutou {

struct Scene
{
    std::string scId;
    std::string owner; // "" for a system scene
    std::string title;
    std::string type;
    std::string text;
    int difficulty = 1;
    std::vector<std::string> pictures; // references ("pictures/…", "photos/…") or absolute URLs
    nlohmann::json lines = nlohmann::json::array(); // [{role, en, cn}]
    // The speaker roles of the lines, kept with the scene when it is written;
    // the lists read these and leave the lines unread (empty).
    std::vector<std::string> roles;
    bool deleted = false;
    bool listed = true; // false: a system scene the library leaves out (a sound drill)
    std::int64_t createdAt = 0;

    bool isSystem() const { return owner.empty(); }
    // The speaker roles in order of first appearance, without "".
    static std::vector<std::string> rolesOf(const nlohmann::json &lines);
};

// System scenes of the seed and the learners' own scenes. Deleting an own
// scene hides it from the lists but keeps it for the practice history.
struct ListedScene;

class SceneStore
{
public:
    explicit SceneStore(Database &db) : m_db(db) {}

    // The whole scene, lines included.
    std::optional<Scene> find(const std::string &scId);
    // The scenes of the ids that exist, without their lines, by id.
    std::map<std::string, Scene> summaries(const std::vector<std::string> &scIds);
    // Pages of the lists as `learner` sees them, without lines, each read in
    // one statement with the learner's favorites and practice counts;
    // nothing when there is no such learner. The learner's own scenes, newest
    // first:
    std::optional<std::vector<ListedScene>> ownPage(const std::string &learner, std::int64_t start,
                                                    std::int64_t count);
    // The learner's favorites that are not deleted, the newest kept first.
    std::optional<std::vector<ListedScene>> favoritePage(const std::string &learner,
                                                         std::int64_t start, std::int64_t count);
    // The listed system scenes in the list's order, without lines, read once
    // and kept (they change only with the seed), with the seed's digest they
    // were read under.
    struct SystemScenes
    {
        std::string seedDigest;
        std::vector<Scene> scenes;
    };
    std::shared_ptr<const SystemScenes> listedSystemScenes();
    // Reads them again at the next call when the kept reading is not of
    // `seedDigest` (a server sharing the store imported another seed).
    void keepSystemScenesOf(const std::string &seedDigest);
    void insert(const Scene &scene);
    enum class DeleteResult
    {
        Deleted,
        NotFound,
        NotOwner
    };
    DeleteResult remove(const std::string &owner, const std::string &scId);

    // Within a write: the seed's system scenes. Existing system scenes are
    // updated in place; system scenes no longer in the seed are hidden.
    static void replaceSystemScenes(SqlConnection &db, const std::vector<Scene> &scenes,
                                    const std::vector<std::string> &recommendedOrder);

private:
    Database &m_db;
    std::mutex m_systemMutex;
    std::shared_ptr<const SystemScenes> m_system; // null until read
};

} // namespace koutou
