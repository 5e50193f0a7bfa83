#pragma once

#include "ServerChild.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace koutou::testing {

// The real koutou-server binary on a port of its own choosing, with a fresh
// data folder and its log at info. Ready once it says so; its log is kept.
class ServerBinary
{
public:
    explicit ServerBinary(std::vector<std::string> arguments = {},
                          std::map<std::string, std::string> environment = {});

    bool ready() const { return m_server.ready(); }
    int port() const { return m_server.port(); }
    nlohmann::json post(const std::string &path, const nlohmann::json &body,
                        const std::string &contentType = "application/x-www-form-urlencoded") const;
    httplib::Result get(const std::string &url) const;
    std::string log() const { return m_server.output(); }

private:
    static koutou::test::ServerChildOptions options(std::vector<std::string> arguments,
                                                    std::map<std::string, std::string> environment);

    koutou::test::ServerChild m_server;
};

} // namespace koutou::testing
