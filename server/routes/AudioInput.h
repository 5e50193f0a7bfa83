#pragma once

#include "RequestBody.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace koutou {

// A learner's recording as it arrives: Base64 of 16-bit LE PCM, 16 kHz mono.
struct Recording
{
    static constexpr std::size_t kMaxSeconds = 60;
    static constexpr std::size_t kMaxBytes = kMaxSeconds * 16000 * 2;

    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> samples;

    // Throws ApiError for invalid Base64, no audio, an odd byte count or a
    // recording longer than kMaxSeconds.
    static Recording read(const RequestBody &body, const char *key);
};

struct Evaluation;
// "evalResult": {"total", "pron", "flu", "text", "displayText"}.
nlohmann::json evaluationJson(const Evaluation &evaluation);
nlohmann::json emptyEvaluationJson();

} // namespace koutou
