// The replies of the server protocol, against the real server on loopback,
// with SQLite and with PostgreSQL.
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "PasswordHasher.h"
#include "server/ServerFixture.h"

namespace xiyou::testing {
namespace {

class GameServerTest : public ServerFixture {};

// The JSON texts of the four parts as a client writes them: Chinese texts,
// quotes and backslashes inside strings, null slots, escapes, blanks.
const std::pair<std::string, std::string> kParts[] = {
    {"info", R"([["ShuXing",{"dj":35,"uname":"齐天\"大圣\"","uid":"abc123","jy":1.5e3}],)"
             R"(["Pet",[{"name":"草精灵","path":"C:\\saves\\a"}]]])"},
    {"djl", "[null,[1,{\"daojvname\":\"dj-bt\",\"num\":3}],null,\n  [2,{\"t\":\"\\u4e2d\\n\"}]]"},
    {"zbl", R"([null,null,[0,{"daojvname":"zb-wuqi40","pz":"zi","gj":120}],null])"},
    {"rw", R"([{"name":"每日钓鱼品质","num":1001,"sd":1,"rq":"20260101"}])"},
};

TEST_P(GameServerTest, RegisterAnswersZccgAndCfzcForATakenName) {
    EXPECT_EQ(registerAccount("1234567", "7654321").body, "zccg");
    EXPECT_EQ(registerAccount("1234567", "other1").body, "cfzc");
    // The first password still holds.
    EXPECT_EQ(login("1234567", "7654321").body, "dlcg");
    EXPECT_EQ(login("1234567", "other1").body, "dlmmcw");
}

TEST_P(GameServerTest, PasswordsAreStoredAsArgon2idHashes) {
    makeAccount("hashme", "secret99");
    const auto acc = store_->findAccount("hashme");
    ASSERT_TRUE(acc);
    EXPECT_EQ(acc->passwordHash.rfind("$argon2id$", 0), 0u) << acc->passwordHash;
    EXPECT_EQ(acc->passwordHash.find("secret99"), std::string::npos);
}

TEST_P(GameServerTest, LoginAnswersDlcgOrDlmmcw) {
    makeAccount("player1", "pass1");
    EXPECT_EQ(login("player1", "pass1").body, "dlcg");
    EXPECT_EQ(login("player1", "pass1").body, "dlcg");  // from the verification cache
    EXPECT_EQ(login("player1", "pass2").body, "dlmmcw");
    EXPECT_EQ(login("player1", "").body, "dlmmcw");
    EXPECT_EQ(login("nobody1", "pass1").body, "dlmmcw");
    EXPECT_EQ(get("/api/zc/dl").body, "dlmmcw");
}

TEST_P(GameServerTest, AllFourPartsRoundTripByteForByte) {
    makeAccount("round1", "trip1");
    for (const auto& [part, json] : kParts) {
        EXPECT_EQ(upload("round1", "trip1", part, json).body, "cdcg") << part;
    }
    for (const auto& [part, json] : kParts) {
        EXPECT_EQ(download("round1", "trip1", part).body, "dd" + part + "|" + json) << part;
    }
}

TEST_P(GameServerTest, LevelIsDdkUntilAnInfoUploadThenItsDj) {
    makeAccount("lvl1", "pw1");
    EXPECT_EQ(level("lvl1", "pw1").body, "ddk");
    ASSERT_EQ(upload("lvl1", "pw1", "djl", "[]", "20").body, "cdcg");
    EXPECT_EQ(level("lvl1", "pw1").body, "ddk");  // only the info upload carries the level
    ASSERT_EQ(upload("lvl1", "pw1", "info", kParts[0].second, "35").body, "cdcg");
    EXPECT_EQ(level("lvl1", "pw1").body, "da|35");
    // A level written as a real number reads as the whole level.
    ASSERT_EQ(upload("lvl1", "pw1", "info", kParts[0].second, "36.0").body, "cdcg");
    EXPECT_EQ(level("lvl1", "pw1").body, "da|36");
    EXPECT_EQ(level("lvl1", "pw1", "1").body, "ddk");  // the other zone has nothing
    EXPECT_EQ(level("lvl1", "wrong").body, "ddmmcw");
}

TEST_P(GameServerTest, WrongPasswordOnDownloadAndUploadStoresNothing) {
    makeAccount("guard1", "right1");
    EXPECT_EQ(upload("guard1", "wrong1", "info", "[1]").body, "cdmmcw");
    EXPECT_EQ(upload("nosuch1", "right1", "info", "[1]").body, "cdmmcw");
    EXPECT_EQ(download("guard1", "right1", "info").body, "ddk");
    ASSERT_EQ(upload("guard1", "right1", "info", "[2]").body, "cdcg");
    EXPECT_EQ(download("guard1", "wrong1", "info").body, "ddmmcw");
    EXPECT_EQ(download("guard1", "right1", "info").body, "ddinfo|[2]");
}

