// Several stateless server instances on one PostgreSQL database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

#include "GameServer.h"
#include "server/ServerFixture.h"

namespace xiyou::testing {
namespace {

// One server with its own store and thread on a database shared with others. The thread captures
// this, so an instance must stay at one address; the test holds it through a unique_ptr.
struct Instance {
    Instance(const std::string& dbUrl, const Clock& clock, AccessLog& log)
        : store(openStore(dbUrl)), server(*store, clock, config(), log) {
        // Port 0 asks the system for a free port, so instances can run side by side. It is stored
        // before the thread starts, and get and post connect to it.
        port = server.bind("127.0.0.1", 0);
        thread = std::thread([this] { server.run(); });
    }
    ~Instance() {
        // The order matters: stop makes run return, and only then can join finish. Destroying a
        // thread that was not joined would terminate the process.
        server.stop();
        thread.join();
    }
    static GameServerConfig config() {
        GameServerConfig c;
        c.hashCost = HashCost::Test;
        return c;
    }
    std::string get(const std::string& target) {
        httplib::Client c("127.0.0.1", port);
        // Targets are sent as written, without the client library encoding them again.
        c.set_url_encode(false);
        auto r = c.Get(target.c_str());
        // A failed connection yields an empty string, which shows up as a mismatch in the caller's
        // check.
        return r ? r->body : "";
    }
    std::string post(const std::string& target, const std::string& body) {
        httplib::Client c("127.0.0.1", port);
        c.set_url_encode(false);
        auto r = c.Post(target.c_str(), body, "application/json");
        return r ? r->body : "";
    }

    // Declared before the server, which is built from *store: members are constructed in this
    // order and destroyed in reverse, so the store outlives the server.
    std::unique_ptr<Store> store;
    GameServer server;
    int port = 0;
    std::thread thread;
};

TEST(MultiInstanceTest, InstancesShareAccountsCopiesAndVersions) {
    PgCluster* pg = sharedPgCluster();
    if (!pg) GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql/*/bin)";
    const std::string dbUrl = pg->createDatabase();
    SettableClock clock;
    AccessLog log("off");
    // Both start at once: the schema is created once, not twice.
    auto a = std::async(std::launch::async,
                        [&] { return std::make_unique<Instance>(dbUrl, clock, log); });
    auto b = std::async(std::launch::async,
                        [&] { return std::make_unique<Instance>(dbUrl, clock, log); });
    // get waits for the constructor and rethrows whatever it threw, so a failed concurrent start
    // fails the test here.
    auto one = a.get();
    auto two = b.get();

    const std::string acc = "uid=shared1&uname=shared1&upwd=pw";
    ASSERT_EQ(one->get("/api/zc/zc?" + acc + "&q="), "zccg");
    EXPECT_EQ(two->get("/api/zc/zc?" + acc + "&q="), "cfzc");
    EXPECT_EQ(two->get("/api/zc/dl?" + acc + "&q="), "dlcg");

    // The four parts of one save, sent at once, half to each instance.
    const char* parts[] = {"info", "djl", "zbl", "rw"};
    std::vector<std::future<std::string>> replies;
    for (int i = 0; i < 4; ++i) {
        Instance* to = i % 2 ? two.get() : one.get();
        const std::string part = parts[i];
        // Captures by value, because to and part belong to this round of the loop while the task
        // may still be running after it.
        replies.push_back(std::async(std::launch::async, [=] {
            return to->post("/api/ycd/ycd?" + acc + "&dj=50&jt=" + part + "&q=",
                            "\"[\\\"" + part + "\\\"]\"");
        }));
    }
    // Collecting all replies first makes sure that each upload has finished before the parts are
    // read back, all through the first instance.
    for (auto& r : replies) EXPECT_EQ(r.get(), "cdcg");
    for (const char* part : parts) {
        EXPECT_EQ(one->get("/api/ycd/dd?" + acc + "&jt=" + part + "&q="),
                  std::string("dd") + part + "|[\"" + part + "\"]");
    }
    EXPECT_EQ(two->get("/api/ycd/da?" + acc + "&q="), "da|50");
    // The four uploads, split over two instances, must end up as one version with four parts and
    // not as several partial ones.
    const auto versions = one->store->history(one->store->findAccount("shared1")->id, "");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].parts.size(), 4u);
}

}  // namespace
}  // namespace xiyou::testing
