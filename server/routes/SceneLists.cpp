/*
 * Turns scenes into the JSON lists the app shows and decides which scenes a learner may open. The
 * overload that takes bare scenes looks up the learner's marks and hands on to the one that takes
 * marked scenes, so both lists are built by the same code.
 */
#include "SceneLists.h"

#include "SceneSummary.h"

namespace koutou {

nlohmann::json sceneSummaries(RouteContext &context, const HttpRequest &request,
                              const std::string &userId, const std::vector<Scene> &scenes)
{
    std::vector<std::string> ids;
    for (const Scene &scene : scenes) {
        ids.push_back(scene.scId);
    }
    // Favorites and counts are each asked for once with all ids of the page, not scene by scene.
    const std::set<std::string> favorites = context.stores.favorites.among(userId, ids);
    const std::map<std::string, int> times = context.stores.reports.countsForScenes(userId, ids);
    std::vector<ListedScene> page;
    for (const Scene &scene : scenes) {
        const auto practised = times.find(scene.scId);
        // A scene without a count was not practised and is listed with 0.
        page.push_back({scene, favorites.count(scene.scId) > 0,
                        practised == times.end() ? 0 : practised->second});
    }
    return sceneSummaries(context, request, page);
}

nlohmann::json sceneSummaries(RouteContext &context, const HttpRequest &request,
                              const std::vector<ListedScene> &page)
{
    nlohmann::json items = nlohmann::json::array();
    for (const ListedScene &listed : page) {
        const SceneSummaryInput input{listed.scene, listed.favorite, listed.times, {}};
        items.push_back(sceneSummary(input, context.urls, request, context.fallbackPicture));
    }
    return items;
}

std::optional<Scene> visibleScene(RouteContext &context, const std::string &userId,
                                  const std::string &scId, bool includeDeleted)
{
    auto scene = context.stores.scenes.find(scId);
    if (!scene || (scene->deleted && !includeDeleted)) {
        return std::nullopt;
    }
    // Another learner's scene gives the same empty result as an unknown id, so callers answer both
    // alike.
    if (!scene->isSystem() && scene->owner != userId) {
        return std::nullopt;
    }
    return scene;
}

} // namespace koutou
