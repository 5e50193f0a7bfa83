/*
 * Builds the whole server in one constructor and forwards later calls to the pieces it made.
 * Construction runs upward: settings get their defaults, the seed is loaded and imported into the
 * database, stores, engines and services follow, a RouteContext ties them together, and the routes
 * registered on the router use that context. The HTTP server comes last, on top of the router. A
 * request reaches the router from the network or through answer(). Callers construct, bind(), then
 * run(), which lasts until stop().
 */
#include "KoutouServer.h"

#include "Database.h"
#include "HttpServer.h"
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
#include <set>
#include <thread>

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
    // A missing folder gives an empty set rather than an error. Extensions are compared by exact
    // case, so "a.PNG" is left out. Names are relative to the folder and use "/" on every
    // platform: dir/scenes/x.png becomes "scenes/x.png".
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

// Takes the first recommended id that names a known scene; ids without a scene are skipped. When
// none matches, the first scene of the seed serves, and a seed without scenes gives an empty
// string.
std::string fallbackPicture(const SeedData &seed)
{
    for (const std::string &id : seed.recommendedScenes) {
        if (const SeedSceneEntry *scene = seed.findScene(id)) {
            return "pictures/" + scene->picture;
        }
    }
    return seed.scenes.empty() ? std::string() : "pictures/" + seed.scenes.front().picture;
}

// Stands in when the configuration has no codeDelivery. The code is padded to four digits, so 42
// is logged as "0042", the form the learner has to type.
void logCode(const std::string &phone, int code)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", code);
    log::info("sign-in code for ", phone, ": ", digits, " (valid 5 minutes)");
}

} // namespace

// hardware_concurrency() may return 0 when the count is unknown; the lower bound then gives 2. For
// example, 12 cores give 6 threads and 32 cores give 8.
int defaultEventThreads()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 2, 8);
}

// Declaration order matters here: members are destroyed in reverse, so the HTTP server goes first,
// then the router and context, and the database outlives the stores and services built on it. Put
// a new member after what it uses.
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
    std::unique_ptr<UsageStore> usage;
    std::unique_ptr<WriteMarkStore> writeMarks;
    std::unique_ptr<WriteAllowance> writes;
    std::unique_ptr<RouteContext> context;
    std::unique_ptr<Router> router;
    std::unique_ptr<HttpServer> http;
};

