#pragma once

#include "Database.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace koutou {

// What a scene list marks for one learner: whether the learner exists,
// which of the scenes are favourites and how often each was practised, and
// the digest of the seed the system scenes come from.
struct ListMarks
{
    bool learnerExists = false;
    std::string seedDigest;
    std::set<std::string> favorites;
    std::map<std::string, int> times; // absent: never practised
};

// The marks of a page of scenes, read in one statement (one read of the
// store, however many scenes).
class ListMarkStore
{
public:
    explicit ListMarkStore(Database &db) : m_db(db) {}

    ListMarks read(const std::string &userId, const std::vector<std::string> &scIds);

private:
    Database &m_db;
};

} // namespace koutou
