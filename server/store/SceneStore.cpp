/*
 * Stores system scenes (owner NULL in the table, "" in a Scene) and learners' scenes, and reads
 * them back whole, as summaries or as pages marked with a learner's favorites and practice counts.
 * Deletion only sets a flag, which the lists filter on and the lookups by id do not. The listed
 * system scenes are kept in m_system under m_systemMutex; insert() and keepSystemScenesOf() drop
 * that reading, and the next listedSystemScenes() call reads it again. Roles are worked out from
 * the lines at each write, so writers must go through bindScene().
 */
#include "SceneStore.h"

#include "ListedScene.h"

#include <algorithm>
#include <map>
#include <set>

namespace koutou {

using nlohmann::json;

namespace {

// Every column but the lines: what the lists show (roles are kept with the
// scene when it is written, so a list never reads its lines).
const char *const kSummaryColumns =
    "sc_id, COALESCE(owner, ''), title, type, text, difficulty, pictures, roles, deleted, "
    "created_at";
// The same columns in the same order as the summary, with the lines last at index 10, so that
// readScene() serves both.
const char *const kColumns = "sc_id, COALESCE(owner, ''), title, type, text, difficulty, pictures, "
                             "roles, deleted, created_at, lines";

// Expects the summary columns at 0 to 9. Pass withLines only for a query built on kColumns: in a
// listed page, column 10 is the favorite mark. The listed flag is not selected, so a scene read
// here keeps the default true whatever its row says.
Scene readScene(SqlStatement &query, bool withLines)
{
    Scene scene;
    scene.scId = query.getColumn(0).getString();
    scene.owner = query.getColumn(1).getString();
    scene.title = query.getColumn(2).getString();
    scene.type = query.getColumn(3).getString();
    scene.text = query.getColumn(4).getString();
    scene.difficulty = query.getColumn(5).getInt();
    // Throws when the stored text is not a JSON array of strings, which ends the whole read.
    scene.pictures = json::parse(query.getColumn(6).getString()).get<std::vector<std::string>>();
    scene.roles = json::parse(query.getColumn(7).getString()).get<std::vector<std::string>>();
    scene.deleted = query.getColumn(8).getInt() != 0;
    scene.createdAt = query.getColumn(9).getInt64();
    if (withLines) {
        scene.lines = json::parse(query.getColumn(10).getString());
    }
    return scene;
}

std::vector<Scene> readAll(SqlStatement &query)
{
    std::vector<Scene> scenes;
    while (query.executeStep()) {
        scenes.push_back(readScene(query, false));
    }
    return scenes;
}

// A page of scenes with the learner's marks, in one statement: the learner's
// row (none when there is no such learner), the page's rows beside it (none
// when the page is empty) and the favorites and counts of those rows.
// `pageQuery` selects the scenes' summary columns and the columns `order`
// names, ordered and limited; its placeholders come first, the learner last.
std::string listedPageSql(const std::string &pageQuery, const std::string &order)
{
    // The join on 1 = 1 pairs the learner with every row of the page, and being a LEFT JOIN it
    // still gives one row, with a NULL sc_id, when the page is empty. So three scenes give three
    // rows, no scenes give one and an unknown learner gives none. The order is stated again
    // outside because a join need not keep the order of its subquery.
    return "SELECT s.sc_id, s.owner, s.title, s.type, s.text, s.difficulty, s.pictures, s.roles, "
           "s.deleted, s.created_at, CASE WHEN f.sc_id IS NULL THEN 0 ELSE 1 END, "
           "COALESCE(c.times, 0) FROM users u LEFT JOIN (" +
           pageQuery +
           ") s ON 1 = 1 LEFT JOIN favorites f ON f.user_id = u.user_id AND f.sc_id = s.sc_id "
           "LEFT JOIN practice_counts c ON c.user_id = u.user_id AND c.sc_id = s.sc_id "
           "WHERE u.user_id = ? ORDER BY " +
           order;
}

// Tells an unknown learner from an empty page: no rows at all leave the optional unset, while a
// lone row with a NULL sc_id gives an empty vector.
std::optional<std::vector<ListedScene>> readListed(SqlStatement &query)
{
    std::optional<std::vector<ListedScene>> page;
    while (query.executeStep()) {
        // Must come before the NULL check, since the row of an empty page is what proves that the
        // learner exists.
        if (!page) {
            page.emplace();
        }
        if (query.getColumn(0).isNull()) {
            continue; // the learner, with an empty page
        }
        ListedScene listed;
        listed.scene = readScene(query, false);
        listed.favorite = query.getColumn(10).getInt() != 0;
        listed.times = query.getColumn(11).getInt();
        page->push_back(std::move(listed));
    }
    return page;
}

} // namespace

// Lines with the roles A, B, A and "" give [A, B]. A line without a role counts as "", but a line
// that is not an object, or a role that is not a string, makes value() throw.
std::vector<std::string> Scene::rolesOf(const json &lines)
{
    std::vector<std::string> result;
    for (const json &line : lines) {
        const std::string role = line.value("role", "");
        if (!role.empty() && std::find(result.begin(), result.end(), role) == result.end()) {
            result.push_back(role);
        }
    }
    return result;
}

// Finds deleted scenes too, so that the history can still show them; a caller that must not use
// one has to check `deleted`.
std::optional<Scene> SceneStore::find(const std::string &scId)
{
    return m_db.read([&](SqlConnection &db) -> std::optional<Scene> {
        Prepared query(db, std::string("SELECT ") + kColumns + " FROM scenes WHERE sc_id = ?");
        query->bind(1, scId);
        if (!query->executeStep()) {
            return std::nullopt;
        }
        return readScene(*query, true);
    });
}

// Like find(), this includes deleted scenes. Ids that do not exist are absent from the map, and an
// id given twice has one entry.
std::map<std::string, Scene> SceneStore::summaries(const std::vector<std::string> &scIds)
{
    std::map<std::string, Scene> result;
    if (scIds.empty()) {
        return result;
    }
    return m_db.read([&](SqlConnection &db) {
        // One statement per number of ids; pages are short.
        std::string sql =
            std::string("SELECT ") + kSummaryColumns + " FROM scenes WHERE sc_id IN (?";
        // The text already holds the first placeholder, so the loop starts at 1; without the early
        // return above, an empty list would leave that one unbound.
        for (std::size_t i = 1; i < scIds.size(); ++i) {
            sql += ", ?";
        }
        sql += ")";
        Prepared query(db, sql);
        for (std::size_t i = 0; i < scIds.size(); ++i) {
            query->bind(static_cast<int>(i + 1), scIds[i]);
        }
        while (query->executeStep()) {
            Scene scene = readScene(*query, false);
            // std::move here is only a cast, and the pair builds its key before its value, so scId
            // is copied before the scene is moved from.
            result.emplace(scene.scId, std::move(scene));
        }
        return result;
    });
}

std::optional<std::vector<ListedScene>> SceneStore::ownPage(const std::string &learner,
                                                            std::int64_t start, std::int64_t count)
{
    return m_db.read([&](SqlConnection &db) {
        // Built once and shared by later calls, which works because the learner and the page
        // limits are bound, not written into the text. seq is selected only so that the outer
        // ORDER BY can name it.
        static const std::string sql = listedPageSql(
            "SELECT sc_id, COALESCE(owner, '') AS owner, title, type, text, difficulty, pictures, "
            "roles, deleted, created_at, seq FROM scenes WHERE owner = ? AND deleted = 0 "
            "ORDER BY seq DESC LIMIT ? OFFSET ?",
            "s.seq DESC");
        Prepared query(db, sql);
        query->bind(1, learner);
        query->bind(2, count);
        query->bind(3, start);
        // The learner is bound twice: first as the owner inside the page query, last as the row of
        // users that carries the marks.
        query->bind(4, learner);
        return readListed(*query);
    });
}

std::optional<std::vector<ListedScene>>
SceneStore::favoritePage(const std::string &learner, std::int64_t start, std::int64_t count)
{
    return m_db.read([&](SqlConnection &db) {
        // The order is that of marking as favorite, not of the scenes' creation, so the favorite's
        // seq is passed out as `kept`. Deleted scenes are filtered before LIMIT, so they take no
        // place in a page. The `s` inside is the scenes table; the outer `s` is the finished page.
        static const std::string sql = listedPageSql(
            "SELECT s.sc_id, COALESCE(s.owner, '') AS owner, s.title, s.type, s.text, "
            "s.difficulty, s.pictures, s.roles, s.deleted, s.created_at, f.seq AS kept "
            "FROM favorites f JOIN scenes s ON s.sc_id = f.sc_id "
            "WHERE f.user_id = ? AND s.deleted = 0 ORDER BY f.seq DESC LIMIT ? OFFSET ?",
            "s.kept DESC");
        Prepared query(db, sql);
        query->bind(1, learner);
        query->bind(2, count);
        query->bind(3, start);
        query->bind(4, learner);
        return readListed(*query);
    });
}

namespace {

// Fills positions 1 to 10, which the INSERT of insert() and that of replaceSystemScenes() both
// list in this order; a new column has to be added to both. scene.roles is ignored: the stored
// roles are taken from the lines.
void bindScene(SqlStatement &statement, const Scene &scene)
{
    statement.bind(1, scene.scId);
    if (scene.owner.empty()) {
        // Binding without a value stores NULL, which the queries for system scenes test; "" would
        // be taken for a learner's scene.
        statement.bind(2);
    } else {
        statement.bind(2, scene.owner);
    }
    statement.bind(3, scene.title);
    statement.bind(4, scene.type);
    statement.bind(5, scene.text);
    statement.bind(6, scene.difficulty);
    statement.bind(7, json(scene.pictures).dump());
    statement.bind(8, scene.lines.dump());
    statement.bind(9, scene.createdAt);
    statement.bind(10, json(Scene::rolesOf(scene.lines)).dump());
}

} // namespace

// Holds the mutex while it reads, so callers arriving together wait for one reading instead of
// each making their own. The result is shared and const: a caller may go on using its copy of the
// pointer after the store has dropped or replaced the reading.
std::shared_ptr<const SceneStore::SystemScenes> SceneStore::listedSystemScenes()
{
    std::lock_guard lock(m_systemMutex);
    if (m_system) {
        return m_system;
    }
    const auto digest = [this] {
        return m_db.read([&](SqlConnection &db) {
            Prepared query(db, "SELECT value FROM seed_state WHERE key = 'digest'");
            return query->executeStep() ? query->getColumn(0).getString() : std::string();
        });
    };
    auto system = std::make_shared<SystemScenes>();
    // A seed imported meanwhile (by another server) shows as a changed digest.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The digest is read on both sides of the scenes. If it was D1 before and is D2 after, an
        // import came between and the scenes may belong to either, so they are read again. After
        // five tries the last reading is kept under the digest read before it, and
        // keepSystemScenesOf() drops it once it is given a different one.
        system->seedDigest = digest();
        system->scenes = m_db.read([&](SqlConnection &db) {
            // "rec_order IS NULL" is 0 for recommended scenes and 1 for the rest, so positions 0,
            // 1, 2 come first and scenes without a position follow by sc_id.
            Prepared query(db, std::string("SELECT ") + kSummaryColumns +
                                   " FROM scenes WHERE owner IS NULL AND deleted = 0 AND "
                                   "listed = 1 ORDER BY rec_order IS NULL, rec_order, sc_id");
            return readAll(*query);
        });
        if (digest() == system->seedDigest) {
            break;
        }
    }
    m_system = std::move(system);
    return m_system;
}

