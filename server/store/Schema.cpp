/*
 * Brings a SQLite database to the newest schema by running the migrations it has not had yet, in
 * order, inside one transaction. The table schema_version holds a single number, which is also the
 * index in kMigrations of the next step to run. A step is SQL text, followed where SQL is not
 * enough by a C++ function that fills in data. Any failure rolls back every step of the run, so a
 * database is left either as it was or fully upgraded.
 */
#include "Schema.h"

#include "Log.h"
#include "SceneStore.h"

#include <SQLiteCpp/Statement.h>
#include <iterator>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace koutou {
namespace {

// Version 1: the first schema. Texts that the app sends back and forth as
// JSON (practice lines, practice records, test items) are kept as JSON text.
const char *const kVersion1 = R"sql(
CREATE TABLE users (
    user_id     TEXT PRIMARY KEY,
    nickname    TEXT NOT NULL,
    level       TEXT NOT NULL,
    speed       TEXT NOT NULL,
    is_tested   INTEGER NOT NULL DEFAULT 0,
    created_at  INTEGER NOT NULL
);
CREATE TABLE verify_codes (
    phone        TEXT PRIMARY KEY,
    code         INTEGER NOT NULL,
    issued_at    INTEGER NOT NULL,
    expires_at   INTEGER NOT NULL,
    wrong_tries  INTEGER NOT NULL DEFAULT 0,
    used         INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE scenes (
    seq          INTEGER PRIMARY KEY AUTOINCREMENT,
    sc_id        TEXT NOT NULL UNIQUE,
    owner        TEXT,                  -- NULL: a system scene of the seed
    title        TEXT NOT NULL,
    type         TEXT NOT NULL,
    text         TEXT NOT NULL,
    difficulty   INTEGER NOT NULL,
    pictures     TEXT NOT NULL,         -- JSON array of picture references
    lines        TEXT NOT NULL,         -- JSON array of {role, en, cn}
    rec_order    INTEGER,               -- position in the recommended list
    deleted      INTEGER NOT NULL DEFAULT 0,
    created_at   INTEGER NOT NULL
);
CREATE INDEX scenes_owner ON scenes(owner, deleted, seq);
CREATE TABLE favorites (
    seq          INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id      TEXT NOT NULL,
    sc_id        TEXT NOT NULL,
    created_at   INTEGER NOT NULL,
    UNIQUE (user_id, sc_id)
);
CREATE TABLE reports (
    report_seq   INTEGER PRIMARY KEY AUTOINCREMENT,
    report_id    TEXT NOT NULL UNIQUE,
    user_id      TEXT NOT NULL,
    sc_id        TEXT NOT NULL,
    sc_type      TEXT NOT NULL,
    record       TEXT NOT NULL,         -- the practice record as stored
    created_at   INTEGER NOT NULL
);
CREATE INDEX reports_user ON reports(user_id, report_seq);
CREATE INDEX reports_scene ON reports(user_id, sc_id, report_seq);
CREATE TABLE recordings (
    user_id      TEXT NOT NULL,
    voice_id     TEXT NOT NULL,
    pcm          BLOB NOT NULL,         -- 16-bit LE, 16 kHz, mono
    created_at   INTEGER NOT NULL,
    PRIMARY KEY (user_id, voice_id)
);
CREATE TABLE courses (
    level        TEXT NOT NULL,
    unit_id      TEXT NOT NULL,
    ord          INTEGER NOT NULL,
    title        TEXT NOT NULL,
    title_trans  TEXT NOT NULL,
    summary      TEXT NOT NULL,
    picture      TEXT NOT NULL,
    content      TEXT NOT NULL,         -- JSON: words, sentences, dialogA, dialogB
    recommended  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (level, unit_id)
);
CREATE TABLE course_states (
    user_id      TEXT NOT NULL,
    level        TEXT NOT NULL,
    unit_id      TEXT NOT NULL,
    task         TEXT NOT NULL,
    state        INTEGER NOT NULL,
    PRIMARY KEY (user_id, level, unit_id, task)
);
CREATE TABLE test_items (
    item_id      TEXT PRIMARY KEY,
    level        TEXT NOT NULL,
    ord          INTEGER NOT NULL,
    item         TEXT NOT NULL          -- JSON as sent to the app (without seq)
);
CREATE TABLE level_tests (
    test_id      TEXT PRIMARY KEY,
    user_id      TEXT NOT NULL,
    state        TEXT NOT NULL,         -- JSON: the walk so far
    created_at   INTEGER NOT NULL
);
CREATE TABLE conversations (
    user_id      TEXT NOT NULL,
    conv_id      TEXT NOT NULL,
    level        TEXT NOT NULL,
    state        TEXT NOT NULL,         -- JSON: pair index, roles, hint, turns
    updated_at   INTEGER NOT NULL,
    PRIMARY KEY (user_id, conv_id)
);
CREATE TABLE photos (
    photo_id     TEXT PRIMARY KEY,
    user_id      TEXT NOT NULL,
    mime         TEXT NOT NULL,
    data         BLOB NOT NULL,
    created_at   INTEGER NOT NULL
);
CREATE INDEX photos_user ON photos(user_id);
CREATE TABLE seed_state (
    key          TEXT PRIMARY KEY,
    value        TEXT NOT NULL
);
)sql";

// Version 2: what the scene lists show, kept when it is written so that a
// list reads neither a scene's lines nor all of a learner's reports: the
// speaker roles of a scene beside its lines (existing scenes get theirs from
// their lines), and how often each learner practised each scene.
const char *const kVersion2 = R"sql(
ALTER TABLE scenes ADD COLUMN roles TEXT NOT NULL DEFAULT '[]';
CREATE TABLE practice_counts (
    user_id      TEXT NOT NULL,
    sc_id        TEXT NOT NULL,
    times        INTEGER NOT NULL,
    PRIMARY KEY (user_id, sc_id)
);
INSERT INTO practice_counts (user_id, sc_id, times)
    SELECT user_id, sc_id, COUNT(*) FROM reports GROUP BY user_id, sc_id;
)sql";

