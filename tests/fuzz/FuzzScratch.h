#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A scratch path of this fuzzing process, in memory when the system has a
// memory file system (files written and synced per input cost no disk), else
// in the temporary folder.
inline std::filesystem::path fuzzScratch(const std::string &name)
{
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path folder = std::filesystem::is_directory(memory, error)
                                             ? memory
                                             : std::filesystem::temp_directory_path();
    return folder / ("koutou-fuzz-" + std::to_string(getpid()) + "-" + name);
}
