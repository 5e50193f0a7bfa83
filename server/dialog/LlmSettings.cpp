/*
 * Works out how to reach the language model from the server's engine settings and an optional
 * config file. fromEngineSettings reads the file first, lays the direct settings over it, then
 * checks URL, model, key and timeout in that order, stopping at the first problem. Its result has
 * three outcomes: filled settings, empty settings with an empty error when no URL is given, and
 * empty settings with an error text. EndpointUrl::parse serves there as a check of the URL, and
 * describe gives the form meant for the log.
 */
#include "LlmSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace koutou {

namespace {

std::string trimmed(const std::string &text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// content is assigned only when the file opens, so false leaves it untouched.
bool readFile(const std::string &path, std::string &content)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    content = buffer.str();
    return true;
}

// "key = value" lines; "#" starts a comment.
std::map<std::string, std::string> readConfig(const std::string &content)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        // A "#" counts only at the start of a line: in "model = a # b" the value is "a # b".
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The split is at the first "=", so a value may itself contain "=", as keys and URL
        // queries can. Lines without one are skipped silently.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = trimmed(line.substr(0, equals));
        // Names are looked up in lower case, so "URL = ..." works too. When a name appears twice,
        // the later line wins.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        values[key] = trimmed(line.substr(equals + 1));
    }
    return values;
}

std::string withoutUserInfo(const std::string &url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t at = url.find('@', hostStart);
    const std::size_t slash = url.find('/', hostStart);
    if (at == std::string::npos || (slash != std::string::npos && at > slash)) {
        return url;
    }
    return url.substr(0, hostStart) + url.substr(at + 1);
}

} // namespace

bool EndpointUrl::parse(const std::string &url, EndpointUrl &out)
{
    std::string scheme;
    std::size_t rest = 0;
    if (url.rfind("http://", 0) == 0) {
        scheme = "http://";
        rest = 7;
    } else if (url.rfind("https://", 0) == 0) {
        scheme = "https://";
        rest = 8;
    } else {
        return false;
    }
    const std::size_t slash = url.find('/', rest);
    std::string host =
        url.substr(rest, slash == std::string::npos ? std::string::npos : slash - rest);
    if (host.empty() || host.find('@') != std::string::npos ||
        host.find_first_of(" \t\r\n") != std::string::npos) {
        return false; // credentials belong in the key, not the URL
    }
    std::string path = slash == std::string::npos ? "" : url.substr(slash);
    // Trailing slashes go first, so that "/v1/" does not become "/v1//chat/completions" and a full
    // endpoint ending in a slash is still recognised below.
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    const std::string endpoint = "/chat/completions";
    // The size test keeps the subtraction in compare from wrapping round when the path is shorter
    // than the endpoint.
    if (path.size() < endpoint.size() ||
        path.compare(path.size() - endpoint.size(), endpoint.size(), endpoint) != 0) {
        path += endpoint;
    }
    out.schemeHostPort = scheme + host;
    out.path = path;
    return true;
}

std::string LlmSettings::describe() const
{
    return withoutUserInfo(url) + " (model " + model + ")";
}

LlmSettings LlmSettings::fromEngineSettings(const std::map<std::string, std::string> &settings,
                                            std::string &error)
{
    error.clear();
    std::map<std::string, std::string> values;
    // Names inside the file carry no "llm." prefix, while the settings map uses it; both end up
    // under the short name in values.
    if (const auto it = settings.find("llm.config"); it != settings.end() && !it->second.empty()) {
        std::string content;
        if (!readFile(it->second, content)) {
            error = "the language model config file cannot be read";
            return {};
        }
        values = readConfig(content);
    }
    // A setting that is present but empty still replaces the file's value, so an empty llm.url
    // leaves the model unconfigured even if the file names one.
    for (const char *name : {"url", "model", "key", "key_file", "timeout_ms"}) {
        if (const auto it = settings.find(std::string("llm.") + name); it != settings.end()) {
            values[name] = trimmed(it->second);
        }
    }
    LlmSettings result;
    result.url = values["url"];
    // No URL means the model is not wanted, which is no error; error stays empty so the caller can
    // tell this from unusable settings.
    if (result.url.empty()) {
        return {};
    }
    EndpointUrl endpoint;
    if (!EndpointUrl::parse(result.url, endpoint)) {
        error = "the language model URL must be http:// or https:// with a host and no user name";
        return {};
    }
    result.model = values["model"];
    if (result.model.empty()) {
        error = "the language model needs llm.model";
        return {};
    }
    result.key = values["key"];
    // The key file is read only when no key was found, so a key in the config file wins over a
    // directly given llm.key_file. An empty key is accepted without an error.
    if (result.key.empty() && !values["key_file"].empty()) {
        std::string content;
        if (!readFile(values["key_file"], content)) {
            error = "the language model key file cannot be read";
            return {};
        }
        // Trimming removes the newline that usually ends a text file, which must not reach the
        // Authorization header.
        result.key = trimmed(content);
    }
    if (!values["timeout_ms"].empty()) {
        try {
            // Values are held between 100 and 600000, so "50" becomes 100. Text that is no number,
            // or one too large for int, makes stoi throw and ends in the error below; without the
            // setting the default of 20000 stays.
            result.timeoutMs = std::clamp(std::stoi(values["timeout_ms"]), 100, 600000);
        } catch (const std::exception &) {
            error = "llm.timeout_ms must be a number of milliseconds";
            return {};
        }
    }
    return result;
}

} // namespace koutou
