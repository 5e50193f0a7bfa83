#include "KoutouServer.h"

#include "Database.h"
#include "LevelTestPlan.h"
#include "Log.h"
#include "PublicUrls.h"
#include "RouteContext.h"
#include "Router.h"
#include "Routes.h"
#include "SeedData.h"
#include "SeedImporter.h"
#include "Stores.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <set>

namespace koutou {

namespace {

std::int64_t systemSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Every picture below the folder, as "scenes/x.png".
std::set<std::string> pictureIndex(const std::filesystem::path &dir)
{
    std::set<std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        return files;
    }
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() &&
            (extension == ".png" || extension == ".jpg" || extension == ".jpeg")) {
            files.insert(std::filesystem::relative(entry.path(), dir).generic_string());
        }
    }
    return files;
}

std::string fallbackPicture(const SeedData &seed)
{
    for (const std::string &id : seed.recommendedScenes) {
        if (const SeedSceneEntry *scene = seed.findScene(id)) {
            return "pictures/" + scene->picture;
        }
    }
    return seed.scenes.empty() ? std::string() : "pictures/" + seed.scenes.front().picture;
}

void logCode(const std::string &phone, int code)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", code);
    log::info("sign-in code for ", phone, ": ", digits, " (valid 5 minutes)");
}

constexpr int kListenBacklog = 1024;

} // namespace

struct KoutouServer::Parts
{
    ServerConfig config;
    SeedData seed;
    std::unique_ptr<Database> database;
    std::unique_ptr<Stores> stores;
    Engines engines;
    std::unique_ptr<SignInService> signIn;
    std::unique_ptr<PublicUrls> urls;
    std::unique_ptr<LevelTestPlan> levelTest;
    std::unique_ptr<RouteContext> context;
    httplib::Server http;
    std::unique_ptr<Router> router;
    int port = 0;
    socket_t listenSocket = INVALID_SOCKET;
};

KoutouServer::KoutouServer(ServerConfig config, EngineFactory makeEngines)
    : m_parts(std::make_unique<Parts>())
{
    Parts &p = *m_parts;
    p.config = std::move(config);
    if (!p.config.clock) {
        p.config.clock = systemSeconds;
    }
    if (!p.config.codeDelivery) {
        p.config.codeDelivery = logCode;
    }
    std::filesystem::create_directories(p.config.dataDir);
    p.seed = loadSeedData(p.config.seedDir);
    // A connection per worker thread, so that no reader waits for one.
    p.database =
        std::make_unique<Database>(p.config.dataDir / "koutou.db", std::max(8, p.config.threads));
    importSeed(*p.database, p.seed, p.config.clock());
    p.stores = std::make_unique<Stores>(*p.database);
    p.engines = makeEngines(EngineContext{p.seed, p.config.dataDir, p.config.engineSettings});
    p.signIn = std::make_unique<SignInService>(
        p.stores->verifyCodes, p.stores->users,
        SignInService::NewUserDefaults{p.seed.levels.defaultLevel, p.seed.levels.defaultSpeed},
        p.config.clock, p.config.codeDelivery);
    p.urls = std::make_unique<PublicUrls>(p.config.publicUrl, p.config.bindAddress + ":" +
                                                                  std::to_string(p.config.port));
    p.levelTest = std::make_unique<LevelTestPlan>(
        LevelTestConfig{p.seed.levels.levels, p.seed.levelTest.itemsPerTest,
                        p.seed.levelTest.startLevel, p.seed.levelTest.passScore},
        p.stores->levelTests.items());
    p.context.reset(new RouteContext{*p.stores, p.engines, *p.signIn, *p.urls, *p.levelTest,
                                     p.seed.levels.levels, p.seed.levels.speeds,
                                     fallbackPicture(p.seed), p.seed.picturesDir,
                                     pictureIndex(p.seed.picturesDir), p.config.clock});

    const int threads = p.config.threads;
    p.http.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    p.http.set_payload_max_length(p.config.maxBodyBytes);
    // Headers and body go out in separate writes: without TCP_NODELAY each
    // reply would wait for the client's delayed acknowledgement.
    p.http.set_tcp_nodelay(true);
    // Remember the listening socket: bind() widens its backlog.
    p.http.set_socket_options([&p](socket_t sock) {
        httplib::default_socket_options(sock);
        p.listenSocket = sock;
    });
    p.http.set_keep_alive_max_count(1000);
    // Idle kept connections close after 5 s (the library's default); a
    // longer time would also hold up stopping, which waits for them.
    p.http.set_read_timeout(60);
    p.http.set_write_timeout(60);
    p.router = std::make_unique<Router>(p.http);
    p.router->installErrorReplies();
    addUserRoutes(*p.router, *p.context);
    addSignInRoutes(*p.router, *p.context);
    addSceneRoutes(*p.router, *p.context);
    addPracticeRoutes(*p.router, *p.context);
    addCourseRoutes(*p.router, *p.context);
    addLevelTestRoutes(*p.router, *p.context);
    addSpeechRoutes(*p.router, *p.context);
    addPhotoRoutes(*p.router, *p.context);
    addLanguageRoutes(*p.router, *p.context);
    addFreeTalkRoutes(*p.router, *p.context);
    addProgressRoutes(*p.router, *p.context, p.seed.drills);
    addFileRoutes(p.http, *p.context);
}

KoutouServer::~KoutouServer()
{
    stop();
}

bool KoutouServer::bind()
{
    Parts &p = *m_parts;
    if (p.config.port == 0) {
        p.port = p.http.bind_to_any_port(p.config.bindAddress);
        if (p.port <= 0) {
            log::error("cannot listen on ", p.config.bindAddress);
            return false;
        }
    } else {
        if (!p.http.bind_to_port(p.config.bindAddress, p.config.port)) {
            log::error("cannot listen on ", p.config.bindAddress, ":", p.config.port);
            return false;
        }
        p.port = p.config.port;
    }
    // The library listens with a backlog of 5: a burst of clients
    // connecting at once would overflow it, and on some network stacks the
    // extra connections are reset. Listening again on the bound socket
    // widens the queue.
    if (p.listenSocket != INVALID_SOCKET && ::listen(p.listenSocket, kListenBacklog) != 0) {
        log::warn("cannot widen the listen backlog; bursts of connections may be refused");
    }
    // Replies name pictures by the port actually bound.
    p.urls->setFallbackHost(p.config.bindAddress + ":" + std::to_string(p.port));
    log::info("koutou-server listening on http://", p.config.bindAddress, ":", p.port, " (data ",
              p.config.dataDir.string(), ", seed ", p.config.seedDir.string(), ")");
    return true;
}

int KoutouServer::port() const
{
    return m_parts->port;
}

void KoutouServer::run()
{
    m_parts->http.listen_after_bind();
}

void KoutouServer::stop()
{
    if (m_parts) {
        m_parts->http.stop();
    }
}

} // namespace koutou
