#pragma once

#include "ApiError.h"
#include "Engines.h"
#include "LevelTestPlan.h"
#include "PublicUrls.h"
#include "RequestBody.h"
#include "SignInService.h"
#include "Stores.h"
#include "WriteAllowance.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace koutou {

// What the route handlers share: the stores, the engines, the URLs of
// pictures and the clock.
struct RouteContext
{
    Stores &stores;
    Engines &engines;
    SignInService &signIn;
    const PublicUrls &urls;
    const LevelTestPlan &levelTest;
    std::vector<std::string> levels; // easiest first
    std::vector<std::string> speeds; // slowest first
    std::string fallbackPicture;     // for scenes without a picture of their own
    std::filesystem::path picturesDir;
    std::set<std::string> pictureFiles; // paths below picturesDir that GET serves
    std::function<std::int64_t()> now;  // Unix seconds
    WriteAllowance &writes;             // each learner's write rate and stored total

    // The request's learner, which must exist.
    User requireUser(const RequestBody &body) const
    {
        const std::string userId = body.userId();
        auto user = stores.users.find(userId);
        if (!user) {
            throw notFound("用户不存在");
        }
        return *user;
    }

    bool isLevel(const std::string &level) const
    {
        return std::find(levels.begin(), levels.end(), level) != levels.end();
    }
    bool isSpeed(const std::string &speed) const
    {
        return std::find(speeds.begin(), speeds.end(), speed) != speeds.end();
    }
    std::string requireLevel(const RequestBody &body, const char *key) const
    {
        const std::string level = body.text(key);
        if (!isLevel(level)) {
            throw notFound("等级不存在：" + level);
        }
        return level;
    }
};

} // namespace koutou
