/*
 * Builds the JSON for one scene from its stored data and the learner's own values. Picture
 * addresses are made absolute against the current request, so the result depends on the request as
 * well as on the scene.
 */
#include "SceneSummary.h"

namespace koutou {

nlohmann::json sceneSummary(const SceneSummaryInput &input, const PublicUrls &urls,
                            const HttpRequest &request, const std::string &fallbackPicture)
{
    const Scene &scene = input.scene;
    nlohmann::json pictures = nlohmann::json::array();
    for (const std::string &picture : scene.pictures) {
        pictures.push_back(urls.absolute(request, picture));
    }
    // With neither scene pictures nor a fallback, "imageURLs" stays an empty array.
    if (pictures.empty() && !fallbackPicture.empty()) {
        pictures.push_back(urls.absolute(request, fallbackPicture));
    }
    nlohmann::json summary{{"scId", scene.scId},
                           {"title", scene.title},
                           {"type", scene.type},
                           {"isFavorite", input.isFavorite},
                           {"imageURLs", pictures},
                           {"text", scene.text},
                           {"difficult", scene.difficulty},
                           {"times", input.times},
                           {"roles", scene.roles}};
    // Without a report the key is left out altogether instead of being sent as "".
    if (!input.reportId.empty()) {
        summary["reportId"] = input.reportId;
    }
    return summary;
}

} // namespace koutou