// An upload after a verification that is still remembered checks nothing
// again but the stored hash: a password changed in the database since (an
// operator's reset, another instance) no longer uploads, and the new one does.
TEST_P(GameServerTest, ARememberedPasswordUploadsOnlyWhileItIsTheStoredOne) {
    makeAccount("fresh1", "old1");
    ASSERT_EQ(upload("fresh1", "old1", "info", "[1]").body, "cdcg");  // verified, remembered
    ASSERT_EQ(upload("fresh1", "old1", "info", "[2]").body, "cdcg");  // from memory
    const auto acc = store_->findAccount("fresh1");
    ASSERT_TRUE(acc);
    store_->replacePasswordHash(acc->id, acc->passwordHash,
                                *PasswordHasher(HashCost::Test, 1).hash("new1"));
    EXPECT_EQ(upload("fresh1", "old1", "info", "[3]").body, "cdmmcw");
    EXPECT_EQ(download("fresh1", "new1", "info").body, "ddinfo|[2]");
    EXPECT_EQ(upload("fresh1", "new1", "info", "[4]").body, "cdcg");
    EXPECT_EQ(upload("fresh1", "new1", "info", "[5]").body, "cdcg");
    EXPECT_EQ(download("fresh1", "new1", "info").body, "ddinfo|[5]");
    // A body that is no string literal: the password is answered first, as ever.
    const std::string target = "/api/ycd/ycd?uid=fresh1&uname=fresh1&dj=35&jt=info&q=&upwd=";
    EXPECT_EQ(post(target + "old1", "[6]").body, "cdmmcw");
    EXPECT_EQ(post(target + "new1", "[6]").body, "cdsb");
    EXPECT_EQ(post(target + "new1&u=%26bad", literal("[6]")).body, "cdsb");
    EXPECT_EQ(download("fresh1", "new1", "info").body, "ddinfo|[5]");
}

TEST_P(GameServerTest, ZonesAndAccountsAreKeptApart) {
    makeAccount("zonea", "pw");
    makeAccount("zoneb", "pw");
    ASSERT_EQ(upload("zonea", "pw", "rw", "[\"first\"]", "1", "").body, "cdcg");
    ASSERT_EQ(upload("zonea", "pw", "rw", "[\"second\"]", "1", "1").body, "cdcg");
    EXPECT_EQ(download("zonea", "pw", "rw", "").body, "ddrw|[\"first\"]");
    EXPECT_EQ(download("zonea", "pw", "rw", "1").body, "ddrw|[\"second\"]");
    EXPECT_EQ(download("zoneb", "pw", "rw", "").body, "ddk");
}

TEST_P(GameServerTest, AnUploadReplacesTheCurrentCopyAndKeepsFiveEarlierVersions) {
    makeAccount("hist1", "pw");
    for (int round = 1; round <= 8; ++round) {
        for (const auto& [part, json] : kParts) {
            ASSERT_EQ(upload("hist1", "pw", part, "[" + std::to_string(round) + "]",
                             std::to_string(round))
                          .body,
                      "cdcg");
        }
        clock_.advance(120);  // the next save is a new version
    }
    EXPECT_EQ(download("hist1", "pw", "zbl").body, "ddzbl|[8]");
    const auto acc = store_->findAccount("hist1");
    const auto versions = store_->history(acc->id, std::string());
    ASSERT_EQ(versions.size(), 6u);
    EXPECT_EQ(versions.front().version, 3);
    EXPECT_EQ(versions.back().version, 8);
    EXPECT_EQ(versions.back().level, "8");
    EXPECT_EQ(versions.back().parts, (std::vector<std::string>{"info", "djl", "zbl", "rw"}));
    EXPECT_EQ(versions.back().bytes, 12);
}

TEST_P(GameServerTest, StoredCopiesOutliveARestart) {
    makeAccount("keep1", "pw");
    ASSERT_EQ(upload("keep1", "pw", "info", kParts[0].second, "35").body, "cdcg");
    restartServer();
    EXPECT_EQ(login("keep1", "pw").body, "dlcg");
    EXPECT_EQ(level("keep1", "pw").body, "da|35");
    EXPECT_EQ(download("keep1", "pw", "info").body, "ddinfo|" + kParts[0].second);
}

