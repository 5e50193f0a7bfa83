/*
 * Keeps one row per phone number and decides from it whether a new code may be issued and whether
 * an entered code is accepted. issue overwrites the row; check reads it, then either counts a
 * wrong try or marks the code used. Both do their read and their update inside one m_db.write
 * call. The caller passes in the time and the limits, so nothing here reads a clock.
 */
#include "VerifyCodeStore.h"

namespace koutou {

VerifyCodeStore::IssueResult VerifyCodeStore::issue(const std::string &phone, int code,
                                                    std::int64_t now,
                                                    std::int64_t minIntervalSeconds,
                                                    std::int64_t lifetimeSeconds)
{
    return m_db.write([&](SqlConnection &db) {
        Prepared last(db, "SELECT issued_at FROM verify_codes WHERE phone = ? /*FOR UPDATE*/");
        last->bind(1, phone);
        // The interval runs from the last issue, even if that code was used or has expired. With
        // an interval of 60, a code issued at 1000 blocks a new one up to 1059; 1060 is allowed.
        if (last->executeStep() && now - last->getColumn(0).getInt64() < minIntervalSeconds) {
            return IssueResult::TooSoon;
        }
        // Replacing the row also clears wrong_tries and used, so a new code starts with its full
        // number of tries.
        Prepared store(db, "INSERT INTO verify_codes (phone, code, issued_at, expires_at, "
                           "wrong_tries, used) VALUES (?, ?, ?, ?, 0, 0) "
                           "ON CONFLICT(phone) DO UPDATE SET code = excluded.code, "
                           "issued_at = excluded.issued_at, expires_at = excluded.expires_at, "
                           "wrong_tries = 0, used = 0");
        store->bind(1, phone);
        store->bind(2, code);
        store->bind(3, now);
        store->bind(4, now + lifetimeSeconds);
        store->exec();
        return IssueResult::Issued;
    });
}

VerifyCodeStore::CheckResult VerifyCodeStore::check(const std::string &phone, int code,
                                                    std::int64_t now, int maxTries)
{
    return m_db.write([&](SqlConnection &db) {
        // Locked until the write ends: two tries of one code at once (on
        // two instances) are counted one after the other.
        Prepared query(db, "SELECT code, expires_at, wrong_tries, used FROM verify_codes "
                           "WHERE phone = ? /*FOR UPDATE*/");
        query->bind(1, phone);
        if (!query->executeStep()) {
            return CheckResult::NoCode;
        }
        const int stored = query->getColumn(0).getInt();
        const std::int64_t expiresAt = query->getColumn(1).getInt64();
        const int wrongTries = query->getColumn(2).getInt();
        const bool used = query->getColumn(3).getInt() != 0;
        // The columns are copied out before this, since a reset statement has no current row to
        // read.
        query->reset();
        // These tests come before the comparison, so even the right code is refused once it is
        // used, out of tries or expired, and such a call adds no wrong try.
        if (used) {
            return CheckResult::Used;
        }
        if (wrongTries >= maxTries) {
            return CheckResult::TooManyTries;
        }
        if (now >= expiresAt) {
            return CheckResult::Expired;
        }
        if (stored != code) {
            Prepared count(db, "UPDATE verify_codes SET wrong_tries = wrong_tries + 1 "
                               "WHERE phone = ?");
            count->bind(1, phone);
            count->exec();
            // wrongTries is the count from before the update: with maxTries 5, a wrong code at 4
            // gives LastWrong, and the next call gives TooManyTries.
            return wrongTries + 1 >= maxTries ? CheckResult::LastWrong : CheckResult::Wrong;
        }
        Prepared consume(db, "UPDATE verify_codes SET used = 1 WHERE phone = ?");
        consume->bind(1, phone);
        consume->exec();
        return CheckResult::Accepted;
    });
}

} // namespace koutou
