/*
 * Runs an HTTP server on its own thread that answers chat completions from fields the test sets
 * and keeps each request body. The handler, the setters and the getters share those fields under
 * one mutex, so a test may change the answer between requests. A request is stored before the
 * handler waits on the hold flag, so a held one can already be read.
 */
#include "FakeChatEndpoint.h"

namespace koutou::testing {

using nlohmann::json;

FakeChatEndpoint::FakeChatEndpoint()
{
    m_server.Post("/v1/chat/completions", [this](const httplib::Request &request,
                                                 httplib::Response &response) {
        std::unique_lock lock(m_mutex);
        m_requests.push_back(request.body);
        m_authorization = request.get_header_value("Authorization");
        // The wait gives the mutex up, so reply() and release() can still get in. Status and
        // content are read after it, so a reply() made during a hold shapes the held answer.
        m_released.wait(lock, [this] { return !m_hold; });
        response.status = m_status;
        const json reply{
            {"id", "chat-1"},
            {"object", "chat.completion"},
            {"choices",
             json::array(
                 {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", m_content}}}}})}};
        response.set_content(m_rawBody.empty() ? reply.dump() : m_rawBody, "application/json");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Stopping a server that has not begun to listen would leave it
    // listening; this version of the library has no ready signal.
    while (!m_server.is_running()) {
        std::this_thread::yield();
    }
}

FakeChatEndpoint::~FakeChatEndpoint()
{
    // A handler still waiting in a hold would keep the listening thread from ending, and join()
    // would not return.
    release();
    m_server.stop();
    m_thread.join();
}

std::string FakeChatEndpoint::url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/v1";
}

void FakeChatEndpoint::reply(std::string content, int status, std::string rawBody)
{
    std::lock_guard lock(m_mutex);
    m_content = std::move(content);
    m_status = status;
    m_rawBody = std::move(rawBody);
}

void FakeChatEndpoint::hold()
{
    std::lock_guard lock(m_mutex);
    m_hold = true;
}

void FakeChatEndpoint::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_hold = false;
    }
    m_released.notify_all();
}

json FakeChatEndpoint::lastRequest()
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? json() : json::parse(m_requests.back());
}

std::string FakeChatEndpoint::authorization()
{
    std::lock_guard lock(m_mutex);
    return m_authorization;
}

} // namespace koutou::testing
