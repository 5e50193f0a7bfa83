#include "Routes.h"

#include <nlohmann/json.hpp>

namespace koutou {

void addHealthRoutes(Router &router, RouteContext &context)
{
    // 200 while this instance can serve: its store answers a statement now
    // and its engines are built (they are before the server listens). The
    // engines it has are listed: every instance loads the same set from the
    // same settings, so one missing an engine answers "服务暂不可用" on its
    // paths as any other would, and is not taken out for it.
    router.get(
        "/healthz",
        [&context](const HttpRequest &, const std::string &rest) {
            if (!rest.empty()) {
                HttpResponse missing;
                missing.status = 404;
                missing.setContent("not found", "text/plain");
                return missing;
            }
            const bool store = context.stores.database.reachable();
            const Engines &engines = context.engines;
            const nlohmann::json loaded{{"tts", engines.tts != nullptr},
                                        {"scorer", engines.scorer != nullptr},
                                        {"recognizer", engines.recognizer != nullptr},
                                        {"photoReader", engines.photoReader != nullptr},
                                        {"translator", engines.translator != nullptr},
                                        {"dialog", engines.dialog != nullptr}};
            HttpResponse response;
            response.status = store ? 200 : 503;
            response.setContent(nlohmann::json{{"status", store ? "ok" : "store unreachable"},
                                               {"store", store},
                                               {"engines", loaded}}
                                    .dump(),
                                "application/json");
            response.setHeader("Cache-Control", "no-store");
            return response;
        },
        false, false);
}

} // namespace koutou
