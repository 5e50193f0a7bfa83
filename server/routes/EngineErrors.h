#pragma once

#include "ApiError.h"
#include "Log.h"

#include <string>

namespace koutou {

// The failure of a path whose engine is absent: "语音合成服务暂不可用".
inline ApiError engineUnavailable(const std::string &service)
{
    return ApiError(RetCode::EngineUnavailable, service + "服务暂不可用");
}

// The failure of an engine call; the engine's English reason goes to the log.
inline ApiError engineFailed(const std::string &service, const std::string &why)
{
    log::warn(service, " failed: ", why);
    return ApiError(RetCode::EngineFailed, service + "失败");
}

} // namespace koutou
