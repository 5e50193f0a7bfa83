#pragma once

#include "HandlerSlots.h"
#include "HttpMessage.h"
#include "RequestBody.h"

#include <functional>
#include <map>
#include <memory>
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

// What a path takes in. A body over maxBytes is refused with retCode 1
// before it is parsed (before it is read, when its length is announced).
// With keys, only those top-level keys are built while parsing (see
// RequestBody::parse); a body within kSmall without keys is parsed as small
// (RequestBody::parseSmall). With slots, the handler waits for a slot after
// its body is read whole, without holding a worker meanwhile.
struct BodyLimit
{
    static constexpr std::size_t kSmall = 64 * 1024;
    std::size_t maxBytes = kSmall;
    std::vector<std::string> keys;
    std::shared_ptr<HandlerSlots> slots;
};

// The paths of the service. A JSON path (POST) gets the parsed body and
// returns the success keys; the router adds "retCode" 0. A handler (or a
// request check) that throws ApiError yields a failure reply: "retCode", the
// error text under the path's error key, and the path's success keys with
// empty values, because the app's reply checks look for those keys before
// they read "retCode". A file path (GET) answers a name below its prefix.
class Router
{
public:
    using Handler = std::function<nlohmann::json(const RequestBody &, const HttpRequest &)>;
    // A handler that gives its whole success reply as finished text (see
    // successText), for replies kept ready rather than built per request.
    using TextHandler = std::function<std::shared_ptr<const std::string>(const RequestBody &,
                                                                         const HttpRequest &)>;
    // The request and the part of its path after the prefix.
    using FileHandler = std::function<HttpResponse(const HttpRequest &, const std::string &)>;

    struct JsonRoute
    {
        std::string path;
        ErrorKey errorKey = ErrorKey::ErrorMsg;
        nlohmann::json emptySuccessKeys;
        Handler handler;
        BodyLimit limit;
        TextHandler textHandler; // instead of handler, when set
        // A read of the database only (no engine, no write, no waiting):
        // answered on the connection's own thread, without the hand-over to
        // a worker and back.
        bool quick = false;
    };
    struct FileRoute
    {
        std::string prefix;
        FileHandler handler;
        bool ranged = false; // a single byte range may be asked for
        bool quick = true;   // files are read from a local disk or the database
    };

    void post(const std::string &path, ErrorKey errorKey, nlohmann::json emptySuccessKeys,
              Handler handler, BodyLimit limit = {});
    void postText(const std::string &path, ErrorKey errorKey, nlohmann::json emptySuccessKeys,
                  TextHandler handler, BodyLimit limit = {});
    // quick: answered on the connection's thread (see FileRoute::quick).
    void get(const std::string &prefix, FileHandler handler, bool ranged, bool quick = true);
    // Marks JSON paths as quick (see JsonRoute::quick); false when one is unknown.
    bool markQuick(const std::vector<std::string> &paths);

    std::vector<std::string> postPaths() const;
    // nullptr when no such path is served.
    const JsonRoute *findPost(const std::string &path) const;
    const FileRoute *findGet(const std::string &path, std::string &rest) const;

    // Parses the body and runs the path's handler: the reply to send.
    HttpResponse answer(const JsonRoute &route, const HttpRequest &request,
                        std::string body) const;
    // The GET of a file path; a Range asked for is honoured on ranged paths.
    HttpResponse answerFile(const FileRoute &route, const HttpRequest &request,
                            const std::string &rest) const;
    // A failure reply in the path's (or both) error keys, as the router sends it.
    HttpResponse refusal(const std::string &path, int status, int retCode,
                         const std::string &message) const;
    // The whole answer of a request whose body is already read, as the
    // network core gives it (without its limits).
    HttpResponse dispatch(const HttpRequest &request, std::string body) const;

    static const char *errorKeyName(ErrorKey key);
    // The reply text of a handler's success keys, "retCode" 0 added, as the
    // router sends it.
    static std::string successText(nlohmann::json success);

    // The failure reply of a path, as the router sends it.
    nlohmann::json failureReply(const std::string &path, int retCode,
                                const std::string &message) const;

private:
    std::map<std::string, JsonRoute> m_posts;
    std::vector<FileRoute> m_gets;
};

} // namespace koutou
