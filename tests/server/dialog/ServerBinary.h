#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace koutou::testing {

// The real koutou-server binary on a port of its own choosing, with a fresh
// data folder. Ready once its log says where it listens; its log is kept.
class ServerBinary
{
public:
    explicit ServerBinary(std::vector<std::string> arguments = {},
                          std::map<std::string, std::string> environment = {});
    ~ServerBinary();
    ServerBinary(const ServerBinary &) = delete;
    ServerBinary &operator=(const ServerBinary &) = delete;

    bool ready() const { return m_port > 0; }
    int port() const { return m_port; }
    nlohmann::json post(const std::string &path, const nlohmann::json &body,
                        const std::string &contentType = "application/x-www-form-urlencoded") const;
    httplib::Result get(const std::string &url) const;
    std::string log() const;

private:
    void drain();

    std::filesystem::path m_dataDir;
    int m_pid = -1;
    int m_stderr = -1;
    int m_port = 0;
    std::thread m_drain;
    mutable std::mutex m_mutex;
    std::string m_log;
};

} // namespace koutou::testing
