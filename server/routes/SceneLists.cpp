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
    return sceneSummaries(context, request, scenes,
                          ListMarkStore(context.stores.database).read(userId, ids));
}

nlohmann::json sceneSummaries(RouteContext &context, const HttpRequest &request,
                              const std::vector<Scene> &scenes, const ListMarks &marks)
{
    nlohmann::json items = nlohmann::json::array();
    for (const Scene &scene : scenes) {
        const auto practised = marks.times.find(scene.scId);
        const SceneSummaryInput input{scene,
                                      marks.favorites.count(scene.scId) > 0,
                                      practised == marks.times.end() ? 0 : practised->second,
                                      {}};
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
    if (!scene->isSystem() && scene->owner != userId) {
        return std::nullopt;
    }
    return scene;
}

} // namespace koutou
