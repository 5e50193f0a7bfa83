#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace koutou::neural {

// The model hub's cache folder of this user, as the hub's own client finds
// it: $HF_HUB_CACHE, else $HF_HOME/hub, else $XDG_CACHE_HOME/huggingface/hub,
// else ~/.cache/huggingface/hub.
std::filesystem::path hubCacheFolder();

// The folder holding a model's files ("config.json", "model.safetensors")
// by its hub name ("facebook/wav2vec2-base-960h"). Under `modelsDir` when
// given: that folder as a hub cache, or its "org/name" or "name" subfolder;
// otherwise the main revision's snapshot in the hub's cache. Empty when the
// model is not there.
std::optional<std::filesystem::path> findModelFolder(const std::string &hubName,
                                                     const std::filesystem::path &modelsDir = {});

// A JSON file of a model's folder ("config.json") as an object; throws
// std::runtime_error "cannot read FILE" when it is missing or not an object.
nlohmann::json readModelJson(const std::filesystem::path &file);

} // namespace koutou::neural
