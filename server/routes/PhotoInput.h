#pragma once

#include "RequestBody.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace koutou {

// A photo as it arrives: Base64 of a JPEG (PNG is taken as well).
struct PhotoUpload
{
    static constexpr std::size_t kMaxBytes = 10 * 1024 * 1024;

    std::vector<std::uint8_t> bytes;
    std::string mime;      // "image/jpeg" or "image/png"
    std::string extension; // ".jpg" or ".png"

    // Throws ApiError for invalid Base64, no bytes, too many bytes or
    // bytes that are neither JPEG nor PNG. name is used in messages.
    static PhotoUpload decode(const nlohmann::json &value, const std::string &name);
};

} // namespace koutou
