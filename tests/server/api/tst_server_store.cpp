// The store under the service: the balancer's health check, and (on
// PostgreSQL) what a request meets when the database connection goes.
#include "SeedData.h"
#include "TestPostgres.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace koutou::test;
using nlohmann::json;

namespace {

json favorite(TestServer &server, const std::string &user, const std::string &scId)
{
    return server.post("/logic/content/favoriteScene", {{"userId", user}, {"scId", scId}});
}

int favoritesCount(TestServer &server, const std::string &user)
{
    const json list = server.post("/logic/content/getFavoriteScene",
                                  {{"userId", user}, {"start", 0}, {"count", 10}});
    return list.value("retCode", -1) == 0 ? static_cast<int>(list["SceneInfoItems"].size()) : -1;
}

std::string seedScene(int index)
{
    return koutou::loadSeedData(KOUTOU_SOURCE_SEED_DIR).scenes.at(index).scene.id;
}

std::string databaseName(const std::string &uri)
{
    return uri.substr(uri.rfind('/') + 1);
}

} // namespace

TEST(Health, TheBalancersCheckSaysTheStoreAnswers)
{
    TestServer server;
    const auto reply = server.get("/healthz");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const json body = json::parse(reply->body, nullptr, false);
    EXPECT_EQ(body["status"], "ok") << reply->body;
    EXPECT_EQ(body["store"], true);
    EXPECT_TRUE(body["engines"].contains("scorer"));
    EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-store");
    // Only the exact path: "/healthzx" is no path of the service.
    EXPECT_EQ(server.get("/healthzx")->status, 404);
}

// The instance's connections are cut (the database restarted, a network
// blip): the next request is answered all the same, on a new connection.
// While the database refuses connections, requests fail with retCode 500
// and the check says 503; once it is back the instance serves again by
// itself.
TEST(StoreConnection, ALostConnectionIsMadeAgainAndAnOutageAnswers500)
{
    if (!testsPostgres()) {
        GTEST_SKIP() << "the SQLite store has no connection to lose";
    }
    TestServer server;
    const std::string user = "13900000011";
    ASSERT_EQ(server.signIn(user)["retCode"], 0);
    PostgresCluster &cluster = *PostgresCluster::shared();
    const std::string database = databaseName(TestServer::storeFor(server.dataDir()));
    const std::string cutAll = "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = '" +
                               database + "'";

    cluster.administer(cutAll);
    EXPECT_EQ(favorite(server, user, seedScene(0))["retCode"], 0) << "a write on a cut connection";
    cluster.administer(cutAll);
    EXPECT_EQ(favoritesCount(server, user), 1) << "a read on a cut connection";

    cluster.administer("ALTER DATABASE " + database + " WITH ALLOW_CONNECTIONS false");
    cluster.administer(cutAll);
    const json refused = favorite(server, user, seedScene(1));
    EXPECT_EQ(refused["retCode"], 500) << refused.dump();
    EXPECT_EQ(server.get("/healthz")->status, 503);

    cluster.administer("ALTER DATABASE " + database + " WITH ALLOW_CONNECTIONS true");
    EXPECT_EQ(server.get("/healthz")->status, 200);
    EXPECT_EQ(favorite(server, user, seedScene(1))["retCode"], 0);
    EXPECT_EQ(favoritesCount(server, user), 2)
        << "the refused write was not kept, the later one was";
}
