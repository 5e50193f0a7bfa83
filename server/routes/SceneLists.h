#pragma once

#include "ListedScene.h"
#include "RouteContext.h"
#include "SceneStore.h"

#include "HttpMessage.h"
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace koutou {

// The "SceneInfoItems" of a list: one scene summary per scene, with the
// learner's favorite flag and practice count.
nlohmann::json sceneSummaries(RouteContext &context, const HttpRequest &request,
                              const std::string &userId, const std::vector<Scene> &scenes);
// The same of a page read with the learner's marks.
nlohmann::json sceneSummaries(RouteContext &context, const HttpRequest &request,
                              const std::vector<ListedScene> &page);

// A scene the learner may see: a system scene or one of the learner's own
// (deleted own scenes included when includeDeleted, for the history).
std::optional<Scene> visibleScene(RouteContext &context, const std::string &userId,
                                  const std::string &scId, bool includeDeleted);

} // namespace koutou
