/*
 * Turns stored picture references into absolute URLs for replies, and such URLs back into
 * references. absolute() joins a reference to base(), which prefers the configured base and
 * otherwise uses the request's host. reference() goes the other way by the path alone, so a URL
 * handed out under another host still maps back.
 */
#include "PublicUrls.h"

#include <algorithm>
#include <cctype>

namespace koutou {
namespace {

// Colons and brackets admit "[::1]:8765"; a slash, space or "@" fails, and base() then takes the
// fallback host.
bool isPlainHost(const std::string &host)
{
    if (host.empty() || host.size() > 255) {
        return false;
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
               c == '[' || c == ']';
    });
}

} // namespace

PublicUrls::PublicUrls(std::string publicBase, std::string fallbackHost)
    : m_publicBase(std::move(publicBase)), m_fallbackHost(std::move(fallbackHost))
{
    while (!m_publicBase.empty() && m_publicBase.back() == '/') {
        m_publicBase.pop_back();
    }
}

std::string PublicUrls::base(const HttpRequest &request) const
{
    if (!m_publicBase.empty()) {
        return m_publicBase;
    }
    const std::string host = request.header("Host");
    return "http://" + (isPlainHost(host) ? host : m_fallbackHost);
}

std::string PublicUrls::absolute(const HttpRequest &request,
                                 const std::string &reference) const
{
    if (reference.rfind("http://", 0) == 0 || reference.rfind("https://", 0) == 0) {
        return reference;
    }
    return base(request) + "/" + reference;
}

std::string PublicUrls::reference(const std::string &url)
{
    for (const char *scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) != 0) {
            continue;
        }
        const std::size_t slash = url.find('/', std::char_traits<char>::length(scheme));
        if (slash == std::string::npos) {
            return url;
        }
        const std::string path = url.substr(slash + 1);
        if (path.rfind("pictures/", 0) == 0 || path.rfind("photos/", 0) == 0) {
            return path;
        }
        return url;
    }
    return url;
}

} // namespace koutou