TEST_P(GameServerTest, LeaderboardTabGetsAReplyThatMatchesNoCode) {
    const Reply r = get("/api/phb/da?ut=dy");
    EXPECT_EQ(r.status, 200);
    for (const char* code : {"cfzc", "zccg", "zcsb", "dlcg", "dlmmcw", "ddmmcw", "ddk", "da|",
                             "ddinfo|", "dddjl|", "ddzbl|", "ddrw|", "cdmmcw", "cdcg", "cdsb"}) {
        EXPECT_NE(r.body.rfind(code, 0), 0u) << code;
    }
}

TEST_P(GameServerTest, TheAccessLogHoldsNoQueryAndNoPassword) {
    makeAccount("logged1", "topsecret1");
    login("logged1", "topsecret1");
    upload("logged1", "topsecret1", "info", "[\"body text\"]");
    postFish("logged1", "topsecret1", "名字", "700");
    std::ifstream f((*dir_ / "access.log").string());
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GET /api/zc/dl 200"), std::string::npos) << text;
    EXPECT_NE(text.find("POST /api/ycd/ycd 200"), std::string::npos) << text;
    for (const char* secret : {"topsecret1", "?", "upwd", "inpa", "body text"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    }
}

TEST_P(GameServerTest, RepeatedWrongPasswordsAreLimitedButAVerifiedPlayerGoesOn) {
    makeAccount("victim1", "goodpw1");
    ASSERT_EQ(login("victim1", "goodpw1").body, "dlcg");  // verified: in the cache
    makeAccount("victim2", "goodpw2");                    // never verified
    makeAccount("bystander", "goodpw3");
    Reply last;
    for (const char* account : {"victim1", "victim2"}) {
        for (int i = 0; i < 12; ++i) last = login(account, "guess" + std::to_string(i));
        EXPECT_EQ(last.status, 429) << account;
        EXPECT_EQ(last.body, "dlmmcw") << account;
    }
    // The player whose password was verified a moment ago is not locked out...
    EXPECT_EQ(login("victim1", "goodpw1").body, "dlcg");
    // ...a right guess is not even checked while the account is limited...
    EXPECT_EQ(login("victim2", "goodpw2").status, 429);
    // ...and other accounts from the same address go on.
    EXPECT_EQ(login("bystander", "goodpw3").body, "dlcg");
}

// Many clients at once, each on its own connection, all released together.
template <typename Fn>
std::vector<Reply> inParallel(int port, int n, Fn request) {
    std::vector<Reply> replies(static_cast<std::size_t>(n));
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    for (int i = 0; i < n; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            c.set_url_encode(false);
            c.set_read_timeout(30, 0);
            c.set_connection_timeout(10, 0);
            ++ready;
            while (!go) std::this_thread::yield();
            if (auto r = c.Get(request(i).c_str()))
                replies[static_cast<std::size_t>(i)] = {r->status, r->body};
        });
    }
    while (ready < n) std::this_thread::yield();
    go = true;
    for (auto& t : threads) t.join();
    return replies;
}

TEST_P(GameServerTest, SimultaneousWrongLoginsGetNoMoreChecksThanTheAllowance) {
    makeAccount("raced1", "goodpw1");
    const auto replies = inParallel(
        port_, 200, [](int i) { return "/api/zc/dl?uid=raced1&upwd=wrong" + std::to_string(i); });
    // A connection past the address's share of workers is cut unanswered
    // (status 0); every other is checked or refused.
    int checked = 0, limited = 0, cut = 0;
    for (const Reply& r : replies) {
        if (r.status == 0) {
            ++cut;
            continue;
        }
        EXPECT_EQ(r.body, "dlmmcw");
        checked += r.status == 200;
        limited += r.status == 429;
    }
    EXPECT_LE(checked, 10);  // the allowance of one account from one address
    EXPECT_EQ(checked + limited + cut, 200);
    EXPECT_GT(limited, 0);
}

TEST_P(GameServerTest, SimultaneousRegistrationsFromOneAddressMakeNoMoreThanTheLimit) {
    const auto replies = inParallel(
        port_, 100, [](int i) { return "/api/zc/zc?uid=crowd" + std::to_string(i) + "&upwd=pw"; });
    // Made, refused, or cut unanswered past the address's share of workers
    // (status 0; such a request may still have been served).
    int made = 0, limited = 0;
    for (const Reply& r : replies) {
        made += r.body == "zccg";
        limited += r.status == 429;
        if (r.body != "zccg" && r.status != 0) EXPECT_EQ(r.status, 429) << r.body;
    }
    EXPECT_LE(made, 30);
    EXPECT_GT(limited, 0);
    int stored = 0;
    for (int i = 0; i < 100; ++i)
        stored += store_->findAccount("crowd" + std::to_string(i)).has_value();
    EXPECT_GE(stored, made);
    EXPECT_LE(stored, 30) << "more accounts than the limit of one address";
}

