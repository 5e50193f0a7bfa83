#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace koutou::testing {

// A stand-in for a language model's OpenAI-compatible endpoint on loopback:
// every chat completion gets the content the test set, and the requests are
// kept. hold() keeps answers back until release().
class FakeChatEndpoint
{
public:
    FakeChatEndpoint();
    ~FakeChatEndpoint();
    FakeChatEndpoint(const FakeChatEndpoint &) = delete;
    FakeChatEndpoint &operator=(const FakeChatEndpoint &) = delete;

    std::string url() const; // "http://127.0.0.1:<port>/v1"
    // The message content of the next answers; a rawBody replaces the whole reply.
    void reply(std::string content, int status = 200, std::string rawBody = {});
    void hold();
    void release();
    nlohmann::json lastRequest();
    std::string authorization();

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::string> m_requests;
    std::string m_authorization;
    std::string m_content;
    std::string m_rawBody;
    int m_status = 200;
    bool m_hold = false;
};

} // namespace koutou::testing
