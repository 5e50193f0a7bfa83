/*
 * Turns the command line and environment of koutou-server into a ServerOptions, or into one error
 * text. parseServerOptions() first reads engine settings from the environment, then walks the
 * arguments so that they override those settings, and last fills in the data and seed folders that
 * were not given. The first bad argument ends parsing, and the result then holds no options at
 * all. Nothing is created or opened here; the folders are only named.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace koutou {

// The floor of 32 also covers hardware_concurrency() returning 0 for an unknown count. 16 cores
// give 32 threads, 64 cores give 64.
int defaultWorkerThreads()
{
    return std::max(32, static_cast<int>(std::thread::hardware_concurrency()));
}
namespace {

// Accepts plain digits only, so "-1", "+5" and " 80" fail. Nine digits at most keep the sum within
// an int (999999999 is below 2147483647), which is why the length is tested before the loop. value
// is written only on success, so a failed call leaves the default in place.
bool parseInt(const std::string &text, int min, int max, int &value)
{
    if (text.empty() || text.size() > 9) {
        return false;
    }
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    if (result < min || result > max) {
        return false;
    }
    value = result;
    return true;
}

// Changes ASCII letters only and ignores the locale, so keys come out the same on every machine
// and the bytes of UTF-8 text stay as they are.
std::string lowerCase(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// KOUTOU_ENGINE_LLM_URL=... gives "llm.url".
void readEngineEnvironment(std::map<std::string, std::string> &settings)
{
    static const std::string prefix = "KOUTOU_ENGINE_";
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        // The prefix has no "=", so once it matches, equals lies at or beyond its end and the key
        // length below cannot go negative.
        if (text.rfind(prefix, 0) != 0 || equals == std::string::npos) {
            continue;
        }
        std::string key = lowerCase(text.substr(prefix.size(), equals - prefix.size()));
        // Underscores become dots because shell variable names cannot hold a dot. Keys given with
        // --engine are only put in lower case, so they must be written with the dot.
        for (char &c : key) {
            if (c == '_') {
                c = '.';
            }
        }
        settings.emplace(key, text.substr(equals + 1));
    }
}

} // namespace

std::string serverUsage()
{
    return "Usage: koutou-server [options]\n"
           "The stand-in logic server of Koutou English: the app's whole protocol on one machine.\n"
           "It trusts the \"userId\" of every request, so it listens on loopback unless told "
           "otherwise.\n"
           "\n"
           "  --port N             port to listen on (default 8765; 0 picks a free one)\n"
           "  --bind ADDR          address to listen on (default 127.0.0.1)\n"
           "  --data DIR           folder of the database and stored files\n"
           "                       (default $XDG_DATA_HOME/koutou-server or "
           "~/.local/share/koutou-server)\n"
           "  --store URL          where learners' data lives: sqlite:PATH (default\n"
           "                       sqlite:DIR/koutou.db under --data) or a PostgreSQL URI,\n"
           "                       postgresql://USER@HOST:PORT/DB, shared by several servers\n"
           "  --seed DIR           seed content (default: installed beside the binary, else the\n"
           "                       source tree's server/data)\n"
           "  --public-url URL     base of picture URLs in replies (default: the request's Host)\n"
           "  --threads N          request handlers at once (default 32, or the cores when more)\n"
           "  --log-level LEVEL    debug, info, warn or error (default info)\n"
           "  --log-file PATH      log to this file, rotated at 16 MB to PATH.1 ... PATH.3\n"
           "                       (default stderr)\n"
           "  --engine KEY=VALUE   an engine setting (repeatable; also KOUTOU_ENGINE_<KEY>)\n"
           "  --help               this text\n";
}

std::filesystem::path defaultSeedDir(const std::filesystem::path &binary)
{
    std::error_code ignored;
    // Symbolic links are resolved first, so a link to the binary still leads to the folder of the
    // real file. For /opt/k/bin/koutou-server the folder tried is /opt/k/share/koutou-server/data.
    const std::filesystem::path binaryDir =
        std::filesystem::weakly_canonical(binary, ignored).parent_path();
    const std::filesystem::path installed = binaryDir / ".." / "share" / "koutou-server" / "data";
    if (std::filesystem::is_directory(installed, ignored)) {
        return std::filesystem::weakly_canonical(installed, ignored);
    }
    // A path fixed at build time, returned without a look at whether it exists.
    return KOUTOU_SOURCE_SEED_DIR;
}

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory.
std::filesystem::path defaultDataDir()
{
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "koutou-server";
    }
    if (const char *home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "koutou-server";
    }
    return "koutou-server-data";
}

ParsedOptions parseServerOptions(const std::vector<std::string> &arguments)
{
    ServerOptions options;
    // Read before the arguments: the loop assigns to the same map, so --engine wins over the
    // environment for the same key.
    readEngineEnvironment(options.engineSettings);
    const auto fail = [](std::string why) { return ParsedOptions{std::nullopt, std::move(why)}; };

    // Starts at 1 to skip the program name. A repeated option keeps its last value.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &name = arguments[i];
        // The one option without a value. Parsing goes on after it, so a bad argument later still
        // gives an error instead of the help.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            return fail(name.rfind("--", 0) == 0 ? "missing value for " + name
                                                 : "unknown argument " + name);
        }
        // Moves i on to the value, so the loop's own step lands on the next option.
        const std::string &value = arguments[++i];
        if (name == "--port") {
            if (!parseInt(value, 0, 65535, options.port)) {
                return fail("invalid --port " + value);
            }
        } else if (name == "--bind") {
            options.bindAddress = value;
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--store") {
            if (value.rfind("sqlite:", 0) != 0 && value.rfind("postgresql://", 0) != 0 &&
                value.rfind("postgres://", 0) != 0) {
                return fail("--store must be sqlite:PATH or postgresql://…");
            }
            options.store = value;
        } else if (name == "--seed") {
            options.seedDir = value;
        } else if (name == "--public-url") {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                return fail("--public-url must begin with http:// or https://");
            }
            options.publicUrl = value;
        } else if (name == "--threads") {
            if (!parseInt(value, 1, 1024, options.threads)) {
                return fail("invalid --threads " + value);
            }
        } else if (name == "--log-level") {
            options.logLevel = value;
        } else if (name == "--log-file") {
            options.logFile = value;
        } else if (name == "--engine") {
            // Splits at the first "=", so a value may hold more of them: "k=a=b" sets "k" to
            // "a=b". An empty key is refused, while "k=" is valid and replaces a value from the
            // environment with an empty one.
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                return fail("--engine needs KEY=VALUE");
            }
            options.engineSettings[lowerCase(value.substr(0, equals))] = value.substr(equals + 1);
        } else {
            return fail("unknown option " + name);
        }
    }
    // Done after the loop so that the defaults are looked up only when no folder was given. An
    // empty store is left for KoutouServer, which derives it from the data folder.
    if (options.dataDir.empty()) {
        options.dataDir = defaultDataDir();
    }
    if (options.seedDir.empty()) {
        options.seedDir =
            defaultSeedDir(arguments.empty() ? std::string("koutou-server") : arguments[0]);
    }
    return ParsedOptions{options, {}};
}

} // namespace koutou
