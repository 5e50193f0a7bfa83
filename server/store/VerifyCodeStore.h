#pragma once

#include "Database.h"

#include <cstdint>
#include <string>

namespace koutou {

// The sign-in codes, one per phone number, with their use and wrong tries.
class VerifyCodeStore
{
public:
    enum class IssueResult
    {
        Issued,
        TooSoon
    };
    enum class CheckResult
    {
        Accepted,
        NoCode,
        Expired,
        Used,
        TooManyTries,
        Wrong,
        LastWrong
    };

    explicit VerifyCodeStore(Database &db) : m_db(db) {}

    // Stores a new code unless one was issued less than minIntervalSeconds ago.
    IssueResult issue(const std::string &phone, int code, std::int64_t now,
                      std::int64_t minIntervalSeconds, std::int64_t lifetimeSeconds);
    // Checks and consumes: an accepted code is used up; a wrong one counts a
    // try, and the code dies at maxTries wrong tries (LastWrong).
    CheckResult check(const std::string &phone, int code, std::int64_t now, int maxTries);

private:
    Database &m_db;
};

} // namespace koutou
