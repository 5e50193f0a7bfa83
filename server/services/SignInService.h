#pragma once

#include "UserStore.h"
#include "VerifyCodeStore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace koutou {

// Phone-number sign-in: four-digit codes from the system's CSPRNG, single
// use, valid for 5 minutes, dead after 5 wrong tries, at most one per number
// and minute. Codes go out through the delivery (the server log: a
// development machine has no SMS gateway) and never into a reply.
class SignInService
{
public:
    using Clock = std::function<std::int64_t()>;
    using CodeDelivery = std::function<void(const std::string &phone, int code)>;

    static constexpr std::int64_t kCodeLifetimeSeconds = 5 * 60;
    static constexpr std::int64_t kCodeIntervalSeconds = 60;
    static constexpr int kMaxWrongTries = 5;

    struct NewUserDefaults
    {
        std::string level;
        std::string speed;
    };

    SignInService(VerifyCodeStore &codes, UserStore &users, NewUserDefaults defaults, Clock clock,
                  CodeDelivery delivery);

    // ^1[3-9]\d{9}$
    static bool isPhoneNumber(const std::string &text);

    // Throws ApiError for a bad number or a second code within a minute.
    void requestCode(const std::string &phone);
    // The signed-in user, created with the defaults when new. Throws ApiError
    // for a bad number and a wrong, expired, used or exhausted code.
    User signIn(const std::string &phone, std::int64_t code);

private:
    VerifyCodeStore &m_codes;
    UserStore &m_users;
    NewUserDefaults m_defaults;
    Clock m_clock;
    CodeDelivery m_delivery;
};

} // namespace koutou