KoutouServer::KoutouServer(ServerConfig config, EngineFactory makeEngines)
    : m_parts(std::make_unique<Parts>())
{
    Parts &p = *m_parts;
    p.config = std::move(config);
    // The defaults must be in place before the steps below, since importSeed(), SignInService and
    // WriteAllowance are all handed the clock.
    if (!p.config.clock) {
        p.config.clock = systemSeconds;
    }
    if (!p.config.codeDelivery) {
        p.config.codeDelivery = logCode;
    }
    // The default SQLite file lies in this folder, so it has to exist before the database is
    // opened.
    std::filesystem::create_directories(p.config.dataDir);
    p.seed = loadSeedData(p.config.seedDir);
    // A connection per worker and event thread, so that no reader waits for one.
    if (p.config.store.empty()) {
        p.config.store = "sqlite:" + (p.config.dataDir / "koutou.db").string();
    }
    // With 32 workers and 4 event threads this asks for 36 connections; small settings such as 2
    // and 2 still get 8.
    p.database =
        openDatabase(p.config.store, std::max(8, p.config.threads + p.config.eventThreads));
    importSeed(*p.database, p.seed, p.config.clock());
    p.stores = std::make_unique<Stores>(*p.database);
    p.engines = makeEngines(EngineContext{p.seed, p.config.dataDir, p.config.engineSettings});
    p.signIn = std::make_unique<SignInService>(
        p.stores->verifyCodes, p.stores->users,
        SignInService::NewUserDefaults{p.seed.levels.defaultLevel, p.seed.levels.defaultSpeed},
        p.config.clock, p.config.codeDelivery);
    // The fallback host holds the configured port for now. With port 0 the real one is unknown
    // until bind(), which replaces it.
    p.urls = std::make_unique<PublicUrls>(p.config.publicUrl, p.config.bindAddress + ":" +
                                                                  std::to_string(p.config.port));
    p.levelTest = std::make_unique<LevelTestPlan>(
        LevelTestConfig{p.seed.levels.levels, p.seed.levelTest.itemsPerTest,
                        p.seed.levelTest.startLevel, p.seed.levelTest.passScore},
        p.stores->levelTests.items());
    p.usage = std::make_unique<UsageStore>(*p.database);
    // The mark store exists only on PostgreSQL, the backend that several servers can share. On
    // SQLite the pointer stays null, and WriteAllowance is given that null below.
    if (p.database->backend() == SqlConnection::Backend::PostgreSQL) {
        p.writeMarks = std::make_unique<WriteMarkStore>(*p.database);
    }
    p.writes = std::make_unique<WriteAllowance>(p.config.writeBounds, *p.usage, p.config.clock,
                                                p.writeMarks.get());
    // The context is built from the objects above, so they must all exist by now. The picture
    // index is read from disk once, here; pictures added to the folder later are not in it.
    p.context.reset(new RouteContext{*p.stores, p.engines, *p.signIn, *p.urls, *p.levelTest,
                                     p.seed.levels.levels, p.seed.levels.speeds,
                                     fallbackPicture(p.seed), p.seed.picturesDir,
                                     pictureIndex(p.seed.picturesDir), p.config.clock,
                                     *p.writes});

    // Register new routes here, before markQuick(), which reports false for a path that is not
    // registered. That only logs a warning and the server still starts.
    p.router = std::make_unique<Router>();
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
    addFileRoutes(*p.router, *p.context);
    addHealthRoutes(*p.router, *p.context);
    // The reads the app makes most: each a few lookups in the database, so
    // they are answered on the connection's thread.
    if (!p.router->markQuick({"/logic/user/getUserInfo", "/logic/user/getSettingInfo",
                              "/logic/content/getRecommendScene", "/logic/content/getFavoriteScene",
                              "/logic/content/getSceneInfo", "/logic/content/getPracticeHistory",
                              "/logic/content/getPracticeInfoById", "/logic/course/getCourseList",
                              "/logic/course/getRecommendCourse",
                              "/logic/course/getCourseContent"})) {
        log::warn("a quick read path is not registered");
    }
    p.http = std::make_unique<HttpServer>(*p.router, p.config.threads, p.config.eventThreads,
                                          p.config.httpLimits);
}

// Stops serving before the members that the handlers use are destroyed.
KoutouServer::~KoutouServer()
{
    stop();
}

bool KoutouServer::bind()
{
    Parts &p = *m_parts;
    if (!p.http->bind(p.config.bindAddress, p.config.port)) {
        return false;
    }
    // Replies name pictures by the port actually bound.
    p.urls->setFallbackHost(p.config.bindAddress + ":" + std::to_string(p.http->port()));
    log::info("koutou-server listening on http://", p.config.bindAddress, ":", p.http->port(),
              " (store ", p.database->describe(), ", seed ", p.config.seedDir.string(), ")");
    return true;
}

// Goes straight to the router, so neither bind() nor run() is needed, and the connection limits
// given to the HTTP server play no part.
HttpResponse KoutouServer::answer(const HttpRequest &request, std::string body) const
{
    return m_parts->router->dispatch(request, std::move(body));
}

std::vector<std::string> KoutouServer::jsonPaths() const
{
    return m_parts->router->postPaths();
}

// The reference is valid only as long as this server object lives.
Database &KoutouServer::database() const
{
    return *m_parts->database;
}

int KoutouServer::port() const
{
    return m_parts->http->port();
}

void KoutouServer::run()
{
    m_parts->http->run();
}

void KoutouServer::stop()
{
    if (m_parts && m_parts->http) {
        m_parts->http->stop();
    }
}

} // namespace koutou
