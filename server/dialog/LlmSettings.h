#pragma once

#include <map>
#include <string>

namespace koutou {

// Where the OpenAI-compatible endpoint for the dialogue engine is, from the
// server's engine settings:
//   llm.url         base URL, e.g. "http://127.0.0.1:11434/v1" (".../chat/completions" also
//   accepted) llm.model       the model name llm.key         the API key (better:
//   KOUTOU_ENGINE_LLM_KEY in the environment) llm.key_file    a file holding the API key llm.config
//   a file of "key = value" lines with url, model, key, key_file, timeout_ms llm.timeout_ms  how
//   long one answer may take (default 20000)
// Settings given directly win over the config file. The key is a secret: it
// is only ever put in the request's Authorization header.
struct LlmSettings
{
    std::string url;
    std::string model;
    std::string key;
    int timeoutMs = 20000;

    bool configured() const { return !url.empty(); }
    // The endpoint for the log: the URL without any user or password, and the model.
    std::string describe() const;

    // Empty settings when no URL is given; error is set when the settings
    // are given but unusable (a missing file, a bad URL, no model).
    static LlmSettings fromEngineSettings(const std::map<std::string, std::string> &settings,
                                          std::string &error);
};

// An http(s) URL cut into what the HTTP client needs.
struct EndpointUrl
{
    std::string schemeHostPort; // "http://127.0.0.1:11434"
    std::string path;           // "/v1/chat/completions"
    static bool parse(const std::string &url, EndpointUrl &out);
};

} // namespace koutou