// Reads nothing itself and does nothing when no reading is kept, so it is cheap to call often.
void SceneStore::keepSystemScenesOf(const std::string &seedDigest)
{
    std::lock_guard lock(m_systemMutex);
    if (m_system && m_system->seedDigest != seedDigest) {
        m_system.reset();
    }
}

void SceneStore::insert(const Scene &scene)
{
    m_db.write([&](SqlConnection &db) {
        Prepared insert(
            db, "INSERT INTO scenes (sc_id, owner, title, type, text, difficulty, "
                "pictures, lines, created_at, roles) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bindScene(*insert, scene);
        insert->exec();
    });
    // Dropped only after the write has ended: dropped earlier, another thread could read and keep
    // the old list before the new scene is there. It also means this thread never waits for the
    // mutex while inside its write, whereas listedSystemScenes() takes the mutex first and the
    // database second.
    if (scene.isSystem()) {
        std::lock_guard lock(m_systemMutex);
        m_system.reset();
    }
}

// A scene already deleted counts as NotFound, even for its owner, so a second call reports
// NotFound. A system scene reads as owner "", so a learner's id gets NotOwner. The check and the
// changes share one write, so the owner and flag cannot change between them.
SceneStore::DeleteResult SceneStore::remove(const std::string &owner, const std::string &scId)
{
    return m_db.write([&](SqlConnection &db) {
        Prepared query(db, "SELECT COALESCE(owner, ''), deleted FROM scenes WHERE sc_id = ? "
                           "/*FOR UPDATE*/");
        query->bind(1, scId);
        if (!query->executeStep() || query->getColumn(1).getInt() != 0) {
            return DeleteResult::NotFound;
        }
        if (query->getColumn(0).getString() != owner) {
            return DeleteResult::NotOwner;
        }
        // Ends the SELECT before the same row is updated.
        query->reset();
        Prepared hide(db, "UPDATE scenes SET deleted = 1 WHERE sc_id = ?");
        hide->bind(1, scId);
        hide->exec();
        // Takes the scene out of every learner's favorites, not just the owner's; reports and
        // practice counts stay.
        Prepared unfavorite(db, "DELETE FROM favorites WHERE sc_id = ?");
        unfavorite->bind(1, scId);
        unfavorite->exec();
        return DeleteResult::Deleted;
    });
}

// Hides every system scene first, then lets the upsert bring back those in the seed: with A and B
// stored and a seed of B and C, A ends hidden, B is updated and C is added. This must run in one
// transaction, or readers could see the library empty. Being static, it cannot drop a kept
// reading; that is left to keepSystemScenesOf().
void SceneStore::replaceSystemScenes(SqlConnection &db, const std::vector<Scene> &scenes,
                                     const std::vector<std::string> &recommendedOrder)
{
    std::map<std::string, int> order;
    for (std::size_t i = 0; i < recommendedOrder.size(); ++i) {
        // emplace keeps the first position of an id that is listed twice.
        order.emplace(recommendedOrder[i], static_cast<int>(i));
    }
    db.exec("UPDATE scenes SET deleted = 1, rec_order = NULL WHERE owner IS NULL");
    // An update leaves seq and created_at as they were. The last WHERE protects learners: if a
    // seed id is already a learner's scene, that row stays unchanged.
    Prepared upsert(db, "INSERT INTO scenes (sc_id, owner, title, type, text, difficulty, "
                        "pictures, lines, created_at, roles, rec_order, listed, deleted) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) "
                        "ON CONFLICT(sc_id) DO UPDATE SET title = excluded.title, "
                        "type = excluded.type, text = excluded.text, "
                        "difficulty = excluded.difficulty, pictures = excluded.pictures, "
                        "lines = excluded.lines, roles = excluded.roles, rec_order = "
                        "excluded.rec_order, listed = excluded.listed, deleted = 0 "
                        "WHERE scenes.owner IS NULL");
    for (const Scene &scene : scenes) {
        bindScene(*upsert, scene);
        const auto it = order.find(scene.scId);
        if (it == order.end()) {
            // NULL marks a scene outside the recommended list, which sorts after the ranked ones.
            upsert->bind(11);
        } else {
            upsert->bind(11, it->second);
        }
        upsert->bind(12, scene.listed ? 1 : 0);
        upsert->exec();
        upsert->reset();
        upsert->clearBindings();
    }
}

} // namespace koutou
