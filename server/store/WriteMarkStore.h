#pragma once

#include "Database.h"

#include <cstdint>
#include <string>

namespace koutou {

// The times of each learner's writes of each kind within a window, in the
// store that several instances share, so that a learner's allowance is one
// whichever instance takes the write.
class WriteMarkStore
{
public:
    explicit WriteMarkStore(Database &db) : m_db(db) {}

    // Marks a write of `kind` at `now` when fewer than `limit` were marked
    // since `since`; false (nothing marked) otherwise. Marks older than
    // `since` are dropped.
    bool markIfUnder(const std::string &userId, const std::string &kind, std::int64_t now,
                     std::int64_t since, int limit);

private:
    Database &m_db;
};

} // namespace koutou
