#pragma once

#include "AudioInput.h"
#include "PhotoInput.h"
#include "Router.h"

#include <memory>
#include <string>
#include <vector>

namespace koutou {

// The body limits of the paths (see BodyLimit). Every path not named here
// takes BodyLimit{} (64 KiB).
namespace body_limits {

constexpr std::size_t base64Length(std::size_t bytes)
{
    return (bytes + 2) / 3 * 4;
}

// Paths whose own checks allow long texts or lists of them (practice
// records, own scenes, translation, answers): 1 MiB.
inline BodyLimit texts()
{
    return BodyLimit{1024 * 1024, {}, nullptr};
}

// A recording path: the longest recording in Base64 and the small keys
// beside it. At most 16 such handlers run at once, and 8 more for bodies of
// a recording of up to 15 s (a learner's answer or line is never held up
// by minute-long recordings being scored).
inline BodyLimit audio(std::vector<std::string> keys)
{
    static const auto slots =
        std::make_shared<HandlerSlots>(16, 8, base64Length(15 * 16000 * 2) + BodyLimit::kSmall);
    return BodyLimit{base64Length(Recording::kMaxBytes) + BodyLimit::kSmall, std::move(keys),
                     slots};
}

// A photo path: three of the largest photos in Base64 and the small keys
// beside them. One such handler runs at a time (it may need some 150 MB
// while it is parsed and decoded); the others wait, read, in line.
inline BodyLimit photos(std::vector<std::string> keys)
{
    static const auto slots = std::make_shared<HandlerSlots>(1);
    return BodyLimit{3 * base64Length(PhotoUpload::kMaxBytes) + BodyLimit::kSmall, std::move(keys),
                     slots};
}

} // namespace body_limits
} // namespace koutou
