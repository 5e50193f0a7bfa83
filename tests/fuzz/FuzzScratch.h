#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// A scratch path of this fuzzing process: in the folder KOUTOU_FUZZ_SCRATCH
// names (scripts/fuzz gives one in memory, so that files written and synced
// per input cost no disk, and removes it afterwards), else in the temporary
// folder.
inline std::filesystem::path fuzzScratch(const std::string &name)
{
    const char *given = std::getenv("KOUTOU_FUZZ_SCRATCH");
    const std::filesystem::path folder =
        given && *given ? std::filesystem::path(given) : std::filesystem::temp_directory_path();
    return folder / ("koutou-fuzz-" + std::to_string(getpid()) + "-" + name);
}
