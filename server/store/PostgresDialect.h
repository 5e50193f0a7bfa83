#pragma once

#include <string>

namespace koutou::postgres_dialect {

// The store classes write their SQL once, in SQLite's words; this turns it
// into PostgreSQL's, and is the one place where the two differ in a
// statement:
//   ?, ?N                      -> $N
//   INSERT OR IGNORE INTO …    -> INSERT INTO … ON CONFLICT DO NOTHING
//   INSERT OR REPLACE INTO t … -> an upsert on t's key that also renews the
//                                 row's insertion order (as a replaced row
//                                 is a new row in SQLite)
//   LIMIT -1                   -> LIMIT ALL
//   json_each(x) name          -> jsonb_array_elements_text(x::jsonb) AS name(value)
//   /*FOR UPDATE*/            -> FOR UPDATE (a row read before a write locks it
//                                 until the write ends; SQLite's writes are
//                                 one at a time anyway)
// Throws std::logic_error for an INSERT OR REPLACE into a table it does not
// know the key of.
std::string translate(const std::string &sqliteSql);

} // namespace koutou::postgres_dialect
