#pragma once

#include <stdexcept>
#include <string>

namespace koutou {

// "retCode" values of failure replies.
enum class RetCode : int
{
    Ok = 0,
    BadRequest = 1,        // the request is malformed or a value is out of range
    NotFound = 2,          // unknown user, scene, course, report, ...
    Forbidden = 3,         // the item belongs to someone else
    TooManyRequests = 4,   // rate limits of the sign-in
    EngineUnavailable = 5, // the AI engine behind the path is absent
    EngineFailed = 6,      // the AI engine could not do the work
    SignInFailed = 7,      // wrong, expired or used code
    StorageFull = 8,       // the server's disk is full: "服务器存储空间不足"
    WriteRateLimited = 9,  // a learner's writes of a kind within the hour
    LearnerStorageFull = 10, // a learner's stored data at its bound
    Internal = 500,        // a fault of the server
};

// A failure reply, thrown by handlers and the request checks and turned
// into {"retCode": code, "<error key>": message} by the router.
class ApiError : public std::runtime_error
{
public:
    ApiError(RetCode code, const std::string &message) : std::runtime_error(message), m_code(code)
    {
    }
    RetCode code() const { return m_code; }

private:
    RetCode m_code;
};

inline ApiError badRequest(const std::string &message)
{
    return ApiError(RetCode::BadRequest, message);
}
inline ApiError notFound(const std::string &message)
{
    return ApiError(RetCode::NotFound, message);
}

} // namespace koutou
