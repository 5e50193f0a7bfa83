#pragma once

#include "HttpMessage.h"
#include <string>

namespace koutou {

// Absolute http URLs of the pictures and photos the server serves. Replies
// name pictures by absolute URL, built from the configured public base URL
// or, without one, from the request's Host header.
class PublicUrls
{
public:
    // publicBase: e.g. "http://192.168.1.5:8765" or "" to use the Host header;
    // fallbackHost: "host:port" the server listens on.
    PublicUrls(std::string publicBase, std::string fallbackHost);

    // Set before serving, once the port is known.
    void setFallbackHost(std::string host) { m_fallbackHost = std::move(host); }

    std::string base(const HttpRequest &request) const;
    // A stored reference ("pictures/x.png", "photos/y.jpg") made absolute;
    // a reference that already is an absolute URL is returned unchanged.
    std::string absolute(const HttpRequest &request, const std::string &reference) const;
    // The stored reference of an URL the server handed out before (any host),
    // or the URL itself when it is not one of ours.
    static std::string reference(const std::string &url);

private:
    std::string m_publicBase;
    std::string m_fallbackHost;
};

} // namespace koutou
