#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

// Logging to stderr with levels, one line per message, safe from any thread.
namespace koutou::log {

enum class Level
{
    Debug = 0,
    Info = 1,
    Warn = 2,
    Error = 3
};

void setLevel(Level level);
Level level();
bool enabled(Level level);
// "debug", "info", "warn" or "error"; false for any other text.
bool parseLevel(std::string_view text, Level &level);

// Lines go to a file instead of stderr: appended to, and once it passes
// maxBytes renamed to "<file>.1" (the older ones to .2 ... .<keep>, the
// oldest dropped), so the log never takes more than (keep + 1) * maxBytes.
// False (and stderr kept) when the file cannot be opened.
bool openFile(const std::string &path, std::size_t maxBytes = 16u * 1024 * 1024, int keep = 3);
void closeFile();

void write(Level level, const std::string &message);

template<class... Parts> void line(Level level, const Parts &...parts)
{
    if (!enabled(level)) {
        return;
    }
    std::ostringstream out;
    (out << ... << parts);
    write(level, out.str());
}

template<class... Parts> void debug(const Parts &...parts)
{
    line(Level::Debug, parts...);
}
template<class... Parts> void info(const Parts &...parts)
{
    line(Level::Info, parts...);
}
template<class... Parts> void warn(const Parts &...parts)
{
    line(Level::Warn, parts...);
}
template<class... Parts> void error(const Parts &...parts)
{
    line(Level::Error, parts...);
}

} // namespace koutou::log
