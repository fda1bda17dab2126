// The real xiyou-server binary: it survives SIGKILL without losing an
// acknowledged upload, and its support commands work on its database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "ServerFixture.h"
#include "testing/ChildProcess.h"
#include "testing/ServerProcess.h"
#include "testing/TempDir.h"

namespace xiyou::testing {
namespace {

std::string serverBinary() {
    // The environment variable wins over the path compiled in, and an empty one counts as not set.
    if (const char* env = std::getenv("XIYOU_SERVER_BIN"); env && *env) return env;
    return XIYOU_SERVER_BIN;
}

// The body the client sends for a JSON text (the fixture's literal).
std::string literal(const std::string& json) { return uploadLiteral(json); }

const std::string kAcc = "uid=crash1&uname=crash1&upwd=pw1";

// Uploads to one process, kills it, then starts a second on the same database file and reads back
// the last acknowledged text of each part.
TEST(ServerProcessTest, EveryAcknowledgedUploadSurvivesSigkill) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir / "server.db").string();
    // Later rounds overwrite earlier ones, so at the end info maps to ["info",4,"西游"], the text of
    // the last round.
    std::map<std::string, std::string> acked;
    {
        ServerProcess server(serverBinary(), db, dir.path().string(), {"--hash-cost", "test"});
        httplib::Client c("127.0.0.1", server.port());
        c.set_url_encode(false);
        ASSERT_EQ(c.Get(("/api/zc/zc?" + kAcc + "&q=").c_str())->body, "zccg");
        for (int round = 0; round < 5; ++round) {
            for (const char* part : {"info", "djl", "zbl", "rw"}) {
                // The Chinese text also checks that non-ASCII bytes come back unchanged.
                const std::string json =
                    "[\"" + std::string(part) + "\"," + std::to_string(round) + ",\"西游\"]";
                auto r = c.Post(("/api/ycd/ycd?" + kAcc + "&dj=" + std::to_string(round) +
                                 "&jt=" + part + "&q=")
                                    .c_str(),
                                literal(json), "application/json");
                ASSERT_TRUE(r);
                // A text is recorded only after this answer, so the map never holds an upload the
                // server had not confirmed.
                ASSERT_EQ(r->body, "cdcg");
                acked[part] = json;
            }
        }
        server.kill();  // no shutdown of any kind
    }
    ServerProcess again(serverBinary(), db, dir.path().string(), {"--hash-cost", "test"});
    httplib::Client c("127.0.0.1", again.port());
    c.set_url_encode(false);
    for (const auto& [part, json] : acked) {
        auto r = c.Get(("/api/ycd/dd?" + kAcc + "&jt=" + part + "&q=").c_str());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, "dd" + part + "|" + json);
    }
    // The rounds run from 0 to 4 and each sends its number as the level, so the last one stored is
    // 4.
    EXPECT_EQ(c.Get(("/api/ycd/da?" + kAcc + "&q=").c_str())->body, "da|4");
    // Unlike the kill above, this is an orderly stop and must end with exit code 0.
    EXPECT_EQ(again.stop(), 0) << again.output();
}

TEST(ServerProcessTest, SupportCommandsRunOnTheServersDatabase) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir / "server.db").string();
    {
        ServerProcess server(serverBinary(), db, dir.path().string(), {"--hash-cost", "test"});
        httplib::Client c("127.0.0.1", server.port());
        c.set_url_encode(false);
        ASSERT_EQ(c.Get(("/api/zc/zc?" + kAcc + "&q=").c_str())->body, "zccg");
        // The body is the string literal for the JSON text [42], already escaped by hand. It goes
        // to zone 1, which the restore below must name.
        ASSERT_EQ(c.Post(("/api/ycd/ycd?" + kAcc + "&dj=42&jt=info&q=1").c_str(), "\"[42]\"",
                         "application/json")
                      ->body,
                  "cdcg");
        // The server has ended before the commands run, so they work from what is in the database
        // file alone.
        EXPECT_EQ(server.stop(), 0);
    }
    const std::string out = (dir / "cli.out").string();
    // No zone is named here. Both commands get the same output file, which is read once, after the
    // second.
    EXPECT_EQ(ChildProcess::run({serverBinary(), "history", "crash1", "--db", db}, out), 0);
    EXPECT_EQ(ChildProcess::run({serverBinary(), "restore", "crash1", "--zone", "1", "--version",
                                 "1", "--db", db},
                                out),
              0);
    std::ifstream f(out);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("zone \"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("   42  info"), std::string::npos) << text;
    // A restore does not turn the numbering back: version 1 was the only one, so its copy becomes
    // version 2.
    EXPECT_NE(text.find("version 1 is current again as version 2 (info)"), std::string::npos)
        << text;
    // Mistakes on the command line are refused with the usage.
    EXPECT_EQ(ChildProcess::run({serverBinary(), "restore", "crash1", "--db", db}), 2);
    EXPECT_EQ(ChildProcess::run({serverBinary(), "--listen", "nowhere"}), 2);
    EXPECT_EQ(ChildProcess::run({serverBinary(), "--hash-cost", "cheap"}), 2);
    // The command line is well formed but the account does not exist, so the exit code is 1, apart
    // from the 2 for wrong usage.
    EXPECT_EQ(ChildProcess::run({serverBinary(), "history", "nobody", "--db", db}), 1);
}

TEST(ServerProcessTest, ADatabaseThatCannotBeOpenedStopsTheStart) {
    TempDir dir;
    // SQLite can create a missing file but not the directories above it, so the open fails. Port 0
    // keeps a port already in use from being the cause.
    EXPECT_EQ(ChildProcess::run({serverBinary(), "--listen", "127.0.0.1:0", "--db",
                                 "sqlite:" + (dir / "no" / "such" / "dir.db").string()}),
              1);
    // An unknown kind of database counts as a failed start, exit code 1, and not as wrong usage.
    EXPECT_EQ(ChildProcess::run({serverBinary(), "--listen", "127.0.0.1:0", "--db", "mysql://x"}),
              1);
}

}  // namespace
}  // namespace xiyou::testing
