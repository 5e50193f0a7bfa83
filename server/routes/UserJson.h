/*
 * Builds the JSON user record that the sign-in and user paths return.
 */
#pragma once

#include "UserStore.h"

#include <nlohmann/json.hpp>

namespace koutou {

// The user record of "userInfo".
inline nlohmann::json userInfoJson(const User &user)
{
    // The user id is also the phone number, so both keys carry it.
    return nlohmann::json{{"userId", user.userId},     {"phoneNumber", user.userId},
                          {"nickName", user.nickname}, {"level", user.level},
                          {"speed", user.speed},       {"isTested", user.isTested}};
}

} // namespace koutou
