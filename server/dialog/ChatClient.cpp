/*
 * Sends a conversation to a chat completion endpoint and digs the answer text out of the JSON
 * reply. The URL is split once at construction; complete() then builds the request, posts it and
 * checks the reply layer by layer, turning each of those problems into a failure result with its
 * own message. It changes no member, and its HTTP client is local to the call.
 */
#include "ChatClient.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace koutou {

ChatClient::ChatClient(LlmSettings settings) : m_settings(std::move(settings))
{
    // A URL that yields no host is not reported here; complete() notices the empty schemeHostPort
    // and fails before it opens a connection.
    EndpointUrl::parse(m_settings.url, m_endpoint);
}

EngineResult<std::string> ChatClient::complete(const std::vector<ChatMessage> &messages,
                                               bool wantJson) const
{
    using Result = EngineResult<std::string>;
    if (m_endpoint.schemeHostPort.empty()) {
        return Result::failure("the language model URL is not usable");
    }
    nlohmann::json request{{"model", m_settings.model}, {"temperature", 0.7}, {"max_tokens", 1200}};
    nlohmann::json list = nlohmann::json::array();
    for (const ChatMessage &message : messages) {
        list.push_back({{"role", message.role}, {"content", message.content}});
    }
    request["messages"] = std::move(list);
    // This only asks the endpoint for JSON. The text is returned unparsed, so the caller still has
    // to parse and check it.
    if (wantJson) {
        request["response_format"] = {{"type", "json_object"}};
    }

    httplib::Client client(m_endpoint.schemeHostPort);
    // The client wants whole seconds plus microseconds: 2500 ms becomes 2 s and 500000 µs.
    // Connecting, reading and writing are bounded separately, so a call can last longer than
    // timeoutMs.
    const auto seconds = m_settings.timeoutMs / 1000;
    const auto micros = (m_settings.timeoutMs % 1000) * 1000;
    client.set_connection_timeout(std::min(seconds, 5), micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    httplib::Headers headers;
    // Without a key no Authorization header is sent, which suits an endpoint that asks for none.
    if (!m_settings.key.empty()) {
        headers.emplace("Authorization", "Bearer " + m_settings.key);
    }
    const auto response = client.Post(m_endpoint.path, headers, request.dump(), "application/json");
    // False means no HTTP reply came at all, such as a refused connection or a timeout. A reply
    // with an error status passes here and is caught by the next check.
    if (!response) {
        return Result::failure("the language model did not answer (" +
                               httplib::to_string(response.error()) + ")");
    }
    if (response->status != 200) {
        return Result::failure("the language model answered with HTTP status " +
                               std::to_string(response->status));
    }
    if (response->body.size() > maxReplyBytes) {
        return Result::failure("the language model's reply is too long");
    }
    // The last argument turns exceptions off: broken JSON gives a discarded value, tested next.
    const nlohmann::json reply = nlohmann::json::parse(response->body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        return Result::failure("the language model's reply is not JSON");
    }
    const auto choices = reply.find("choices");
    // The order of these tests matters: element 0 may be read only once the array is known to have
    // one.
    if (choices == reply.end() || !choices->is_array() || choices->empty() ||
        !(*choices)[0].is_object()) {
        return Result::failure("the language model's reply has no choice");
    }
    const nlohmann::json &choice = (*choices)[0];
    const auto message = choice.find("message");
    // A null or missing content is a failure, but an empty string counts as success and reaches
    // the caller.
    if (message == choice.end() || !message->is_object() || !message->contains("content") ||
        !(*message)["content"].is_string()) {
        return Result::failure("the language model's reply has no message text");
    }
    return Result::success((*message)["content"].get<std::string>());
}

} // namespace koutou
