// The online client on the real transport against a real xiyou-server on a
// loopback port: two players' data directories, one account.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "net/CurlHttpClient.h"
#include "online/OnlineClient.h"
#include "online/ProtocolLimits.h"
#include "support/TestGame.h"
#include "testing/ServerProcess.h"

namespace xiyou::testing {
namespace {

// A non-empty XIYOU_SERVER_BIN in the environment wins. When it is unset or empty, the path
// compiled in through the macro of the same name is used.
std::string serverBinary() {
    if (const char* env = std::getenv("XIYOU_SERVER_BIN"); env && *env) return env;
    return XIYOU_SERVER_BIN;
}

// One device: a game on its own data directory, on the curl transport.
struct Device {
    // `tg` is declared before `game`, so the reference binds to a game that already exists. The
    // address and the transport are set before a test can send anything, and the slots keep what
    // the client signals so that a test can look back at it.
    explicit Device(const std::string& url) : game(*tg.game) {
        game.ggInfo.gsUrl = url;
        game.http = &http;
        game.saves.setZone("");
        game.saves.duqvshujv_all();
        game.loop.handlerReturned();
        game.online->signalMsg.connect(life.guard(),
                                       [this](const std::string& t, double) { tips.push_back(t); });
        game.online->signalYCDXinXi.connect(life.guard(),
                                            [this](const std::string& t) { xinXi = t; });
        game.online->signalFishRow.connect(life.guard(),
                                           [this](const FishBoardRow& r) { rows.push_back(r); });
    }
    // Members are destroyed in reverse order, so `http` goes before `tg`. The game's pointer to it
    // has to be cleared first.
    ~Device() { game.http = nullptr; }

    bool saw(const std::string& tip) const {
        return std::find(tips.begin(), tips.end(), tip) != tips.end();
    }
    // Frames of the game until `done` holds or ten seconds passed.
    bool until(const std::function<bool()>& done) {
        // The deadline is wall-clock time, but a pass advances the game by 1/60 s and sleeps for
        // just 2 ms. Game time can therefore run well ahead of real time, which matters for
        // whatever the game times by frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            http.poll();
            game.loop.advance(1.0 / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    TestGame tg;
    Game& game;
    CurlHttpClient http;
    Lifetime life;
    std::vector<std::string> tips;
    std::string xinXi;
    std::vector<FishBoardRow> rows;
};

class OnlineServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own server process, directory and database, so no account or score
        // carries over. `work` is declared before `server` and so outlives it.
        server = std::make_unique<ServerProcess>(
            serverBinary(), "sqlite:" + (work.path() / "server.db").string(), work.path().string(),
            std::vector<std::string>{"--hash-cost", "test"});
        // The slash at the end is needed, because paths are appended without one in front, as in
        // url + "api/ycd/ycd".
        url = "http://127.0.0.1:" + std::to_string(server->port()) + "/";
    }
    void TearDown() override { EXPECT_EQ(server->stop(), 0) << server->output(); }