// Fills the roles column that version 2 adds with '[]', using the same Scene::rolesOf() as later
// writes, so old and new scenes agree. It needs that column to exist, and so runs after the SQL of
// its step. An exception from here undoes the whole upgrade.
void fillSceneRoles(SQLite::Database &db)
{
    SQLite::Statement query(db, "SELECT sc_id, lines FROM scenes");
    SQLite::Statement update(db, "UPDATE scenes SET roles = ? WHERE sc_id = ?");
    // Updates the table it is still reading. That works because only roles changes: neither the
    // row's key nor the selected columns do, so no row is skipped or met twice.
    while (query.executeStep()) {
        // With exceptions turned off, text that is not JSON gives a discarded value, which is not
        // an array; such a scene gets no roles and the upgrade goes on.
        const auto lines = nlohmann::json::parse(query.getColumn(1).getString(), nullptr, false);
        const nlohmann::json roles =
            lines.is_array() ? nlohmann::json(Scene::rolesOf(lines)) : nlohmann::json::array();
        update.bind(1, roles.dump());
        update.bind(2, query.getColumn(0).getString());
        update.exec();
        // Makes the statement ready for the next scene; both parameters are bound anew each time.
        update.reset();
    }
}

// Version 3: the recordings each learner's reports name, so that bounding
// the stored recordings never drops one a report plays.
const char *const kVersion3 = R"sql(
CREATE TABLE report_voices (
    user_id      TEXT NOT NULL,
    voice_id     TEXT NOT NULL,
    PRIMARY KEY (user_id, voice_id)
);
INSERT OR IGNORE INTO report_voices (user_id, voice_id)
    SELECT r.user_id, json_extract(s.value, '$.voiceId')
    FROM reports r, json_each(r.record, '$.reportInfo.sentInfo') s
    WHERE json_extract(s.value, '$.voiceId') IS NOT NULL;
)sql";

// Version 4: system scenes the library lists; a sound drill is a system
// scene that a learner starts from their weak sounds, not from the library.
// The seed sets the flag, so it is imported again.
const char *const kVersion4 = R"sql(
ALTER TABLE scenes ADD COLUMN listed INTEGER NOT NULL DEFAULT 1;
DELETE FROM seed_state WHERE key = 'digest';
)sql";

// One step from a version to the next. The SQL may hold several statements, since exec() runs them
// all.
struct Migration
{
    const char *sql;
    void (*fill)(SQLite::Database &db); // after the SQL; may be null
};

// Entry n takes a database from version n to n + 1, so the order is fixed and a new step goes at
// the end, together with a higher kSchemaVersion. Editing an older entry changes only databases
// that have not passed it yet; those already beyond it never run it again.
const Migration kMigrations[] = {
    {kVersion1, nullptr}, {kVersion2, fillSceneRoles}, {kVersion3, nullptr}, {kVersion4, nullptr}};
// migrateSchema() uses each version below kSchemaVersion as an index, so a missing entry would
// read past the end of the array. This stops the build instead.
static_assert(std::size(kMigrations) == kSchemaVersion);

} // namespace

// Changes nothing, so it can also be called outside a migration. A database without the version
// table counts as version 0, which makes a new file go through every step.
int currentSchemaVersion(SQLite::Database &db)
{
    if (!db.tableExists("schema_version")) {
        return 0;
    }
    return db.execAndGet("SELECT version FROM schema_version").getInt();
}

// Safe to repeat: at the newest version the loop does not run and the transaction commits without
// changes. The caller must not have a transaction open already, since SQLite does not nest BEGIN.
void migrateSchema(SQLite::Database &db)
{
    // IMMEDIATE takes the write lock at once, before the version is read. With a plain BEGIN, two
    // servers starting on the same file could both read the old version and both set out to
    // upgrade it.
    db.exec("BEGIN IMMEDIATE");
    try {
        // The row with 0 is needed as well as the table: the UPDATE after each step would
        // otherwise match nothing and the version would never be recorded.
        if (!db.tableExists("schema_version")) {
            db.exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            db.exec("INSERT INTO schema_version (version) VALUES (0)");
        }
        int version = currentSchemaVersion(db);
        // Checked before any step runs. The exception passes through the handler below, which
        // releases the lock and leaves the newer file as it was.
        if (version > kSchemaVersion) {
            throw std::runtime_error("the database was written by a newer koutou-server (schema " +
                                     std::to_string(version) + ")");
        }
        // A database at version 2 runs entries 2 and 3 and ends at 4; a new one starts at 0 and
        // runs all four.
        for (; version < kSchemaVersion; ++version) {
            db.exec(kMigrations[version].sql);
            if (kMigrations[version].fill) {
                kMigrations[version].fill(db);
            }
            // Recorded in the same transaction as the step itself, so the stored number cannot run
            // ahead of the tables or fall behind them.
            db.exec("UPDATE schema_version SET version = " + std::to_string(version + 1));
            log::info("database schema upgraded to version ", version + 1);
        }
        db.exec("COMMIT");
    } catch (...) {
        // SQLite undoes CREATE and ALTER like any other change, so steps that had already finished
        // in this run go too. The exception is passed on, so the caller learns that the schema is
        // not ready.
        db.exec("ROLLBACK");
        throw;
    }
}

} // namespace koutou
