// koutou-server: the stand-in logic server of Koutou English.
#include "KoutouServer.h"
#include "Log.h"
#include "ServerOptions.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

int main(int argc, char **argv)
{
    using namespace koutou;
    // Buffers of a megabyte and more (request bodies, recordings, photos)
    // come straight from the system and go back to it when freed. Left to
    // itself the allocator raises this bound to 32 MB after the first such
    // buffer is freed and keeps the freed memory in each worker thread's
    // arena: 32 workers that each handled one large body once would keep
    // gigabytes resident.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    const ParsedOptions parsed = parseServerOptions(std::vector<std::string>(argv, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "koutou-server: %s\n\n%s", parsed.error.c_str(),
                     serverUsage().c_str());
        return 2;
    }
    const ServerOptions &options = *parsed.options;
    if (options.help) {
        std::fputs(serverUsage().c_str(), stdout);
        return 0;
    }
    log::Level level = log::Level::Info;
    if (!log::parseLevel(options.logLevel, level)) {
        std::fprintf(stderr, "koutou-server: invalid --log-level %s\n", options.logLevel.c_str());
        return 2;
    }
    log::setLevel(level);
    if (!options.logFile.empty() && !log::openFile(options.logFile.string())) {
        std::fprintf(stderr, "koutou-server: cannot write the log file %s\n",
                     options.logFile.c_str());
        return 2;
    }
    // Every connection costs a descriptor and nothing else: take all the
    // process may have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // SIGINT and SIGTERM end the server cleanly; they are taken by one
    // thread, so every other thread (the workers too) keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    ServerConfig config;
    config.dataDir = options.dataDir;
    config.store = options.store;
    config.seedDir = options.seedDir;
    config.bindAddress = options.bindAddress;
    config.port = options.port;
    config.publicUrl = options.publicUrl;
    config.threads = options.threads;
    config.engineSettings = options.engineSettings;

    std::unique_ptr<KoutouServer> server;
    try {
        server = std::make_unique<KoutouServer>(config);
    } catch (const std::exception &failure) {
        log::error("cannot start: ", failure.what());
        return 1;
    }
    if (options.bindAddress != "127.0.0.1" && options.bindAddress != "localhost" &&
        options.bindAddress != "::1") {
        log::warn("listening beyond loopback: the protocol carries no token and this server trusts "
                  "the userId of every request; listen only on a private network, and put a "
                  "gateway that authenticates the app in front of any public address");
    }
    if (!server->bind()) {
        return 1;
    }
    // Whatever started the server (a script, a test) waits for this line: from
    // here on a request is answered, whatever the log level.
    std::printf("koutou-server ready on port %d\n", server->port());
    std::fflush(stdout);
    // Stopping ends the event loop at once; a handler still running is
    // waited for briefly. Every acknowledged write is already on disk, so
    // after a short grace the process simply ends.
    std::atomic<bool> stopped{false};
    std::thread signalWaiter([&server, &stopped, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        if (stopped) {
            return;
        }
        log::info("stopping on signal ", received);
        server->stop();
        for (int waited = 0; waited < 20 && !stopped; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!stopped) {
            log::info("stopped with requests still being handled");
            std::_Exit(0);
        }
    });
    server->run();
    stopped = true;
    // run() also returns when listening fails; wake the waiter either way.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    log::info("stopped");
    return 0;
}
