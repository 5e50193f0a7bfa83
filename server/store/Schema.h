#pragma once

#include <SQLiteCpp/Database.h>

namespace koutou {

// The newest schema version this build knows.
constexpr int kSchemaVersion = 4;

// Creates or upgrades the tables; refuses a file written by a newer build.
void migrateSchema(SQLite::Database &db);
int currentSchemaVersion(SQLite::Database &db);

} // namespace koutou
