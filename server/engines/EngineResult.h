#pragma once

#include <string>
#include <utility>

namespace koutou {

// The outcome of one engine call: a value, or a failure with a short
// English text for the log and the reply's error field.
template<class T>
struct EngineResult {
    bool ok = false;
    T value{};
    std::string error;

    static EngineResult success(T v) { return EngineResult{true, std::move(v), {}}; }
    static EngineResult failure(std::string why) { return EngineResult{false, T{}, std::move(why)}; }
};

} // namespace koutou