// Uploads of many players at once share transactions and syncs: each one is
// answered for itself, an acknowledged one is stored, a refused one stores nothing.
TEST_P(GameServerTest, SimultaneousUploadsAreEachStoredOrRefusedOnTheirOwn) {
    constexpr int kPlayers = 6;
    for (int p = 0; p < kPlayers; ++p) makeAccount("crowdup" + std::to_string(p), "pw");
    struct Call {
        int player;
        std::string part, text, body, expected;
    };
    std::vector<Call> calls;
    for (int p = 0; p < kPlayers; ++p) {
        for (const auto& [part, json] : kParts) {
            // Every third player's task list comes as bare JSON, no string literal: refused.
            const std::string text = "[" + json + "," + std::to_string(p) + "]";
            const bool refused = part == "rw" && p % 3 == 0;
            calls.push_back(
                {p, part, text, refused ? text : literal(text), refused ? "cdsb" : "cdcg"});
        }
    }
    std::vector<Reply> replies(calls.size());
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port_);
            c.set_url_encode(false);
            c.set_read_timeout(30, 0);
            const Call& call = calls[i];
            const std::string target = "/api/ycd/ycd?uid=crowdup" + std::to_string(call.player) +
                                       "&upwd=pw&dj=" + std::to_string(40 + call.player) +
                                       "&jt=" + call.part + "&q=";
            ++ready;
            while (!go) std::this_thread::yield();
            if (auto r = c.Post(target.c_str(), call.body, "application/json"))
                replies[i] = {r->status, r->body};
        });
    }
    while (ready < static_cast<int>(calls.size())) std::this_thread::yield();
    go = true;
    for (auto& t : threads) t.join();

    restartServer();  // what was answered is in the database, not only in memory
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& call = calls[i];
        const std::string uid = "crowdup" + std::to_string(call.player);
        EXPECT_EQ(replies[i].body, call.expected) << uid << " " << call.part;
        EXPECT_EQ(download(uid, "pw", call.part).body,
                  call.expected == "cdcg" ? "dd" + call.part + "|" + call.text : "ddk")
            << uid << " " << call.part;
    }
    // The parts each player sent at once make one version.
    for (int p = 0; p < kPlayers; ++p) {
        const auto acc = store_->findAccount("crowdup" + std::to_string(p));
        ASSERT_TRUE(acc);
        const auto versions = store_->history(acc->id, std::string());
        ASSERT_EQ(versions.size(), 1u) << p;
        EXPECT_EQ(versions[0].parts.size(), p % 3 == 0 ? 3u : 4u) << p;
        EXPECT_EQ(versions[0].level, std::to_string(40 + p));
    }
}

// A write that fails among simultaneous ones costs only itself.
TEST_P(GameServerTest, AFailingWriteAmongSimultaneousOnesUndoesNoOther) {
    makeAccount("mixed1", "pw");
    const auto acc = store_->findAccount("mixed1");
    ASSERT_TRUE(acc);
    constexpr int kWrites = 24;
    std::vector<std::thread> threads;
    std::atomic<int> stored{0}, refused{0};
    for (int i = 0; i < kWrites; ++i) {
        threads.emplace_back([&, i] {
            try {
                if (i % 4 == 3) {
                    store_->restore(acc->id, "", 999, clock_.unixSeconds());  // no such version
                } else {
                    PartUpload up;
                    up.accountId = acc->id;
                    up.zone = std::to_string(i);  // a zone of its own each
                    up.part = "djl";
                    up.body = "[" + std::to_string(i) + "]";
                    up.level = "7";
                    up.now = clock_.unixSeconds();
                    store_->storePart(up);
                }
                ++stored;
            } catch (const StoreError&) {
                ++refused;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(stored, kWrites - kWrites / 4);
    EXPECT_EQ(refused, kWrites / 4);
    for (int i = 0; i < kWrites; ++i) {
        const auto part = store_->currentPart(acc->id, std::to_string(i), "djl");
        if (i % 4 == 3) {
            EXPECT_FALSE(part) << i;
        } else {
            ASSERT_TRUE(part) << i;
            EXPECT_EQ(part->body, "[" + std::to_string(i) + "]");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GameServerTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace xiyou::testing
