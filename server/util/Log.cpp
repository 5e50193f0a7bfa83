/*
 * Writes timestamped lines to stderr, or to a log file that is rotated by size. The level is
 * atomic and can be read without the mutex, which guards the file state and keeps lines from
 * mixing. write itself does not look at the level, so filtering has to happen before it is called.
 * If the file cannot be opened again after a rotation, lines go to stderr until openFile succeeds.
 */
#include "Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace koutou::log {
namespace {

std::atomic<int> g_level{static_cast<int>(Level::Info)};
std::mutex g_mutex;

// The log file, when one is open.
struct LogFile
{
    std::string path;
    std::FILE *file = nullptr;
    // Counted up on each write, which saves asking the file system.
    std::size_t size = 0;
    std::size_t maxBytes = 0;
    int keep = 0;
};
LogFile g_file;

// Needs an open file and g_mutex held by the caller; it must not lock the mutex itself, as write
// already has it.
void rotate()
{
    std::fclose(g_file.file);
    g_file.file = nullptr;
    const auto numbered = [](int n) { return g_file.path + "." + std::to_string(n); };
    // Works from the highest number down, so that no rename lands on a file still to be moved.
    // With keep = 3, .3 is removed, .2 becomes .3, .1 becomes .2 and the log becomes .1.
    std::remove(numbered(g_file.keep).c_str());
    for (int n = g_file.keep - 1; n >= 1; --n) {
        std::rename(numbered(n).c_str(), numbered(n + 1).c_str());
    }
    if (g_file.keep > 0) {
        std::rename(g_file.path.c_str(), numbered(1).c_str());
    } else {
        std::remove(g_file.path.c_str());
    }
    g_file.file = std::fopen(g_file.path.c_str(), "a");
    g_file.size = 0;
}

const char *levelName(Level level)
{
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warn:
        return "warn";
    case Level::Error:
        return "error";
    }
    return "?";
}

std::string timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // Wide enough for any year the calendar fields can hold.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

} // namespace

void setLevel(Level level)
{
    g_level.store(static_cast<int>(level));
}

Level level()
{
    return static_cast<Level>(g_level.load());
}

bool enabled(Level level)
{
    return static_cast<int>(level) >= g_level.load();
}

// Compares with levelName, so the names read and the names written stay the same. On false, level
// is left as it was.
bool parseLevel(std::string_view text, Level &level)
{
    for (Level candidate : {Level::Debug, Level::Info, Level::Warn, Level::Error}) {
        if (text == levelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

bool openFile(const std::string &path, std::size_t maxBytes, int keep)
{
    // Opened before the old file is closed, so that a failure leaves the current log in use.
    std::FILE *file = std::fopen(path.c_str(), "a");
    if (!file) {
        return false;
    }
    std::lock_guard lock(g_mutex);
    if (g_file.file) {
        std::fclose(g_file.file);
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    // Starting from the length already there makes the limit cover lines from earlier runs. A
    // limit below 4096 bytes is raised to that.
    g_file = LogFile{path, file, size > 0 ? static_cast<std::size_t>(size) : 0,
                     std::max<std::size_t>(maxBytes, 4096), std::max(0, keep)};
    return true;
}

void closeFile()
{
    std::lock_guard lock(g_mutex);
    if (g_file.file) {
        std::fclose(g_file.file);
    }
    g_file = LogFile{};
}

void write(Level level, const std::string &message)
{
    std::lock_guard lock(g_mutex);
    if (g_file.file) {
        const int written = std::fprintf(g_file.file, "%s [%s] %s\n", timestamp().c_str(),
                                         levelName(level), message.c_str());
        std::fflush(g_file.file);
        g_file.size += written > 0 ? static_cast<std::size_t>(written) : 0;
        // Tested after the write, so a line is not split over two files.
        if (g_file.size >= g_file.maxBytes) {
            rotate();
        }
        // Null here means that rotate could not open a new file; the line then goes to stderr as
        // well.
        if (g_file.file) {
            return;
        }
    }
    std::fprintf(stderr, "%s [%s] %s\n", timestamp().c_str(), levelName(level), message.c_str());
}

} // namespace koutou::log
