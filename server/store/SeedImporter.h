#pragma once

#include "Database.h"

#include <cstdint>

namespace koutou {

struct SeedData;

struct SeedImportResult
{
    bool contentImported = false; // scenes, courses and test items (re)written
    bool learnerCreated = false;
};

// Brings the seed content into the database, idempotently. The system
// scenes, courses and test items are rewritten only when the seed's digest
// differs from the one imported last; the learners' data (their scenes,
// reports, favorites, states) is never touched. The seed learner is created
// once per database, with its favorites and past practices.
SeedImportResult importSeed(Database &db, const SeedData &seed, std::int64_t now);

} // namespace koutou
