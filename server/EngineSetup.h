#pragma once

#include "Engines.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// How one engine is built into the set (the scorer's start builds the
// recognizer too: they share their decoders).
struct EngineStart
{
    const char *name;
    std::function<void(Engines &)> start;
};

// The engines of koutou-server, in start order.
std::vector<EngineStart> engineStarts(const EngineContext &context);

// Runs the starts. An engine that cannot start (its model files missing, or
// its start throws) is left empty and logged once; the others start and the
// server runs without it, its paths answering with a failure reply.
Engines startEngines(const std::vector<EngineStart> &starts);

// startEngines(engineStarts(context)).
Engines createEngines(const EngineContext &context);

} // namespace koutou