    TempDir work;
    std::unique_ptr<ServerProcess> server;
    std::string url;
};

TEST_F(OnlineServerTest, UploadOnOneDeviceDownloadOnAnotherAndRestart) {
    const OnlineAccount acc{OnlineClient::randomAccountNumber(),
                            OnlineClient::randomAccountNumber()};
    Device a(url);
    ASSERT_TRUE(a.game.online->zc(acc));
    ASSERT_TRUE(a.until([&] { return a.saw("注册成功，请保存账号密码！"); })) << a.tips.size();

    // Progress worth keeping.
    a.game.ggInfo.playerData.dj = 33;
    // Slot 7 gets the item the game starts with in slot 0. Its name is what the restarted game is
    // checked for below.
    a.game.daojvlan.daojvlan[7] = a.game.daojvlan.daojvlan[0];
    a.game.ggInfo.SetRenWuAdd("杀敌数", 12);
    a.game.saves.baocunshujv_info();
    a.game.saves.baocunshujv_daojulan();
    a.game.loop.handlerReturned();
    ASSERT_TRUE(a.game.online->upload(acc));
    // This text ends a chain: the parts are stored, the client logs in again, then asks for the
    // level of the stored copy. Level 33 coming back shows that the upload carried the value set
    // above.
    ASSERT_TRUE(a.until([&] { return a.xinXi == "存档信息：等级33"; }))
        << ::testing::PrintToString(a.tips) << " " << a.xinXi;
    EXPECT_TRUE(a.saw("存档成功"));
    // Registering raises no login tip, so this one comes from the login that follows the upload.
    EXPECT_TRUE(a.saw("登录成功！"));

    std::filesystem::path secondDir;
    {
        Device b(url);
        secondDir = b.tg.dir.path();
        // Device b has neither registered nor logged in. The account passed here is what
        // identifies it.
        ASSERT_TRUE(b.game.online->download(acc));
        ASSERT_TRUE(b.until([&] { return b.saw("读档成功！请重新登录游戏！"); }))
            << ::testing::PrintToString(b.tips) << " parts " << b.game.online->xzdasl;
        EXPECT_EQ(b.game.ggInfo.playerData.uid, acc.uid);
        // The second device restarts on its files.
        GameOptions o;
        o.dataDir = secondDir;
        // This has to match the passphrase the device's files were written with.
        o.settings.savePassphrase = "testkey";
        SettableClock clock;
        Game again(clock, std::move(o));
        again.saves.setZone("");
        again.saves.duqvshujv_all();
        EXPECT_EQ(again.ggInfo.playerData.dj, 33);
        ASSERT_TRUE(again.daojvlan.daojvlan[7]);
        EXPECT_EQ(again.daojvlan.daojvlan[7]->data["daojvname"], "zb-toukui10");
        EXPECT_EQ(again.ggInfo.GetRenWu("杀敌数"), 12);
    }
}

TEST_F(OnlineServerTest, FishScoreReadBackOnTheLeaderboard) {
    const OnlineAccount acc{OnlineClient::randomAccountNumber(),
                            OnlineClient::randomAccountNumber()};
    Device a(url);
    ASSERT_TRUE(a.game.online->zc(acc));
    ASSERT_TRUE(a.until([&] { return a.saw("注册成功，请保存账号密码！"); }));
    // The '&' would split a plain query string. The name must come back from the board unchanged.
    a.game.ggInfo.playerData.uname = "齐天&大圣";
    a.game.ggInfo.playerData.uhead = "2";
    a.game.ggInfo.SetRenWuAdd("每日钓鱼品质", 1015);
    ASSERT_TRUE(a.game.online->dy2(acc));
    ASSERT_TRUE(a.until([&] { return a.saw("钓鱼积分上传成功，期待你的名次！"); }))
        << a.tips.back();
    ASSERT_TRUE(a.game.online->phbRows());
    ASSERT_TRUE(a.until([&] { return !a.rows.empty(); }));
    // Rows count from 1, and this player is alone on a database made for this test.
    EXPECT_EQ(a.rows[0].row, 1);
    EXPECT_EQ(a.rows[0].name, "齐天&大圣");
    EXPECT_EQ(a.rows[0].quality, "1015");
    EXPECT_EQ(a.rows[0].portrait, "2");
}

TEST_F(OnlineServerTest, WrongPasswordAndAnUnreachableServer) {
    const OnlineAccount acc{OnlineClient::randomAccountNumber(), "right1"};
    Device a(url);
    ASSERT_TRUE(a.game.online->zc(acc));
    ASSERT_TRUE(a.until([&] { return a.saw("注册成功，请保存账号密码！"); }));
    ASSERT_TRUE(a.game.online->dl({acc.uid, "wrong1"}));
    ASSERT_TRUE(a.until([&] { return a.saw("登录密码验证失败！"); }));

    // Nobody listens on this port: the request fails and nothing happens;
    // the channel is free again for the next one.
    Device b("http://127.0.0.1:1/");
    // True means that the transport took the request. The failure arrives later, while frames run.
    ASSERT_TRUE(b.game.online->dl(acc));
    b.until([&] { return !b.http.busy(HttpChannel::One); });
    EXPECT_FALSE(b.http.busy(HttpChannel::One));
    // The whole list is compared, so a second tip would fail the test as well.
    EXPECT_EQ(b.tips, std::vector<std::string>{OnlineClient::kUnreachable});
}

// One limit for both sides: a part of exactly the largest size the server
// stores comes back through the client's cap on a reply; one byte more is
// refused at the upload, so it is never stored to fail later.
TEST_F(OnlineServerTest, APartOfTheLargestSizeUploadsAndDownloads) {
    const OnlineAccount acc{OnlineClient::randomAccountNumber(),
                            OnlineClient::randomAccountNumber()};
    Device a(url);
    ASSERT_TRUE(a.game.online->zc(acc));
    ASSERT_TRUE(a.until([&] { return a.saw("注册成功，请保存账号密码！"); }));
    const std::string keys = "?uid=" + acc.uid + "&uname=" + acc.uid + "&upwd=" + acc.upwd;
    // Goes straight to the transport, past OnlineClient, to see the raw reply. If none comes
    // within the wait, an empty HttpReply is returned and the checks on its body fail. EXPECT is
    // used because ASSERT cannot leave a lambda that returns a value.
    auto exchange = [&](HttpRequest req) {
        std::optional<HttpReply> got;
        EXPECT_TRUE(
            a.http.send(HttpChannel::Two, std::move(req), [&](const HttpReply& r) { got = r; }));
        a.until([&] { return got.has_value(); });
        return got.value_or(HttpReply{});
    };
    // The brackets and quotes take four bytes, so 10 bytes would mean six 'x'. Sent as a JSON
    // string literal, the part grows by two outer quotes and two backslashes, yet the limit counts
    // the part itself.
    auto upload = [&](std::size_t bytes) {
        // ["xx...x"]: the JSON text of the part is `bytes` long.
        const std::string part = "[\"" + std::string(bytes - 4, 'x') + "\"]";
        return exchange({true,
                         url + "api/ycd/ycd" + keys + "&dj=1&jt=djl&q=",
                         {"Content-Type: application/json"},
                         OnlineClient::uploadBody(part)});
    };
    // The refused size goes first, while nothing is stored for this account.
    EXPECT_EQ(upload(protocol::kMaxPartBytes + 1).body, "cdsb");
    ASSERT_EQ(upload(protocol::kMaxPartBytes).body, "cdcg");
    const HttpReply down = exchange({false, url + "api/ycd/dd" + keys + "&jt=djl&q=", {}, {}});
    ASSERT_EQ(down.result, HttpReply::Result::Ok);
    // sizeof counts the terminating zero, so the prefix adds 7 - 1 = 6 bytes. The client's cap on
    // a reply must leave room for them on top of the largest part.
    EXPECT_EQ(down.body.size(), protocol::kMaxPartBytes + sizeof("dddjl|") - 1);
    EXPECT_EQ(down.body.substr(0, 6), "dddjl|");
}

}  // namespace
}  // namespace xiyou::testing
