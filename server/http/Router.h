#pragma once

#include "RequestBody.h"

#include <functional>
#include <httplib.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace koutou {

// The key that carries the error text of a failure reply: the app reads
// "errorMsg" on the user paths and "ErrorMsg" on the others.
enum class ErrorKey
{
    errorMsg,
    ErrorMsg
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
              Handler handler);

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

    void handle(const std::string &path, const Handler &handler, const httplib::Request &request,
                const std::string &body, httplib::Response &response) const;

    httplib::Server &m_server;
    std::map<std::string, Route> m_routes;
};

} // namespace koutou
