#pragma once

#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace koutou {

struct User
{
    std::string userId; // the phone number
    std::string nickname;
    std::string level;
    std::string speed;
    bool isTested = false;
    std::int64_t createdAt = 0;
};

// The learners: profile and practice settings.
class UserStore
{
public:
    explicit UserStore(Database &db) : m_db(db) {}

    std::optional<User> find(const std::string &userId);
    bool exists(const std::string &userId);
    // Creates the user when it does not exist yet; returns the stored user.
    User findOrCreate(const User &fresh);
    // false when the user does not exist.
    bool updateNickname(const std::string &userId, const std::string &nickname);
    bool updateSettings(const std::string &userId, const std::string &level,
                        const std::string &speed, std::optional<bool> isTested);
    // Within a write: stores the user unless the id exists; whether it did.
    static bool insertIfAbsent(SqlConnection &db, const User &fresh);
    // Deletes the user and everything stored for it; false when unknown.
    bool deleteWithAllData(const std::string &userId);

private:
    Database &m_db;
};

} // namespace koutou
