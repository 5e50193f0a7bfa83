/*
 * Maps request paths to handlers and turns what a handler returns or throws into a reply.
 * Registration fills a table of POST routes by path and a list of GET prefixes; dispatch() looks
 * the path up and goes on to answer() or answerFile(). The tables are used without a lock, so
 * registration and markQuick() belong before the first dispatch(). Failures caught here get their
 * body from failureReply(), which starts from the path's empty success keys, so that a client
 * finds the keys it expects in either case.
 */
#include "Router.h"

#include "ApiError.h"
#include "ByteRange.h"
#include "Log.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <optional>

namespace koutou {

using nlohmann::json;

namespace {

const char *const kJsonType = "application/json; charset=utf-8";

std::string replyText(const json &reply)
{
    // Replace invalid UTF-8 rather than fail: every text we send is ours or
    // was checked on the way in, so this only guards against a fault.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

HttpResponse jsonResponse(int status, const json &reply)
{
    HttpResponse response;
    response.status = status;
    response.setContent(replyText(reply), kJsonType);
    return response;
}

} // namespace

const char *Router::errorKeyName(ErrorKey key)
{
    return key == ErrorKey::errorMsg ? "errorMsg" : "ErrorMsg";
}

json Router::failureReply(const std::string &path, int retCode, const std::string &message) const
{
    const auto it = m_posts.find(path);
    if (it == m_posts.end()) {
        // Not one of ours: both spellings, so any reader finds the text.
        return json{{"retCode", retCode}, {"errorMsg", message}, {"ErrorMsg", message}};
    }
    // The empty success keys go in first, so that retCode and the message win over a key of the
    // same name.
    json reply =
        it->second.emptySuccessKeys.is_object() ? it->second.emptySuccessKeys : json::object();
    reply["retCode"] = retCode;
    reply[errorKeyName(it->second.errorKey)] = message;
    return reply;
}

// A second call for a path replaces its whole route, so anything set on the route afterwards, such
// as the quick mark, has to be set again.
void Router::post(const std::string &path, ErrorKey errorKey, json emptySuccessKeys,
                  Handler handler, BodyLimit limit)
{
    JsonRoute route;
    route.path = path;
    route.errorKey = errorKey;
    route.emptySuccessKeys = std::move(emptySuccessKeys);
    route.handler = std::move(handler);
    route.limit = std::move(limit);
    m_posts[path] = std::move(route);
}

// Registers the path with an empty handler; answer() tests textHandler first and so does not call
// the empty one.
void Router::postText(const std::string &path, ErrorKey errorKey, json emptySuccessKeys,
                      TextHandler handler, BodyLimit limit)
{
    post(path, errorKey, std::move(emptySuccessKeys), {}, std::move(limit));
    m_posts[path].textHandler = std::move(handler);
}

// Gives a text handler the same form answer() gives a JSON reply: retCode 0 written last, over any
// value the handler set, and a non-object taken as no keys.
std::string Router::successText(json success)
{
    json reply = success.is_object() ? std::move(success) : json::object();
    reply["retCode"] = 0;
    return replyText(reply);
}

// findGet() takes the first match in the order of these calls, so a longer prefix must be
// registered before a shorter one that covers it.
void Router::get(const std::string &prefix, FileHandler handler, bool ranged, bool quick)
{
    m_gets.push_back(FileRoute{prefix, std::move(handler), ranged, quick});
}

// An unknown path does not stop the loop: the known ones are still marked, and false reports the
// miss.
bool Router::markQuick(const std::vector<std::string> &paths)
{
    bool known = true;
    for (const std::string &path : paths) {
        const auto it = m_posts.find(path);
        if (it == m_posts.end()) {
            known = false;
            continue;
        }
        it->second.quick = true;
    }
    return known;
}

std::vector<std::string> Router::postPaths() const
{
    std::vector<std::string> paths;
    for (const auto &entry : m_posts) {
        paths.push_back(entry.first);
    }
    return paths;
}

const Router::JsonRoute *Router::findPost(const std::string &path) const
{
    const auto it = m_posts.find(path);
    return it == m_posts.end() ? nullptr : &it->second;
}

const Router::FileRoute *Router::findGet(const std::string &path, std::string &rest) const
{
    for (const FileRoute &route : m_gets) {
        // A prefix without a closing "/" is also a path of its own.
        const bool exact = path == route.prefix && route.prefix.back() != '/';
        // Prefix "/pictures/" takes "/pictures/x.png" with rest "x.png", but not "/pictures/"
        // alone. A prefix "/status" also takes exactly "/status", with an empty rest.
        if ((path.size() > route.prefix.size() || exact) &&
            path.compare(0, route.prefix.size(), route.prefix) == 0) {
            rest = path.substr(route.prefix.size());
            return &route;
        }
    }
    return nullptr;
}

// For failures that carry an HTTP error status; the body keeps the path's own failure form.
HttpResponse Router::refusal(const std::string &path, int status, int retCode,
                             const std::string &message) const
{
    return jsonResponse(status, failureReply(path, retCode, message));
}

namespace {

// The ids a path echoes (voiceId, questionId, resourceId) go back in its
// bad-input and engine failure replies too, so that the app can match the
// failure to the request it made.
void echoIds(json &reply, const json &emptySuccessKeys, const json *body)
{
    // body is null when the text did not parse; the reply then keeps its empty ids.
    if (!body || !body->is_object() || !emptySuccessKeys.is_object()) {
        return;
    }
    for (const char *key : {"voiceId", "questionId", "resourceId"}) {
        if (!emptySuccessKeys.contains(key)) {
            continue;
        }
        const auto it = body->find(key);
        // A string replaces the empty default. Another type, or a text above 10000 bytes, leaves
        // the default in place.
        if (it != body->end() && it->is_string() && it->get_ref<const std::string &>().size() <= 10000) {
            reply[key] = *it;
        }
    }
}

// The most values a body of a large path may build: every value a path's
// own checks allow costs at least 8 bytes of the body (a key, a colon, the
// value and a comma), so no body within the path's bound that those checks
// would accept is refused for its count.
std::size_t valueBound(const BodyLimit &limit)
{
    // A bound of 1 MiB allows 131072 values; below 160000 bytes kMaxValues is the larger and
    // applies.
    return std::max(RequestBody::kMaxValues, limit.maxBytes / 8);
}

} // namespace

HttpResponse Router::answer(const JsonRoute &route, const HttpRequest &request,
                            std::string bodyText) const
{
    const auto started = std::chrono::steady_clock::now();
    const std::string &path = route.path;
    json reply;
    std::shared_ptr<const std::string> text; // a finished success reply
    int retCode = 0;
    // Declared outside the try so that echoIds() can still read the ids after a handler has
    // thrown; it stays empty when parsing itself failed.
    std::optional<RequestBody> body;
    try {
        // The small rule applies only to a path with no key list and a small bound. Any other path
        // gets its own keys and a value bound derived from its size.
        body.emplace(route.limit.keys.empty() && route.limit.maxBytes <= BodyLimit::kSmall
                         ? RequestBody::parseSmall(bodyText)
                         : RequestBody::parse(bodyText, route.limit.keys, valueBound(route.limit)));
        // The parsed values are all the handler needs.
        std::string().swap(bodyText);
        if (route.textHandler) {
            text = route.textHandler(*body, request);
        } else {
            json success = route.handler(*body, request);
            reply = success.is_object() ? std::move(success) : json::object();
            reply["retCode"] = 0;
        }
    } catch (const ApiError &failure) {
        // The order of the catches matters: SQLite::Exception is a std::exception too, and the
        // last clause would swallow it. An ApiError's message goes to the client; the texts of the
        // other two go to the log alone, with a fixed message in the reply.
        retCode = static_cast<int>(failure.code());
        reply = failureReply(path, retCode, failure.what());
        if (failure.code() == RetCode::Internal) {
            log::error(path, ": ", failure.what());
        } else {
            log::info(path, " refused: ", failure.what());
        }
    } catch (const SQLite::Exception &failure) {
        // An extended SQLite code holds its primary code in the low byte (266 & 0xff is 10, an I/O
        // error), so the mask catches each variant of a full disk.
        if ((failure.getErrorCode() & 0xff) == SQLITE_FULL) {
            // Reads go on; every write fails until space is freed.
            retCode = static_cast<int>(RetCode::StorageFull);
            reply = failureReply(path, retCode, "服务器存储空间不足");
            log::error(path, ": the disk is full: ", failure.what());
        } else {
            retCode = static_cast<int>(RetCode::Internal);
            reply = failureReply(path, retCode, "服务器内部错误");
            log::error(path, ": database error: ", failure.what());
        }
    } catch (const std::exception &failure) {
        retCode = static_cast<int>(RetCode::Internal);
        reply = failureReply(path, retCode, "服务器内部错误");
        log::error(path, ": ", failure.what());
    }
    // Other failures, such as a full disk, go out with the ids still empty.
    if (retCode == static_cast<int>(RetCode::BadRequest) ||
        retCode == static_cast<int>(RetCode::EngineUnavailable) ||
        retCode == static_cast<int>(RetCode::EngineFailed)) {
        echoIds(reply, route.emptySuccessKeys, body ? &body->raw() : nullptr);
    }
    // The time covers parsing and the handler, not the serializing of the reply.
    if (log::enabled(log::Level::Debug)) {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
        log::debug("POST ", path, " retCode ", retCode, " in ", micros / 1000.0, " ms");
    }
    // Set only by a text handler that returned normally, and sent as it stands: retCode must
    // already be in it, as successText() ensures.
    if (text) {
        HttpResponse response;
        response.setContent(*text, kJsonType);
        return response;
    }
    // Failures of a handler also go out with status 200; the client tells them apart by retCode.
    return jsonResponse(200, reply);
}

HttpResponse Router::answerFile(const FileRoute &route, const HttpRequest &request,
                                const std::string &rest) const
{
    HttpResponse response;
    try {
        // An exception of any standard kind becomes a 500, and its text stays in the log.
        response = route.handler(request, rest);
    } catch (const std::exception &failure) {
        log::error("GET ", request.path, ": ", failure.what());
        return refusal(request.path, 500, static_cast<int>(RetCode::Internal), "服务器内部错误");
    }
    // The handler returns its full response first; the requested range is applied to that.
    if (route.ranged) {
        applyByteRange(request, response);
    }
    return response;
}

HttpResponse Router::dispatch(const HttpRequest &request, std::string body) const
{
    if (request.method == "POST") {
        if (const JsonRoute *route = findPost(request.path)) {
            // A body of exactly maxBytes is accepted. The test comes before answer(), so nothing
            // of a larger one is parsed.
            if (body.size() > route->limit.maxBytes) {
                return refusal(request.path, 413, static_cast<int>(RetCode::BadRequest),
                               "请求内容过大");
            }
            return answer(*route, request, std::move(body));
        }
    } else if (request.method == "GET") {
        std::string rest;
        if (const FileRoute *route = findGet(request.path, rest)) {
            return answerFile(*route, request, rest);
        }
    }
    // Reached by unknown paths and by every method other than POST and GET; the 404 is given as
    // status and as retCode.
    return refusal(request.path, 404, 404, "未知的请求路径");
}

} // namespace koutou
