#pragma once

#include "Database.h"

#include <cstdint>
#include <string>

namespace koutou {

// How much a learner keeps on the server: the bytes of their own scenes,
// reports, recordings, photos and conversations.
class UsageStore
{
public:
    explicit UsageStore(Database &db) : m_db(db) {}

    std::int64_t storedBytes(const std::string &userId);

private:
    Database &m_db;
};

} // namespace koutou
