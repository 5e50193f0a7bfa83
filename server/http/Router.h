#pragma once

#include "RequestBody.h"

#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace koutou {

// The key that carries the error text of a failure reply: the app reads
// "errorMsg" on the user paths and "ErrorMsg" on the others.
enum class ErrorKey
{
    errorMsg,
    ErrorMsg
};

// How many large bodies may be read and handled at once: the others wait
// before their body is read, so that memory stays bounded however many
// arrive together.
class BodySlots
{
public:
    explicit BodySlots(int count) : m_free(count) {}
    void acquire();
    void release();

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_free;
};

// What a path takes in. A body over maxBytes is refused with retCode 1
// before it is parsed (before it is read, when its length is announced).
// With keys, only those top-level keys are built while parsing (see
// RequestBody::parse); a body within kSmall without keys is parsed as small
// (RequestBody::parseSmall). With slots, the body waits for a slot before it
// is read.
struct BodyLimit
{
    static constexpr std::size_t kSmall = 64 * 1024;
    std::size_t maxBytes = kSmall;
    std::vector<std::string> keys;
    std::shared_ptr<BodySlots> slots;
};

// Registers the JSON paths of the service. A handler gets the parsed body
// and returns the success keys; the router adds "retCode" 0. A handler (or
// a request check) that throws ApiError yields a failure reply: "retCode",
// the error text under the path's error key, and the path's success keys
// with empty values, because the app's reply checks look for those keys
// before they read "retCode".
class Router
{
public:
    using Handler = std::function<nlohmann::json(const RequestBody &, const httplib::Request &)>;

    explicit Router(httplib::Server &server);

    void post(const std::string &path, ErrorKey errorKey, nlohmann::json emptySuccessKeys,
              Handler handler, BodyLimit limit = {});

    // JSON failure replies for what never reaches a handler: unknown paths
    // and bodies over the size limit.
    void installErrorReplies();

    static const char *errorKeyName(ErrorKey key);

    // The failure reply of a path, as the router sends it.
    nlohmann::json failureReply(const std::string &path, int retCode,
                                const std::string &message) const;

private:
    struct Route
    {
        ErrorKey errorKey = ErrorKey::ErrorMsg;
        nlohmann::json emptySuccessKeys;
    };

    void handle(const std::string &path, const Handler &handler, const BodyLimit &limit,
                const httplib::Request &request, std::string body,
                httplib::Response &response) const;
    void refuse(const std::string &path, httplib::Response &response, bool tooLarge) const;

    httplib::Server &m_server;
    std::map<std::string, Route> m_routes;
};

} // namespace koutou
