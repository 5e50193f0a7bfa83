#pragma once

#include "PublicUrls.h"
#include "SceneStore.h"

#include "HttpMessage.h"
#include <nlohmann/json.hpp>
#include <string>

namespace koutou {

// One scene of the scene lists: "scId", "title", "type", "isFavorite",
// "imageURLs" (absolute; the fallback picture when the scene has none),
// "text", "difficult", "times", "roles", and "reportId" in the history.
struct SceneSummaryInput
{
    const Scene &scene;
    bool isFavorite = false;
    int times = 0;
    std::string reportId; // "" outside the history
};

nlohmann::json sceneSummary(const SceneSummaryInput &input, const PublicUrls &urls,
                            const HttpRequest &request, const std::string &fallbackPicture);

} // namespace koutou
