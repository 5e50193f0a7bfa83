#include "Router.h"

#include "ApiError.h"
#include "Log.h"

#include <SQLiteCpp/Exception.h>
#include <chrono>

namespace koutou {

using nlohmann::json;

namespace {

void sendJson(httplib::Response &response, const json &reply)
{
    // Replace invalid UTF-8 rather than fail: every text we send is ours or
    // was checked on the way in, so this only guards against a fault.
    response.set_content(reply.dump(-1, ' ', false, json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

} // namespace

Router::Router(httplib::Server &server) : m_server(server) {}

const char *Router::errorKeyName(ErrorKey key)
{
    return key == ErrorKey::errorMsg ? "errorMsg" : "ErrorMsg";
}

json Router::failureReply(const std::string &path, int retCode, const std::string &message) const
{
    const auto it = m_routes.find(path);
    if (it == m_routes.end()) {
        // Not one of ours: both spellings, so any reader finds the text.
        return json{{"retCode", retCode}, {"errorMsg", message}, {"ErrorMsg", message}};
    }
    json reply =
        it->second.emptySuccessKeys.is_object() ? it->second.emptySuccessKeys : json::object();
    reply["retCode"] = retCode;
    reply[errorKeyName(it->second.errorKey)] = message;
    return reply;
}

void BodySlots::acquire()
{
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [this] { return m_free > 0; });
    --m_free;
}

void BodySlots::release()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_free;
    }
    m_freed.notify_one();
}

void Router::refuse(const std::string &path, httplib::Response &response, bool tooLarge) const
{
    sendJson(response, failureReply(path, static_cast<int>(RetCode::BadRequest),
                                    tooLarge ? "请求内容过大" : "请求内容不完整"));
    response.status = tooLarge ? 413 : 400;
    log::info("POST ", path, " refused: body ", tooLarge ? "over the size limit" : "incomplete");
}

void Router::post(const std::string &path, ErrorKey errorKey, json emptySuccessKeys,
                  Handler handler, BodyLimit limit)
{
    m_routes[path] = Route{errorKey, std::move(emptySuccessKeys)};
    // The body is read through a content reader: the app sends JSON with a
    // form content type, which the library would otherwise parse as a form
    // and refuse beyond a few kilobytes.
    m_server.Post(path, [this, path, handler = std::move(handler), limit = std::move(limit)](
                            const httplib::Request &request, httplib::Response &response,
                            const httplib::ContentReader &reader) {
        // An announced length over the path's limit is refused without
        // keeping any of it; the body is read and dropped so that the client,
        // still sending, gets the reply.
        std::size_t announcedLength = 0;
        if (request.has_header("Content-Length")) {
            std::size_t length = 0;
            try {
                length = static_cast<std::size_t>(
                    std::stoull(request.get_header_value("Content-Length")));
            } catch (const std::exception &) {
                length = 0;
            }
            if (length > limit.maxBytes) {
                reader([](const char *, std::size_t) { return true; });
                refuse(path, response, true);
                return;
            }
            announcedLength = length;
        }
        struct Slot
        {
            BodySlots *slots;
            explicit Slot(BodySlots *s) : slots(s)
            {
                if (slots) {
                    slots->acquire();
                }
            }
            ~Slot()
            {
                if (slots) {
                    slots->release();
                }
            }
        } slot(limit.slots.get());
        std::string body;
        // One allocation of the announced size, not a growing copy.
        body.reserve(announcedLength);
        bool complete = false;
        bool overLimit = false;
        if (request.is_multipart_form_data()) {
            complete = reader([](const httplib::MultipartFormData &) { return true; },
                              [](const char *, std::size_t) { return true; });
            body = "multipart";
        } else {
            complete = reader([&](const char *data, std::size_t size) {
                // Past the limit the rest is read and dropped.
                if (overLimit || body.size() + size > limit.maxBytes) {
                    if (!overLimit) {
                        overLimit = true;
                        std::string().swap(body);
                    }
                    return true;
                }
                body.append(data, size);
                return true;
            });
        }
        if (!complete || overLimit) {
            refuse(path, response, overLimit || response.status == 413);
            return;
        }
        handle(path, handler, limit, request, std::move(body), response);
    });
}

void Router::handle(const std::string &path, const Handler &handler, const BodyLimit &limit,
                    const httplib::Request &request, std::string text,
                    httplib::Response &response) const
{
    const auto started = std::chrono::steady_clock::now();
    json reply;
    int retCode = 0;
    try {
        const RequestBody body = limit.keys.empty() && limit.maxBytes <= BodyLimit::kSmall
                                     ? RequestBody::parseSmall(text)
                                     : RequestBody::parse(text, limit.keys);
        // The parsed values are all the handler needs.
        std::string().swap(text);
        json success = handler(body, request);
        reply = success.is_object() ? std::move(success) : json::object();
        reply["retCode"] = 0;
    } catch (const ApiError &failure) {
        retCode = static_cast<int>(failure.code());
        reply = failureReply(path, retCode, failure.what());
        if (failure.code() == RetCode::Internal) {
            log::error(path, ": ", failure.what());
        } else {
            log::info(path, " refused: ", failure.what());
        }
    } catch (const SQLite::Exception &failure) {
        retCode = static_cast<int>(RetCode::Internal);
        reply = failureReply(path, retCode, "服务器内部错误");
        log::error(path, ": database error: ", failure.what());
    } catch (const std::exception &failure) {
        retCode = static_cast<int>(RetCode::Internal);
        reply = failureReply(path, retCode, "服务器内部错误");
        log::error(path, ": ", failure.what());
    }
    sendJson(response, reply);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    log::debug("POST ", path, " retCode ", retCode, " in ", micros / 1000.0, " ms");
}

void Router::installErrorReplies()
{
    const httplib::Server::HandlerWithResponse handler = [this](const httplib::Request &request,
                                                                httplib::Response &response) {
        if (!response.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        json reply;
        if (response.status == 413) {
            reply =
                failureReply(request.path, static_cast<int>(RetCode::BadRequest), "请求内容过大");
        } else if (response.status == 404) {
            reply = failureReply(request.path, 404, "未知的请求路径");
        } else {
            reply = failureReply(request.path, response.status, "请求无法处理");
        }
        log::info(request.method, " ", request.path, " answered with HTTP ", response.status);
        sendJson(response, reply);
        return httplib::Server::HandlerResponse::Handled;
    };
    m_server.set_error_handler(handler);
}

} // namespace koutou
