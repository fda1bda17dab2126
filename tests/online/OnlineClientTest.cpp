/*
 * Tests the online client over a scripted transport: the requests it builds, the tips its replies
 * raise, time-outs, and the upload and download of a save. A test calls the client, inspects the
 * request waiting on a channel and answers it; the fixture collects the resulting signals as tips,
 * level text and board rows. A sync sends four parts on four channels, and its outcome is told
 * once all four have ended. The download tests make the cloud's copy in a second game and compare
 * the local state before and after, since a sync that fails must change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/Base64.h"
#include "online/FakeHttpClient.h"
#include "online/OnlineClient.h"
#include "save/AtomicFile.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"
#include "save/ValueBounds.h"
#include "support/TestGame.h"

namespace xiyou::testing {
namespace {

using Ch = HttpChannel;
// The fixture sets no address of its own, so this has to equal the one the game starts with.
constexpr const char* kBase = "http://127.0.0.1:8089/";

// A game whose zone was picked, on a scripted transport; every tip is kept.
class OnlineTest : public ::testing::Test {
protected:
    // `game` and `client` are references into `tg`, which is declared first for that reason. The
    // zone is loaded before the signals are connected, so tips raised by loading would not show up
    // in `tips`.
    OnlineTest() : game(*tg.game), client(*game.online) {
        game.http = &http;
        game.saves.setZone("");
        game.saves.duqvshujv_all();
        game.loop.handlerReturned();
        client.signalMsg.connect(life.guard(),
                                 [this](const std::string& t, double) { tips.push_back(t); });
        client.signalYCDXinXi.connect(life.guard(), [this](const std::string& t) { ycdXinXi = t; });
        client.signalFishRow.connect(life.guard(),
                                     [this](const FishBoardRow& r) { rows.push_back(r); });
    }
    // `http` is declared after `tg` and destroyed before it, so the game must let go of it here.
    ~OnlineTest() override { game.http = nullptr; }

    // Gives "" when there was no tip, which lets the tables below write "no tip expected" as an
    // empty string.
    std::string lastTip() const { return tips.empty() ? "" : tips.back(); }
    // Answers as the app's frame does: a handler of its own.
    void answer(Ch ch, const std::string& body) { ASSERT_TRUE(http.answer(ch, body)); }

    TestGame tg;
    Game& game;
    OnlineClient& client;
    FakeHttpClient http;
    Lifetime life;
    std::vector<std::string> tips;
    std::string ycdXinXi;
    std::vector<FishBoardRow> rows;
    const OnlineAccount acc{"1234567", "7654321"};
};

TEST(PercentEncode, KeepsUnreservedAndEncodesTheRest) {
    EXPECT_EQ(percentEncode("abc019-._~"), "abc019-._~");
    EXPECT_EQ(percentEncode("a&b=c d+/?%"), "a%26b%3Dc%20d%2B%2F%3F%25");
    // Encoding works on UTF-8 bytes: this one character is three bytes and becomes three escapes.
    EXPECT_EQ(percentEncode("鱼"), "%E9%B1%BC");
    EXPECT_EQ(queryString({}), "");
    // The '&' inside a value is escaped, so it cannot start a further key. With no pairs at all,
    // even the '?' is left out.
    EXPECT_EQ(queryString({{"a", "1"}, {"b", "x&c=2"}}), "?a=1&b=x%26c%3D2");
}

TEST_F(OnlineTest, EveryRequestFormHasItsChannelAndKeysInOrder) {
    struct Case {
        std::function<bool()> send;
        Ch channel;
        std::string url;
    };
    // The account number goes out twice, as `uid` and as `uname`.
    const std::string acct = "uid=1234567&uname=1234567&upwd=7654321";
    // Fills the `q` key. The two leaderboard requests do not carry it.
    game.gameGlobal.quHao = "1";
    const std::vector<Case> cases = {
        {[&] { return client.zc(acc); }, Ch::One, "api/zc/zc?" + acct + "&q=1"},
        {[&] { return client.dl(acc); }, Ch::One, "api/zc/dl?" + acct + "&q=1"},
        {[&] { return client.da(acc); }, Ch::One, "api/ycd/da?" + acct + "&q=1"},
        {[&] { return client.phbTab(); }, Ch::One, "api/phb/da?ut=dy"},
        {[&] { return client.phbRows(); }, Ch::Board, "api/phb/infody2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.send());
        const HttpRequest* r = http.waiting(c.channel);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->post);
        EXPECT_EQ(r->url, kBase + c.url);
        // Several cases share channel One, and a busy channel refuses the next request.
        http.cancel(c.channel);
    }
}

TEST_F(OnlineTest, FishScoreIsBase64AndANameCannotInjectAKey) {
    game.ggInfo.playerData.uname = "孙&upwd=x";
    game.ggInfo.playerData.uhead = "3";
    game.ggInfo.SetRenWuAdd("每日钓鱼品质", 1017);
    // The text holds a `dt` value that the test does not fix, so the part before it and the last
    // five characters are checked separately.
    const std::string text = client.fishScoreText(acc);
    // The name is sent as it is: the server finds it between the fixed keys.
    EXPECT_EQ(text.rfind("uid=1234567&uname=孙&upwd=x&upwd=7654321&jf=1017&dt=", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "&uh=3");
    ASSERT_TRUE(client.dy2(acc));
    const HttpRequest* r = http.waiting(Ch::Board);
    ASSERT_NE(r, nullptr);
    // The Base64 text reaches the server whole: its '+', '/' and '=' are encoded.
    const std::string expect =
        std::string(kBase) + "api/phb/dy2?inpa=" + percentEncode(base64Encode(text)) + "&q=";
    EXPECT_EQ(r->url, expect);
    // A raw '+' in a query is commonly decoded as a space, which would damage the Base64 text.
    EXPECT_EQ(r->url.find('+'), std::string::npos);
    // The single '&' is the one before `q`. The one in the player's name is hidden inside the
    // Base64 text.
    EXPECT_EQ(std::count(r->url.begin(), r->url.end(), '&'), 1);
}

TEST_F(OnlineTest, GeneralRepliesTipTheirTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"zcsb", "注册失败！"},
        {"dlmmcw", "登录密码验证失败！"},
        {"ddmmcw", "登录密码验证失败！"},
        {"cdmmcw", "登录密码验证失败！"},
        {"cdsb", "存档失败！请再次尝试存档！"},
        {"ddk", "档案信息为空！"},
        {"something else", ""},
        {"ZCCG", ""},
    };
    for (const auto& [body, tip] : cases) {
        tips.clear();
        // Called directly, without a request. An unknown body raises no tip here, and codes are
        // case-sensitive, as "ZCCG" shows. An unknown answer to a real login does raise one; see
        // EveryFailedRequestIsTold.
        client.generalReply(body);
        EXPECT_EQ(lastTip(), tip) << body;
    }
    // Besides its tip, "ddk" also resets the level text, while "da|57" puts the number after the
    // bar into it.
    client.generalReply("ddk");
    EXPECT_EQ(ycdXinXi, "存档信息：无");
    client.generalReply("da|57");
    EXPECT_EQ(ycdXinXi, "存档信息：等级57");
}

TEST_F(OnlineTest, ARateLimitedLoginSaysSoRatherThanAWrongPassword) {
    ASSERT_TRUE(client.dl({"abc123", "pw12345"}));
    // The body alone would mean a wrong password. Status 429 has to be looked at before it.
    ASSERT_TRUE(http.answer(Ch::One, "dlmmcw", HttpReply::Result::Ok, 429));
    EXPECT_EQ(lastTip(), "尝试过于频繁，请稍后再试");
    EXPECT_TRUE(game.ggInfo.playerData.uid.empty()) << "nothing stored";
}

TEST_F(OnlineTest, RegisteredAndLoggedInStoreTheSentAccount) {
    bool registered = false, loggedIn = false;
    std::vector<bool> shown;
    client.signalRegistered.connect(life.guard(), [&] { registered = true; });
    client.signalLoggedIn.connect(life.guard(), [&] { loggedIn = true; });
    client.signalControlsShown.connect(life.guard(), [&](bool s) { shown.push_back(s); });

    ASSERT_TRUE(client.zc(acc));
    // The reply names no account, so the client must remember the one it sent and store that.
    answer(Ch::One, "zccg");
    EXPECT_EQ(lastTip(), "注册成功，请保存账号密码！");
    EXPECT_TRUE(registered);
    EXPECT_EQ(game.ggInfo.playerData.uid, "1234567");
    EXPECT_EQ(game.ggInfo.playerData.upwd, "7654321");
    // Registering asks for the account controls to be shown, and the login further down asks for
    // them to be hidden.
    EXPECT_EQ(shown, std::vector<bool>{true});

    const OnlineAccount other{"abc123", "pw9"};
    ASSERT_TRUE(client.dl(other));
    answer(Ch::One, "dlcg");
    EXPECT_EQ(lastTip(), "登录成功！");
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(game.ggInfo.playerData.uid, "abc123");
    EXPECT_EQ(shown.back(), false);
    // The stored copy's level is asked for at once, the reading tip follows.
    const HttpRequest* r = http.waiting(Ch::One);
    // The login's own channel carries this request. That works because a channel is freed before
    // its reply is handled.
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->url.find("api/ycd/da?uid=abc123&uname=abc123&upwd=pw9"), std::string::npos);
    // The reading tip is delayed, so frames have to run before it replaces the login tip.
    tg.run(0.35);
    EXPECT_EQ(lastTip(), "正在读取存档！");
}

TEST_F(OnlineTest, TakenNameRegistersAFreshRandomAccount) {
    std::optional<OnlineAccount> drawn;
    client.signalAccountDrawn.connect(life.guard(), [&](const OnlineAccount& a) { drawn = a; });
    ASSERT_TRUE(client.zc(acc));
    // "cfzc" reports a name already taken. The client draws a new account and registers it at
    // once, without another call from the test.
    answer(Ch::One, "cfzc");
    ASSERT_TRUE(drawn);
    // Both values lie in 1000000 to 10999999, so they have seven or eight digits.
    for (const std::string& s : {drawn->uid, drawn->upwd}) {
        EXPECT_TRUE(s.size() == 7 || s.size() == 8) << s;
        const long v = std::stol(s);
        EXPECT_GE(v, 1000000);
        EXPECT_LT(v, 11000000);
    }
    // The first request is the refused one and the second carries the drawn account. `q` is empty
    // because no zone number was set here.
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[1].request.url, std::string(kBase) + "api/zc/zc?uid=" + drawn->uid +
                                            "&uname=" + drawn->uid + "&upwd=" + drawn->upwd +
                                            "&q=");
    answer(Ch::One, "zccg");
    EXPECT_EQ(game.ggInfo.playerData.uid, drawn->uid);
}

TEST_F(OnlineTest, BoardRepliesAndFishRows) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dysccg", "钓鱼积分上传成功，期待你的名次！"},
        {"dyscsb", "钓鱼积分上传失败，服务器错误！"},
        {"err", "服务器出现错误！"},
        {"cdcg", ""},
    };
    for (const auto& [body, tip] : cases) {
        tips.clear();
        client.boardReply(body);
        EXPECT_EQ(lastTip(), tip) << body;
    }
    client.boardReply("infody2|悟空=1020=4|=1005=|short|八戒=1001=0");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 1);
    EXPECT_EQ(rows[0].name, "悟空");
    EXPECT_EQ(rows[0].quality, "1020");
    EXPECT_EQ(rows[0].portrait, "4");
    EXPECT_EQ(rows[1].row, 2);
    EXPECT_EQ(rows[1].name, "小虾米");
    EXPECT_EQ(rows[1].portrait, "");  // keeps the row's portrait
    EXPECT_EQ(rows[2].row, 4);        // row 3 had too few fields
    rows.clear();
    // The older-looking form "infody" has two fields and no portrait. Its "x" has too few and is
    // dropped.
    client.boardReply("infody|沙僧=1009|x");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "沙僧");
    EXPECT_EQ(rows[0].portrait, "");
}

TEST_F(OnlineTest, UploadSendsFourLiteralsAndLogsInAgainAfterTheFourth) {
    game.ggInfo.playerData.dj = 42;
    ASSERT_TRUE(client.upload(acc));
    const char* parts[] = {"info", "djl", "zbl", "rw"};
    const SaveFile files[] = {SaveFile::Info, SaveFile::DJL, SaveFile::ZBL, SaveFile::RW};
    // The four name the same upload (`u`, 16 hex digits), each upload its own.
    const std::string first = http.waiting(Ch::One)->url;
    // `u` is the last key, so everything after it is the name.
    const std::string name = first.substr(first.rfind("&u=") + 3);
    ASSERT_EQ(name.size(), 16u) << first;
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(OnlineClient::uploadName(), name);
    // Part p travels on channel p + 1, so the order in `parts` and `files` is also the order of
    // the channels.
    for (int p = 0; p < 4; ++p) {
        const HttpRequest* r = http.waiting(static_cast<Ch>(p + 1));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->post);
        EXPECT_EQ(r->url, std::string(kBase) +
                              "api/ycd/ycd?uid=1234567&uname=1234567&upwd=7654321&dj=42&jt=" +
                              parts[p] + "&q=&u=" + name);
        EXPECT_EQ(r->headers, std::vector<std::string>{"Content-Type: application/json"});
        // The body is a JSON string literal holding the file's JSON text.
        const auto literal = nlohmann::json::parse(r->body);
        // The part is encoded twice. The first parse yields a string, and parsing that string
        // yields the list. Sending the list directly would be a different format.
        ASSERT_TRUE(literal.is_string());
        const std::string text = literal.get<std::string>();
        EXPECT_EQ(text, client.partText(p));
        // The JSON text itself, not the file's literal of it.
        EXPECT_TRUE(nlohmann::json::parse(text).is_array()) << parts[p];
        // Putting the part through SaveText gives exactly what the save file holds, so the upload
        // matches the local save.
        EXPECT_EQ(SaveText::serialise(text), game.saves.serialised(files[p]));
    }
    // A second press while it runs sends nothing.
    EXPECT_FALSE(client.upload(acc));
    // A running upload blocks a download too, since both need all four channels. Neither call may
    // add to the four requests already sent.
    EXPECT_FALSE(client.download(acc));
    EXPECT_EQ(lastTip(), "正在同步，请稍候");
    EXPECT_EQ(http.sent.size(), 4u);

    // Three good replies are not yet a success, so the tip must wait for the last part.
    for (int p = 0; p < 3; ++p) answer(static_cast<Ch>(p + 1), "cdcg");
    EXPECT_NE(lastTip(), "存档成功");
    answer(Ch::Four, "cdcg");
    EXPECT_EQ(lastTip(), "存档成功");
    EXPECT_FALSE(client.syncing());
    // Channel One is free again after its part, and the client uses it to log in. The login's
    // reply in turn triggers the level request that is answered with "da|42".
    const HttpRequest* again = http.waiting(Ch::One);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->url.find("api/zc/dl?"), std::string::npos);
    answer(Ch::One, "dlcg");
    answer(Ch::One, "da|42");
    EXPECT_EQ(ycdXinXi, "存档信息：等级42");
}

TEST_F(OnlineTest, EscapedLiteralForm) {
    // Each quote gains a backslash and each backslash is doubled, so \" turns into \\\" and the
    // whole is put in quotes.
    EXPECT_EQ(OnlineClient::uploadBody(R"({"a":"x\"y\\z"})"), R"("{\"a\":\"x\\\"y\\\\z\"}")");
}

TEST_F(OnlineTest, StalledRequestTimesOutAndFreesTheChannel) {
    ASSERT_TRUE(client.dl(acc));
    EXPECT_FALSE(client.dl(acc));  // the channel still carries the first
    // The limit is counted in game time, so running frames is enough to reach it. One second short
    // nothing has happened; 1.5 s later the limit is passed by half a second.
    tg.run(OnlineClient::kRequestTimeout - 1);
    EXPECT_TRUE(tips.empty());
    tg.run(1.5);
    EXPECT_EQ(lastTip(), "请求超时");
    // The client has to cancel the transport's request itself. Without that the channel would stay
    // busy and the login below would be refused.
    EXPECT_EQ(http.cancelled, 1);
    EXPECT_TRUE(client.dl(acc));
}

// Four parts as another game would have uploaded them.
struct Payload {
    // Filled by position in the braces below, so the order info, djl, zbl, rw must be kept.
    std::string info, djl, zbl, rw;
};

class DownloadTest : public OnlineTest {
protected:
    // Prepares two states: `source`, the cloud's copy from a game that differs in level, money
    // field, task count and bag, and `before`, what this device holds. The parts are plain
    // strings, so the second game can go away at the end of the constructor.
    DownloadTest() {
        TestGame other(99);
        Game& g = *other.game;
        g.saves.setZone("");
        g.saves.duqvshujv_all();
        g.ggInfo.playerData.dj = 77;
        g.ggInfo.playerData.mxy = 4321;
        g.ggInfo.SetRenWuAdd("杀敌数", 25);
        // Slot 5 is empty on this device, so an item there shows that the download arrived.
        g.daojvlan.daojvlan[5] = g.daojvlan.daojvlan[0];
        g.loop.handlerReturned();
        source = {g.saves.serialiseInfo(), g.saves.serialiseDaojvlan(),
                  g.saves.serialiseZhuangbeilan(), g.saves.serialiseRenwu()};
        before = {game.saves.serialiseInfo(), game.saves.serialiseDaojvlan(),
                  game.saves.serialiseZhuangbeilan(), game.saves.serialiseRenwu()};
        game.ggInfo.playerData.uid = acc.uid;
        game.ggInfo.playerData.upwd = acc.upwd;
        game.saves.baocunshujv_info();
        game.loop.handlerReturned();
        // Storing the account has changed the info part since `before` was taken, so that part is
        // taken again. The other three are not touched in between.
        before.info = game.saves.serialiseInfo();
    }
    Payload now() const {
        return {game.saves.serialiseInfo(), game.saves.serialiseDaojvlan(),
                game.saves.serialiseZhuangbeilan(), game.saves.serialiseRenwu()};
    }
    // Compares the texts exactly, so any change to a value or to the order of keys counts as a
    // difference.
    static bool same(const Payload& a, const Payload& b) {
        return a.info == b.info && a.djl == b.djl && a.zbl == b.zbl && a.rw == b.rw;
    }
    Payload source, before;
};

TEST_F(DownloadTest, AllFourPartsChangeTogether) {
    ASSERT_TRUE(client.download(acc));
    EXPECT_NE(http.waiting(Ch::Two)->url.find(
                  "api/ycd/dd?uid=1234567&uname=1234567&upwd=7654321&jt=djl&q="),
              std::string::npos);
    // The replies come out of channel order on purpose: 3, 1, 4, 2. Each part is recognised by its
    // reply and held until the set is complete.
    answer(Ch::Three, "ddzbl|" + source.zbl);
    answer(Ch::One, "ddinfo|" + source.info);
    answer(Ch::Four, "ddrw|" + source.rw);
    EXPECT_TRUE(same(now(), before));  // nothing yet
    // Counts the parts received so far, whatever their order.
    EXPECT_EQ(client.xzdasl, 3);
    answer(Ch::Two, "dddjl|" + source.djl);
    EXPECT_EQ(lastTip(), "读档成功！请重新登录游戏！");
    EXPECT_EQ(game.ggInfo.playerData.dj, 77);
    EXPECT_EQ(game.ggInfo.playerData.mxy, 4321);
    // The copy came from a game that had no account, so the local account must be kept when the
    // info part is replaced.
    EXPECT_EQ(game.ggInfo.playerData.uid, acc.uid);  // still logged in here
    ASSERT_TRUE(game.daojvlan.daojvlan[5]);
    EXPECT_EQ(game.daojvlan.daojvlan[5]->data["daojvname"], "zb-toukui10");
    EXPECT_EQ(game.ggInfo.GetRenWu("杀敌数"), 25);
    EXPECT_FALSE(game.saves.savesPending());  // written in the same handler
    // The replaced files were kept and can be put back once.
    ASSERT_TRUE(client.hasBackupBeforeDownload());
    ASSERT_TRUE(client.restoreBeforeDownload());
    EXPECT_FALSE(game.daojvlan.daojvlan[5]);  // the inventory from before
    // The backup is used up by the first undo.
    EXPECT_FALSE(client.restoreBeforeDownload());
}

TEST_F(DownloadTest, CutAfterTwoPartsChangesNothing) {
    ASSERT_TRUE(client.download(acc));
    answer(Ch::One, "ddinfo|" + source.info);
    answer(Ch::Two, "dddjl|" + source.djl);
    // A failed part does not end the download at once. The outcome is told when channel 4 has
    // ended as well, here by its time-out.
    ASSERT_TRUE(http.fail(Ch::Three));
    tg.run(OnlineClient::kRequestTimeout + 1);  // channel 4 stalls
    EXPECT_EQ(lastTip(), "读档未完成，游戏数据未改动！");
    EXPECT_TRUE(same(now(), before));
    // A backup belongs to a download that replaced something, so none may be left here.
    EXPECT_FALSE(client.hasBackupBeforeDownload());
    EXPECT_FALSE(client.syncing());
    EXPECT_TRUE(client.download(acc));  // a new one may start
}

TEST_F(DownloadTest, APartOfTheWrongShapeChangesNothing) {
    ASSERT_TRUE(client.download(acc));
    answer(Ch::One, "ddinfo|" + source.info);
    // Valid JSON, but an object where a list belongs. One such part rejects all four, although the
    // other three are good.
    answer(Ch::Two, "dddjl|{\"not\":\"a list\"}");
    answer(Ch::Three, "ddzbl|" + source.zbl);
    answer(Ch::Four, "ddrw|" + source.rw);
    EXPECT_TRUE(same(now(), before));
    EXPECT_EQ(lastTip(), "云端存档已损坏，游戏数据未改动！");
}

TEST_F(DownloadTest, TheSuccessIsToldOnlyOnceTheFourFilesAreOnDisk) {
    ASSERT_TRUE(client.download(acc));
    answer(Ch::One, "ddinfo|" + source.info);
    answer(Ch::Two, "dddjl|" + source.djl);
    answer(Ch::Three, "ddzbl|" + source.zbl);
    answer(Ch::Four, "ddrw|" + source.rw);
    ASSERT_EQ(lastTip(), "读档成功！请重新登录游戏！");
    // What a start reads now is the download.
    GameOptions o;
    o.dataDir = tg.dir.path();
    o.settings.savePassphrase = "testkey";
    // A second game on the same directory with the same passphrase stands in for a restart, so
    // what it reads must come from the files.
    Game next(tg.clock, std::move(o));
    next.saves.duqvshujv_all();
    EXPECT_EQ(next.ggInfo.playerData.dj, 77);
    EXPECT_EQ(next.ggInfo.GetRenWu("杀敌数"), 25);
}

TEST_F(DownloadTest, AWriteThatFailsSaysSoAndLeavesTheOldFilesInPlace) {
    const auto path = game.saves.pathOf(SaveFile::Info);
    std::string oldInfo;
    ASSERT_EQ(AtomicFile::readAll(path, oldInfo), AtomicFile::ReadStatus::Ok);
    // The hook is asked before a step of the file store and makes it fail by returning true. It
    // sets errno because the tip names the cause: EROFS leads to the text about missing write
    // permission.
    game.saves.store().fault = [](std::string_view step) {
        if (step != "write") return false;
        errno = EROFS;  // the directory went read-only
        return true;
    };
    ASSERT_TRUE(client.download(acc));
    answer(Ch::One, "ddinfo|" + source.info);
    answer(Ch::Two, "dddjl|" + source.djl);
    answer(Ch::Three, "ddzbl|" + source.zbl);
    answer(Ch::Four, "ddrw|" + source.rw);
    EXPECT_EQ(lastTip(), "读档失败：没有写入权限，本机存档未改动！");
    // The last tip alone would not show a success told too early, so the whole list is searched.
    EXPECT_EQ(std::count(tips.begin(), tips.end(), "读档成功！请重新登录游戏！"), 0);
    EXPECT_TRUE(same(now(), before));
    std::string info;
    ASSERT_EQ(AtomicFile::readAll(path, info), AtomicFile::ReadStatus::Ok);
    // The bytes on disk are compared as well, since `same` looks at the game's own state.
    EXPECT_EQ(info, oldInfo);
    EXPECT_FALSE(client.hasBackupBeforeDownload()) << "no undo of a download that did not happen";
}

TEST_F(DownloadTest, UndoBringsBackTheEarlierStateAbsentFilesIncluded) {
    const auto zbl = game.saves.pathOf(SaveFile::ZBL);
    std::filesystem::remove(zbl);
    // The backup file goes too, so that this device has no equipment data in either place.
    std::filesystem::remove(AtomicFile::bakPath(zbl));
    ASSERT_FALSE(AtomicFile::exists(zbl));
    // The cloud's copy wears a helmet; this device had no equipment file.
    auto bar = nlohmann::ordered_json::parse(source.zbl);
    auto inv = nlohmann::ordered_json::parse(source.djl);
    // Slot 5 of the copy's bag holds the item placed there by the constructor, and here it is worn
    // as well.
    bar[0] = inv[5];
    ASSERT_TRUE(client.download(acc));
    answer(Ch::One, "ddinfo|" + source.info);
    answer(Ch::Two, "dddjl|" + source.djl);
    answer(Ch::Three, "ddzbl|" + bar.dump());
    answer(Ch::Four, "ddrw|" + source.rw);
    ASSERT_EQ(lastTip(), "读档成功！请重新登录游戏！");
    ASSERT_TRUE(game.daojvlan.zhuangbeilan[0]);
    ASSERT_TRUE(AtomicFile::exists(zbl));

    ASSERT_TRUE(client.restoreBeforeDownload());
    // Undo has to delete a file that did not exist before the download. Leaving an empty one would
    // not be the earlier state.
    EXPECT_FALSE(AtomicFile::exists(zbl));
    EXPECT_FALSE(AtomicFile::exists(AtomicFile::bakPath(zbl)));
    for (const auto& slot : game.daojvlan.zhuangbeilan) EXPECT_FALSE(slot);
    EXPECT_EQ(game.saves.serialiseInfo(), before.info);
    EXPECT_EQ(game.saves.serialiseDaojvlan(), before.djl);
    EXPECT_FALSE(client.hasBackupBeforeDownload());
}

TEST_F(DownloadTest, AHostileCopyIsBoundedValueByValue) {
    std::string bag = "[";
    // The first entry has no comma, so the result is a valid JSON list. The reply is oversized but
    // well formed, and the download is expected to succeed.
    for (int i = 0; i < 150000; ++i) bag += i ? ",null" : "null";
    std::string bar = "[";
    for (int i = 0; i < 500000; ++i) bar += i ? ",null" : "null";
    ASSERT_TRUE(client.download(acc));
    answer(Ch::One, R"(ddinfo|[["ShuXing",{"dj":-5,"mxy":1e308,"fbsp":9}],["Pet",[]]])");
    answer(Ch::Two, "dddjl|" + bag + "]");
    answer(Ch::Three, "ddzbl|" + bar + "]");
    answer(Ch::Four, "ddrw|" + source.rw);
    ASSERT_EQ(lastTip(), "读档成功！请重新登录游戏！");
    const PlayerRecord& p = game.ggInfo.playerData;
    // Out-of-range values fall back to the record's defaults, while the valid 9 beside them is
    // kept. One bad number does not reject the part.
    EXPECT_EQ(p.dj, PlayerRecord{}.dj);
    EXPECT_EQ(p.mxy, PlayerRecord{}.mxy);
    EXPECT_EQ(p.fbsp, 9);
    EXPECT_LE(game.daojvlan.daojvlan.size(), bounds::kMaxBagSlots);
    // The bag is capped, but the equipment bar has a fixed number of slots.
    EXPECT_EQ(game.daojvlan.zhuangbeilan.size(), static_cast<std::size_t>(Daojvlan::kBarSize));
    // The 500000 nulls alone are about 2.5 MB of text, so a file below 4096 bytes shows that the
    // list was cut before it was written.
    EXPECT_LT(std::filesystem::file_size(game.saves.pathOf(SaveFile::ZBL)), 4096u);
}

// Every request that ends without its answer ends with a tip and a signal.
TEST_F(OnlineTest, EveryFailedRequestIsTold) {
    std::vector<std::string> failed;
    client.signalRequestFailed.connect(life.guard(),
                                       [&](const std::string& t) { failed.push_back(t); });
    // The 404 row carries a body that would normally mean a successful login, so the status must
    // be judged before the body. The HTML row has a good status but no known answer.
    const struct {
        HttpReply::Result result;
        long status;
        const char* body;
        const char* tip;
    } cases[] = {
        {HttpReply::Result::Failed, 0, "", OnlineClient::kUnreachable},
        {HttpReply::Result::Ok, 500, "", OnlineClient::kServerError},
        {HttpReply::Result::Ok, 404, "dlcg", OnlineClient::kServerError},
        {HttpReply::Result::Ok, 200, "<html>bad gateway</html>", OnlineClient::kServerError},
        {HttpReply::Result::TimedOut, 0, "", "请求超时"},
    };
    for (const auto& c : cases) {
        tips.clear();
        failed.clear();
        ASSERT_TRUE(client.dl(acc));
        ASSERT_TRUE(http.answer(Ch::One, c.body, c.result, c.status));
        // Exactly one tip per failure is allowed, and the failure signal must carry the same text.
        EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.body;
        EXPECT_EQ(failed, std::vector<std::string>{c.tip});
        EXPECT_TRUE(game.ggInfo.playerData.uid.empty()) << "a failed login stores nothing";
    }
    // The leaderboard tab's request has no answer of its own: nothing to tell.
    tips.clear();
    ASSERT_TRUE(client.phbTab());
    answer(Ch::One, "phb|1=2");
    EXPECT_TRUE(tips.empty());
    // An upload whose four parts all fail is told once.
    tips.clear();
    ASSERT_TRUE(client.upload(acc));
    for (Ch ch : {Ch::One, Ch::Two, Ch::Three, Ch::Four}) ASSERT_TRUE(http.fail(ch));
    // Four failed parts make one failed upload, so the tip is not repeated for each part.
    EXPECT_EQ(tips, std::vector<std::string>{OnlineClient::kUnreachable});
    EXPECT_FALSE(client.syncing());
}

TEST_F(OnlineTest, AnUploadGoesOutWhole) {
    ASSERT_TRUE(client.dl(acc));  // channel 1 still waits for the login
    // An upload needs all four channels. With one taken it is refused before anything is sent, so
    // the server does not get three parts out of four.
    EXPECT_FALSE(client.upload(acc));
    EXPECT_EQ(lastTip(), OnlineClient::kChannelsBusy);
    EXPECT_EQ(http.sent.size(), 1u);
    EXPECT_FALSE(client.syncing());
    answer(Ch::One, "dlmmcw");
    EXPECT_TRUE(client.upload(acc));
    // One login and four parts make five.
    EXPECT_EQ(http.sent.size(), 5u);
}

TEST_F(OnlineTest, NoTransportSendsNothing) {
    // Each call must return false without a transport, and a refused sync must not leave the
    // client marked as syncing.
    game.http = nullptr;
    EXPECT_FALSE(client.dl(acc));
    EXPECT_FALSE(client.upload(acc));
    EXPECT_FALSE(client.syncing());
    EXPECT_TRUE(client.download(acc) == false);
}

}  // namespace
}  // namespace xiyou::testing
