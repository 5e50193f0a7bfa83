#pragma once

#include "Engines.h"

#include <filesystem>
#include <map>
#include <string>

namespace koutou {

struct SeedData;

// What the engines may draw on when they are built.
struct EngineContext
{
    const SeedData &seed;          // the seed content (scenes, courses)
    std::filesystem::path dataDir; // the server's data folder, for caches
    // Engine settings from "--engine KEY=VALUE" options and KOUTOU_ENGINE_<KEY>
    // environment variables (keys in lower case, e.g. "llm.url"). Values may
    // be secrets: never log them.
    std::map<std::string, std::string> settings;
};

// Builds the engines of koutou-server. An engine that cannot start (its model
// files missing, say) is left empty and logged; the server runs without it.
Engines createEngines(const EngineContext &context);

} // namespace koutou
