/*
 * Picks the database backend from the prefix of the location string and opens it, throwing on a
 * prefix it does not know.
 */
#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

#include <stdexcept>

namespace koutou {

std::unique_ptr<Database> openDatabase(const std::string &location, int poolSize)
{
    if (location.rfind("sqlite:", 0) == 0) {
        // Drops the 7 characters of "sqlite:"; a PostgreSQL location is passed on whole, since its
        // prefix is part of the URI.
        const std::string path = location.substr(7);
        if (path.empty()) {
            throw std::runtime_error("the store \"sqlite:\" names no file");
        }
        return std::make_unique<SqliteDatabase>(path, poolSize);
    }
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
        // Each instance keeps a few connections: the database serves many.
        return std::make_unique<PostgresDatabase>(location, std::min(poolSize, 16));
    }
    throw std::runtime_error("unknown store \"" + location +
                             "\": use sqlite:PATH or postgresql://…");
}

} // namespace koutou
