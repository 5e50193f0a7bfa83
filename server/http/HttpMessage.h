#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace koutou {

// A request as a handler sees it: its header fields and, for a POST, its
// body already read whole.
struct HttpRequest
{
    std::string method;
    std::string path;  // the target without its query
    std::string query; // after "?", possibly empty
    std::vector<std::pair<std::string, std::string>> headers;

    // Field names compare without regard to case.
    bool hasHeader(std::string_view name) const;
    // The first field of that name; "" when absent.
    std::string header(std::string_view name) const;
};

// A reply a handler builds; the core adds the framing fields.
struct HttpResponse
{
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    void setContent(std::string content, std::string type)
    {
        body = std::move(content);
        contentType = std::move(type);
    }
    void setHeader(std::string name, std::string value)
    {
        headers.emplace_back(std::move(name), std::move(value));
    }
};

} // namespace koutou
