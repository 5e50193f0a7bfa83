/*
 * Locates a model on disk, in a Hugging Face hub cache or under a given directory, and reads its
 * JSON. Candidates are tried in order, and one counts only if it holds both configuration and
 * weights. An absent model gives nullopt, whereas unreadable JSON throws.
 */
#include "ModelFolder.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace koutou::neural {

namespace {

std::filesystem::path fromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

bool holdsModel(const std::filesystem::path &folder)
{
    std::error_code error;
    // With an error code, a missing folder gives false instead of throwing.
    return std::filesystem::is_regular_file(folder / "config.json", error) &&
           std::filesystem::is_regular_file(folder / "model.safetensors", error);
}

// The main revision's snapshot of a model in a hub cache.
std::optional<std::filesystem::path> snapshotIn(const std::filesystem::path &cache,
                                                const std::string &hubName)
{
    std::string folderName = "models--";
    for (const char c : hubName) {
        // "org/name" becomes "models--org--name".
        folderName += c == '/' ? std::string("--") : std::string(1, c);
    }
    const std::filesystem::path model = cache / folderName;
    std::ifstream ref(model / "refs" / "main");
    std::string revision;
    // Only lowercase hex is accepted, since the text becomes part of a path.
    if (!(ref >> revision) || revision.empty() ||
        revision.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return std::nullopt;
    }
    const std::filesystem::path snapshot = model / "snapshots" / revision;
    if (!holdsModel(snapshot)) {
        return std::nullopt;
    }
    return snapshot;
}

} // namespace

std::filesystem::path hubCacheFolder()
{
    // The most specific variable wins; each later one needs more of the path appended.
    if (auto cache = fromEnvironment("HF_HUB_CACHE"); !cache.empty()) {
        return cache;
    }
    if (auto home = fromEnvironment("HF_HOME"); !home.empty()) {
        return home / "hub";
    }
    if (auto xdg = fromEnvironment("XDG_CACHE_HOME"); !xdg.empty()) {
        return xdg / "huggingface" / "hub";
    }
    return fromEnvironment("HOME") / ".cache" / "huggingface" / "hub";
}

std::optional<std::filesystem::path> findModelFolder(const std::string &hubName,
                                                     const std::filesystem::path &modelsDir)
{
    // ".." could lead out of the models directory.
    if (hubName.empty() || hubName.find("..") != std::string::npos) {
        return std::nullopt;
    }
    if (modelsDir.empty()) {
        return snapshotIn(hubCacheFolder(), hubName);
    }
    if (auto snapshot = snapshotIn(modelsDir, hubName)) {
        return snapshot;
    }
    if (holdsModel(modelsDir / hubName)) {
        return modelsDir / hubName;
    }
    // Last try: "org/name" as plain "name".
    const auto slash = hubName.rfind('/');
    if (slash != std::string::npos && holdsModel(modelsDir / hubName.substr(slash + 1))) {
        return modelsDir / hubName.substr(slash + 1);
    }
    return std::nullopt;
}

nlohmann::json readModelJson(const std::filesystem::path &file)
{
    std::ifstream in(file);
    // With exceptions off, failed parsing gives a discarded value, which is no object either, so
    // one test covers both.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return json;
}

} // namespace koutou::neural
