/*
 * Fills in the options that the m_server member is built from and talks to the server over HTTP on
 * loopback, with a new client for each call.
 */
#include "ServerBinary.h"

namespace koutou::testing {

koutou::test::ServerChildOptions
ServerBinary::options(std::vector<std::string> arguments,
                      std::map<std::string, std::string> environment)
{
    koutou::test::ServerChildOptions options;
    options.logLevel = "info";
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return options;
}

ServerBinary::ServerBinary(std::vector<std::string> arguments,
                           std::map<std::string, std::string> environment)
    : m_server(options(std::move(arguments), std::move(environment)))
{
}

nlohmann::json ServerBinary::post(const std::string &path, const nlohmann::json &body,
                                  const std::string &contentType) const
{
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(120, 0);
    const auto result = client.Post(path.c_str(), body.dump(), contentType.c_str());
    // No reply gives null and a body that is not JSON gives a discarded value, so neither throws
    // here.
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

httplib::Result ServerBinary::get(const std::string &url) const
{
    const std::size_t path = url.find('/', url.find("://") + 3);
    httplib::Client client("127.0.0.1", port());
    return client.Get(url.substr(path).c_str());
}

} // namespace koutou::testing
