#pragma once
// ServerFixture: a real game server on a loopback port with a fresh database,
// SQLite or a throw-away PostgreSQL, and a client that speaks as the game
// does: values put into the query as typed, without percent-encoding.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "AccessLog.h"
#include "GameServer.h"
#include "Store.h"
#include "engine/Clock.h"
#include "testing/PgCluster.h"
#include "testing/TempDir.h"

namespace xiyou::testing {

enum class Backend { Sqlite, Postgres };

std::string backendName(const ::testing::TestParamInfo<Backend>& info);
void PrintTo(Backend backend, std::ostream* os);

// The cluster shared by the PostgreSQL tests of this process; nullptr when
// PostgreSQL is not installed. Throws when it is installed but will not start.
PgCluster* sharedPgCluster();

// A fresh database of the backend: "sqlite:..." in `dir`, or a new database of
// the shared cluster. Skips the test (GTEST_SKIP in the caller) when empty.
std::string freshDatabase(Backend backend, const TempDir& dir);

// The upload body the client sends for a JSON text: a string literal, '\' and
// '"' escaped, nothing else.
std::string uploadLiteral(const std::string& json);

struct Reply {
    int status = 0;  // 0: no answer at all
    std::string body;
};

class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    Reply get(const std::string& target);
    Reply post(const std::string& target, const std::string& body);

    // The client's requests, the query written exactly as the client writes it.
    Reply registerAccount(const std::string& uid, const std::string& pwd,
                          const std::string& zone = "");
    Reply login(const std::string& uid, const std::string& pwd, const std::string& zone = "");
    Reply level(const std::string& uid, const std::string& pwd, const std::string& zone = "");
    Reply download(const std::string& uid, const std::string& pwd, const std::string& part,
                   const std::string& zone = "");
    Reply upload(const std::string& uid, const std::string& pwd, const std::string& part,
                 const std::string& json, const std::string& level = "35",
                 const std::string& zone = "");
    // The fishing score with `inpa` as the client makes it.
    Reply postFish(const std::string& uid, const std::string& pwd, const std::string& name,
                   const std::string& quality, const std::string& head = "3");
    Reply board();

    static std::string literal(const std::string& json) { return uploadLiteral(json); }
    static std::string inpaText(const std::string& uid, const std::string& name,
                                const std::string& pwd, const std::string& quality,
                                const std::string& time, const std::string& head);
    // A registered account (fails the test otherwise).
    void makeAccount(const std::string& uid, const std::string& pwd);

    // Restarts the server on the same database (a new process would do the same).
    void restartServer();

    std::unique_ptr<TempDir> dir_;
    std::string dbSpec_;
    std::unique_ptr<Store> store_;
    SettableClock clock_{1767225600};  // 2026-01-01 08:00 in the players' zone
    std::unique_ptr<AccessLog> log_;
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::unique_ptr<httplib::Client> client_;

private:
    void startServer();
    void stopServer();
};

}  // namespace xiyou::testing
