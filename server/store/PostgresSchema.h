#pragma once

namespace koutou {

class PgConnection;

// Creates or upgrades the tables in PostgreSQL to the version SQLite's
// schema has (kSchemaVersion); refuses a database written by a newer build.
// Instances starting together upgrade one after the other.
void migratePostgresSchema(PgConnection &db);

} // namespace koutou
