// When the database fails, every request still gets an answer the client
// understands as a failure, never a success.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "GameServer.h"
#include "SqliteStore.h"
#include "engine/Base64.h"
#include "testing/TempDir.h"

namespace xiyou {
namespace {

// A store whose reads work (the account is there) and whose writes all fail,
// like a full disk.
class FullDiskStore final : public Store {
public:
    // Keeps a reference only, so the real store must outlive this one.
    explicit FullDiskStore(Store& real) : real_(real) {}
    // The one call passed on to the real store. Without it the password check could not succeed,
    // and requests would end before they reach the failing calls.
    std::optional<AccountRecord> findAccount(std::string_view name) override {
        return real_.findAccount(name);
    }
    bool createAccount(std::string_view, std::string_view, std::int64_t) override { fail(); }
    void replacePasswordHash(std::int64_t, std::string_view, std::string_view) override { fail(); }
    std::int64_t storePart(const PartUpload&) override { fail(); }
    // Reads of saved parts, history and the board throw as well, so downloads can be tested for
    // failure too.
    std::optional<StoredPart> currentPart(std::int64_t, std::string_view,
                                          std::string_view) override {
        fail();
    }
    std::vector<VersionSummary> history(std::int64_t, const std::optional<std::string>&) override {
        fail();
    }
    RestoreResult restore(std::int64_t, std::string_view, std::int64_t, std::int64_t) override {
        fail();
    }
    void postFishScore(const FishScore&) override { fail(); }
    std::vector<BoardRow> fishBoard(std::int64_t, int) override { fail(); }

private:
    // Being noreturn, it lets overrides with a return type consist of this call alone.
    [[noreturn]] static void fail() { throw StoreError("disk full"); }
    Store& real_;
};

TEST(GameServerFailureTest, ADatabaseFailureIsReportedAsAFailure) {
    testing::TempDir dir;
    SqliteStore real((dir / "s.db").string());
    SettableClock clock;
    AccessLog log((dir / "access.log").string());
    {
        // The account is made through the real store, since createAccount() of the failing one
        // throws.
        AccountService setup(real, clock, HashCost::Test, 1);
        ASSERT_EQ(setup.registerAccount("full1", "pw", "x"), RegisterOutcome::Created);
    }
    FullDiskStore store(real);
    GameServerConfig config;
    config.hashCost = HashCost::Test;
    GameServer server(store, clock, config, log);
    // The port is known before the thread runs the server, so the client can be built right away.
    const int port = server.bind("127.0.0.1", 0);
    std::thread t([&] { server.run(); });
    httplib::Client c("127.0.0.1", port);
    c.set_url_encode(false);
    const std::string acc = "uid=full1&uname=full1&upwd=pw";
    EXPECT_EQ(c.Get("/api/zc/zc?uid=new1&uname=new1&upwd=pw&q=")->body, "zcsb");
    EXPECT_EQ(c.Get(("/api/zc/dl?" + acc + "&q=").c_str())->body, "dlcg");  // reads still work
    // The body is a JSON string literal on purpose: a bare [1] is answered "cdsb" as well, and the
    // test would then pass without touching the store.
    EXPECT_EQ(
        c.Post(("/api/ycd/ycd?" + acc + "&dj=1&jt=info&q=").c_str(), "\"[1]\"", "application/json")
            ->body,
        "cdsb");
    // Here the status carries the failure. A "ddk" reply would tell the player that no copy
    // exists, though the store merely could not be read.
    const auto download = c.Get(("/api/ycd/dd?" + acc + "&jt=info&q=").c_str());
    EXPECT_EQ(download->status, 503);
    EXPECT_EQ(c.Get(("/api/ycd/da?" + acc + "&q=").c_str())->status, 503);
    // The score call carries its account, password and score inside one Base64 parameter instead
    // of plain query fields.
    const std::string inpa =
        base64Encode("uid=full1&uname=x&upwd=pw&jf=100&dt=20260101000000&uh=1");
    EXPECT_EQ(c.Get(("/api/phb/dy2?inpa=" + inpa + "&q=").c_str())->body, "dyscsb");
    EXPECT_EQ(c.Get("/api/phb/infody2")->body, "err");
    // stop() has to precede join(), which waits for run() to return. The log is read after both.
    server.stop();
    t.join();
    // The requests were logged by their paths and statuses only.
    std::ifstream f((dir / "access.log").string());
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GET /api/ycd/dd 503"), std::string::npos) << text;
    // The account name was sent only in query strings, so finding it here would mean that a query
    // had been logged.
    EXPECT_EQ(text.find("full1"), std::string::npos) << text;
}

}  // namespace
}  // namespace xiyou
