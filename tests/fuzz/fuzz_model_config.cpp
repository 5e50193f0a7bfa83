// The model lookup's files: the first line is a hub cache's "refs/main", the
// rest the snapshot's "config.json". The lookup finds the folder or not, and
// the config is read as an object or refused with std::runtime_error.
#include "FuzzScratch.h"
#include "ModelFolder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path hub = [] {
        std::atexit([] { fs::remove_all(fuzzScratch("hub")); });
        return fuzzScratch("hub");
    }();
    static const fs::path model = hub / "models--org--name";
    // The snapshot folder of the last input, kept while the next names the same revision.
    static std::string snapshot;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::size_t line = text.find('\n');
    const std::string ref = text.substr(0, std::min(line, std::size_t{200}));
    const std::string config = line == std::string::npos ? std::string() : text.substr(line + 1);
    std::error_code ignored;
    fs::create_directories(model / "refs", ignored);
    std::ofstream(model / "refs" / "main", std::ios::binary | std::ios::trunc) << ref;
    // Only a plain revision name becomes a folder; the lookup must not
    // follow anything else out of the cache.
    const bool plain =
        !ref.empty() && ref.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!snapshot.empty() && (!plain || ref != snapshot)) {
        fs::remove_all(model / "snapshots" / snapshot, ignored);
        snapshot.clear();
    }
    if (plain) {
        if (snapshot.empty()) {
            fs::create_directories(model / "snapshots" / ref);
            std::ofstream(model / "snapshots" / ref / "model.safetensors", std::ios::binary);
            snapshot = ref;
        }
        std::ofstream(model / "snapshots" / ref / "config.json", std::ios::binary | std::ios::trunc)
            << config;
    }
    const auto folder = koutou::neural::findModelFolder("org/name", hub);
    if (folder) {
        const fs::path canonical = fs::weakly_canonical(*folder, ignored);
        if (canonical.string().rfind(fs::weakly_canonical(hub, ignored).string(), 0) != 0) {
            __builtin_trap(); // a folder outside the cache
        }
        try {
            koutou::neural::readModelJson(*folder / "config.json");
        } catch (const std::runtime_error &) {
        }
    }
    return 0;
}
