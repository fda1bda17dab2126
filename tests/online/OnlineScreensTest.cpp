/*
 * Drives the cloud save, account and leaderboard popups inside a built city by tapping named
 * controls, with a fake HTTP client in place of the network. A request waits on its channel until
 * the test answers or fails it, and the follow-up request on that channel appears after the
 * answer, so the order of answers matters. Results are read back from labels, button visibility,
 * the record and the shared tips list, which collects messages from both the online client and the
 * cloud popup.
 */
#include <gtest/gtest.h>

#include "online/FakeHttpClient.h"
#include "online/OnlineClient.h"
#include "online/PaiHangBangPopup.h"
#include "online/YunCunDangPopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

using Ch = HttpChannel;

class OnlineScreensTest : public CityTest {
protected:
    // The fake client and the message listener are in place before enter(), so nothing the city
    // does on entry can miss them.
    OnlineScreensTest() {
        game.http = &http;
        game.online->signalMsg.connect(life.guard(),
                                       [this](const std::string& t, double) { tips.push_back(t); });
        enter();
    }
    // Members of this class are destroyed before the base fixture, so the game's pointer to http
    // is cleared here, before it could dangle during the rest of the teardown.
    ~OnlineScreensTest() override { game.http = nullptr; }

    YunCunDangPopup& openCloud() {
        EXPECT_TRUE(finger.tap(*city, "UIShuXingYunCunDang"));
        run(0.1);
        auto& p = city->get<YunCunDangPopup>("YunCunDangPopup");
        // Tests may open the popup several times. A second connection would record each popup
        // message twice and break the tests that compare the whole tips list after reopening.
        if (!connected_) {
            p.signalMsg.connect(life.guard(),
                                [this](const std::string& t, double) { tips.push_back(t); });
            connected_ = true;
        }
        return p;
    }
    // The finger on the named control of `root`, and the popup's answer shown.
    void tap(Node& root, const std::string& name) {
        EXPECT_TRUE(finger.tap(root, name));
        run(0.05);
    }
    // Like tap, but the name is looked up from the city root, so it reaches controls in whichever
    // popup holds them.
    void press(const std::string& name) {
        EXPECT_TRUE(finger.tap(*city, name));
        run(0.05);
    }
    TextField& field(const std::string& name) { return city->get<TextField>(name); }
    bool saw(const std::string& t) const {
        return std::find(tips.begin(), tips.end(), t) != tips.end();
    }
    // Call this before openCloud: the popup decides on opening, from the account in the record,
    // whether to log in or to ask for registration.
    void storeAccount() {
        record().uid = "abc123";
        record().upwd = "pw9";
        game.saves.baocunshujv_info();
        game.loop.handlerReturned();
    }

    FakeHttpClient http;
    std::vector<std::string> tips;
    bool connected_ = false;
};

// Accepts 1000000 to 99999999. The size test comes first, so s[0] is not read on an empty string.
bool isSevenOrEightDigits(const std::string& s) {
    return (s.size() == 7 || s.size() == 8) &&
           s.find_first_not_of("0123456789") == std::string::npos && s[0] != '0';
}

TEST_F(OnlineScreensTest, NoAccountOpensTheAccountPopupWithARandomOne) {
    auto& p = openCloud();
    EXPECT_TRUE(p.isOpen());
    EXPECT_TRUE(p.zhangHao().isOpen());
    EXPECT_TRUE(isSevenOrEightDigits(field("txtZCID").text)) << field("txtZCID").text;
    EXPECT_TRUE(isSevenOrEightDigits(field("txtZCMM").text));
    EXPECT_TRUE(city->get<Button>("btnZCQueDing").visible);
    EXPECT_FALSE(city->get<Button>("btnYCDSC").visible);
    // Drawing the random account is purely local; nothing goes out until the player presses a
    // button.
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(OnlineScreensTest, ThePasswordShowsAsDotsUntilThePlayerLooksAndAgainAfterClosing) {
    auto& p = openCloud();
    TextField& pw = field("txtZCMM");
    EXPECT_TRUE(pw.secret);
    EXPECT_FALSE(field("txtZCID").secret);
    press("btnZCMMXianShi");
    EXPECT_FALSE(pw.secret);
    EXPECT_EQ(city->get<Button>("btnZCMMXianShi").text, "隐藏");
    press("btnZCMMXianShi");
    EXPECT_TRUE(pw.secret);
    press("btnZCMMXianShi");
    // The password is left readable on purpose before closing, so the hidden state seen afterwards
    // must come from the close itself.
    p.zhangHao().close();
    run(0.05);
    EXPECT_TRUE(pw.secret) << "the next open starts hidden";
    EXPECT_EQ(city->get<Button>("btnZCMMXianShi").text, "显示");
}

TEST_F(OnlineScreensTest, RegisterChecksTheFieldsThenStoresTheAccount) {
    openCloud();
    // The password field still holds its drawn digits, so the ID alone causes the refusal. "Abc"
    // shows that capitals are refused as well, not just spaces, Chinese text and symbols.
    for (const char* bad : {"Abc", "a b", "悟空", "x&y=1"}) {
        // Cleared for each value so that the comparison demands exactly one message per press.
        tips.clear();
        field("txtZCID").setText(bad);
        press("btnZCQueDing");
        EXPECT_EQ(tips, std::vector<std::string>{"不能包含除字母数字外的特殊字符！"}) << bad;
    }
    EXPECT_TRUE(http.sent.empty());
    field("txtZCID").setText("wukong1");
    field("txtZCMM").setText("pass22");
    press("btnZCQueDing");
    EXPECT_EQ(city->get<Label>("lblZCZhuangTai").text, "正在注册请稍等返回结果");
    ASSERT_NE(http.waiting(Ch::One), nullptr);
    http.answer(Ch::One, "zccg");
    run(0.05);
    // The answer replaces the waiting text; the cloud popup shows the account at once.
    EXPECT_EQ(city->get<Label>("lblZCZhuangTai").text, "注册成功，请保存账号密码！");
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, "当前账号：wukong1");
    EXPECT_EQ(record().uid, "wukong1");
    EXPECT_EQ(record().upwd, "pass22");
    // Success swaps the buttons without reopening: registering is no longer offered and btnYCDSC,
    // hidden while there was no account, appears.
    EXPECT_FALSE(city->get<Button>("btnZCQueDing").visible);
    EXPECT_TRUE(city->get<Button>("btnYCDSC").visible);
    EXPECT_TRUE(saw("注册成功，请保存账号密码！"));
}

TEST_F(OnlineScreensTest, StoredAccountLogsInAndNoCopyRefusesTheDownload) {
    storeAccount();
    auto& p = openCloud();
    EXPECT_FALSE(p.zhangHao().isOpen());
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, "加载存档中...");
    const HttpRequest* r = http.waiting(Ch::One);
    ASSERT_NE(r, nullptr);
    // The stored ID fills both uid and uname.
    EXPECT_NE(r->url.find("api/zc/dl?uid=abc123&uname=abc123&upwd=pw9"), std::string::npos);
    http.answer(Ch::One, "dlcg");
    ASSERT_NE(http.waiting(Ch::One), nullptr);  // the stored copy's level
    // This reply means no level is known, giving "无" below; a reply such as "da|12" gives "等级12"
    // instead.
    http.answer(Ch::One, "ddk");
    run(0.5);
    EXPECT_TRUE(saw("登录成功！"));
    EXPECT_TRUE(saw("正在读取存档！"));
    EXPECT_TRUE(city->get<Button>("btnYCDXZ").visible);
    EXPECT_EQ(city->get<Label>("lblYCDXinXi").text, "存档信息：无");

    press("btnYCDXZ");
    EXPECT_TRUE(p.queRen().isOpen());
    // Counted after the confirmation has opened, so the equality below shows that confirming
    // itself sent nothing.
    const std::size_t before = http.sent.size();
    press("btnQR");
    EXPECT_TRUE(saw("没有存档可下载！"));
    EXPECT_EQ(http.sent.size(), before);

    // The account popup over a stored account hides the register button
    // (the refused confirmation closed first: it covers the cloud popup).
    press("XiaZaiQueRenPopupClose");
    press("btnZCZH");
    EXPECT_TRUE(p.zhangHao().isOpen());
    EXPECT_FALSE(city->get<Button>("btnZCQueDing").visible);
    EXPECT_EQ(field("txtZCID").text, "abc123");
}

TEST_F(OnlineScreensTest, DownloadConfirmedSendsTheFourParts) {
    storeAccount();
    openCloud();
    http.answer(Ch::One, "dlcg");
    // This answers the level request, which is sent once the login answer has arrived; swapping
    // the two lines would feed the level text to the login.
    http.answer(Ch::One, "da|12");
    run(0.1);
    EXPECT_EQ(city->get<Label>("lblYCDXinXi").text, "存档信息：等级12");
    press("btnYCDXZ");
    press("btnQR");
    // The four parts are requested side by side, one per channel, so all must be waiting at the
    // same time.
    for (Ch ch : {Ch::One, Ch::Two, Ch::Three, Ch::Four}) {
        ASSERT_NE(http.waiting(ch), nullptr);
        EXPECT_NE(http.waiting(ch)->url.find("api/ycd/dd?"), std::string::npos);
    }
    // A second confirmation while it runs sends nothing more.
    const std::size_t before = http.sent.size();
    // None of the four requests has been answered, so the first download is still running here.
    press("btnYCDXZ");
    press("btnQR");
    EXPECT_EQ(http.sent.size(), before);
    EXPECT_TRUE(saw("正在同步，请稍候"));
}

TEST_F(OnlineScreensTest, ADownloadAppliesAllFourAndCanBeUndoneOnce) {
    storeAccount();
    const double level = record().dj;
    OnlineClient& c = *game.online;
    // Builds a server copy that differs from the local record: the level is 50 just long enough
    // for partText(0) to write it out, then the real level returns.
    record().dj = 50;
    const std::string info = c.partText(0);
    record().dj = level;
    auto& p = openCloud();
    EXPECT_FALSE(city->get<Button>("btnYCDHuiFu").visible);
    http.answer(Ch::One, "dlcg");
    http.answer(Ch::One, "da|50");
    press("btnYCDXZ");
    press("btnQR");
    // Three parts arrive first and the record must stay untouched. The level changes once the last
    // part, on channel One, is in, so a broken download cannot leave a half-replaced save.
    http.answer(Ch::Two, "dddjl|" + c.partText(1));
    http.answer(Ch::Three, "ddzbl|" + c.partText(2));
    http.answer(Ch::Four, "ddrw|" + c.partText(3));
    EXPECT_EQ(record().dj, level);
    http.answer(Ch::One, "ddinfo|" + info);
    run(0.1);
    EXPECT_EQ(record().dj, 50);
    EXPECT_TRUE(saw("读档成功！请重新登录游戏！"));
    EXPECT_TRUE(city->get<Button>("btnYCDHuiFu").visible);

    // Undo brings the old level back and keeps the account, then hides its button. Reopening the
    // popup must not offer it again, because the kept copy is used up.
    press("btnYCDHuiFu");
    EXPECT_EQ(record().dj, level);
    EXPECT_EQ(record().uid, "abc123");
    EXPECT_TRUE(saw("已恢复下载前的存档！"));
    EXPECT_FALSE(city->get<Button>("btnYCDHuiFu").visible);
    p.close();
    openCloud();
    EXPECT_FALSE(city->get<Button>("btnYCDHuiFu").visible);
}

TEST_F(OnlineScreensTest, LogOutClearsTheAccountAndTheNextOpenDrawsAFreshOne) {
    storeAccount();
    auto& p = openCloud();
    http.answer(Ch::One, "dlcg");
    http.answer(Ch::One, "da|3");
    press("btnZCZH");
    // Logging out empties both account fields and closes the cloud popup too, so the next
    // openCloud takes the path without an account.
    press("btnZCZhuXiao");
    EXPECT_TRUE(record().uid.empty());
    EXPECT_TRUE(record().upwd.empty());
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(saw("注销成功..."));
    openCloud();
    EXPECT_TRUE(p.zhangHao().isOpen());
    EXPECT_TRUE(isSevenOrEightDigits(field("txtZCID").text));
    EXPECT_TRUE(city->get<Button>("btnZCQueDing").visible);
}

TEST_F(OnlineScreensTest, LeaderboardOpensOnTheFishingTabAndFillsItsRows) {
    press("btnPaiHangBang");
    auto& p = city->get<PaiHangBangPopup>("PaiHangBangPopup");
    EXPECT_TRUE(p.isOpen());
    EXPECT_EQ(p.tab(), 4);
    EXPECT_TRUE(city->get<Node>("PHBList4").visible);
    EXPECT_FALSE(city->get<Node>("PHBList1").visible);
    // Opening the tab sends two independent requests, the rows on Board and another on One, so
    // they can be answered in either order.
    ASSERT_NE(http.waiting(Ch::Board), nullptr);
    EXPECT_NE(http.waiting(Ch::Board)->url.find("api/phb/infody2"), std::string::npos);
    ASSERT_NE(http.waiting(Ch::One), nullptr);
    EXPECT_NE(http.waiting(Ch::One)->url.find("api/phb/da?ut=dy"), std::string::npos);

    auto& row1 = city->get<Node>("PanelGQSL1");
    auto& row2 = city->get<Node>("PanelGQSL2");
    // Remembered before any answer, to prove later that row 2 keeps the picture it was built with.
    const std::string art2 = row2.get<Sprite>("sprTouXiang").art;
    // Rows are split by "|" and fields by "=": name, quality, portrait index. The second row has
    // no name and no index, so it shows the fallback name and leaves its portrait alone.
    http.answer(Ch::Board, "infody2|悟空=1020=4|=1005=");
    EXPECT_EQ(row1.get<Label>("lblName").text, "悟空");
    EXPECT_EQ(row1.get<Label>("lblPinZhi").text, "鱼品质：1020");
    // Head portrait 4 + 1, the art the city's head panel shows for index 4.
    EXPECT_EQ(row1.get<Sprite>("sprTouXiang").art, "head-5");
    EXPECT_EQ(row2.get<Label>("lblName").text, "小虾米");
    EXPECT_EQ(row2.get<Sprite>("sprTouXiang").art, art2);

    // Beyond the ninety portraits, or no number: the row keeps its own.
    http.answer(Ch::One, "");
    press("btnPHBFS4");
    // Index 90 would be portrait 91, past the last one, and "x" is not a number. Row 1 therefore
    // keeps "head-5" from the previous answer rather than going back to its first picture.
    http.answer(Ch::Board, "infody2|a=1=90|b=2=x");
    EXPECT_EQ(row1.get<Sprite>("sprTouXiang").art, "head-5");
    EXPECT_EQ(row2.get<Sprite>("sprTouXiang").art, art2);
    http.answer(Ch::One, "");
    press("btnPHBFS2");
    EXPECT_EQ(p.tab(), 2);
    EXPECT_TRUE(city->get<Node>("PHBList2").visible);
    EXPECT_FALSE(city->get<Node>("PHBList4").visible);
    press("btnPHBClose");
    EXPECT_FALSE(p.isOpen());
}

TEST_F(OnlineScreensTest, LoginShowsTheAccountAtOnceAndItsAnswerReplacesTheWaitingText) {
    auto& p = openCloud();
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, "请先注册或登录账号");
    field("txtZCID").setText("wukong1");
    field("txtZCMM").setText("pass22");
    tap(p.zhangHao(), "btnZCDengLu");
    EXPECT_EQ(city->get<Label>("lblZCZhuangTai").text, "正在登录...");
    // A wrong password leaves the account popup open with both fields filled, so the same button
    // can simply be pressed again.
    http.answer(Ch::One, "dlmmcw");
    EXPECT_EQ(city->get<Label>("lblZCZhuangTai").text, "登录密码验证失败！");
    tap(p.zhangHao(), "btnZCDengLu");
    http.answer(Ch::One, "dlcg");
    EXPECT_FALSE(p.zhangHao().isOpen());
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, "当前账号：wukong1");
    http.answer(Ch::One, "da|42");
    // The level answer goes to its own label and must not overwrite the account line.
    EXPECT_EQ(city->get<Label>("lblYCDXinXi").text, "存档信息：等级42");
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, "当前账号：wukong1");
}

// Empty text passes the character check that refuses symbols, so the request goes out with empty
// values instead of being stopped on the client.
TEST_F(OnlineScreensTest, EmptyFieldsAreSentAsTyped) {
    auto& p = openCloud();
    field("txtZCID").setText("");
    field("txtZCMM").setText("");
    tap(p.zhangHao(), "btnZCQueDing");
    const HttpRequest* r = http.waiting(Ch::One);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->url.find("api/zc/zc?uid=&uname=&upwd=&q="), std::string::npos) << r->url;
}

TEST_F(OnlineScreensTest, AnUnreachableServerEndsTheWaitingWithAMessage) {
    storeAccount();
    openCloud();
    ASSERT_EQ(city->get<Label>("lblYCDTemp").text, "加载存档中...");
    // Here the request was accepted and failed later; refuseAll in the next test covers requests
    // that cannot be sent at all.
    http.fail(Ch::One);
    run(0.05);
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, OnlineClient::kUnreachable);
    EXPECT_TRUE(saw(OnlineClient::kUnreachable));
    EXPECT_FALSE(saw("请求错误..."));
}

// "请求错误..." is the login button's own text; every other request that
// cannot go out says plainly that the server cannot be reached.
TEST_F(OnlineScreensTest, RequestErrorIsTheLoginButtonsTextAlone) {
    storeAccount();
    // Set before opening, because opening with a stored account sends the login at once.
    http.refuseAll = true;
    auto& p = openCloud();
    EXPECT_EQ(city->get<Label>("lblYCDTemp").text, OnlineClient::kUnreachable);
    EXPECT_FALSE(saw("请求错误..."));
    p.close();
    // Without a uid the next opening shows the account popup, which holds the two buttons compared
    // below.
    record().uid.clear();
    game.loop.handlerReturned();
    openCloud();
    ASSERT_TRUE(p.zhangHao().isOpen());
    tips.clear();
    tap(p.zhangHao(), "btnZCQueDing");
    EXPECT_EQ(tips, std::vector<std::string>{OnlineClient::kUnreachable});
    tips.clear();
    tap(p.zhangHao(), "btnZCDengLu");
    EXPECT_EQ(tips, std::vector<std::string>{"请求错误..."});
    EXPECT_EQ(city->get<Label>("lblZCZhuangTai").text, "请求错误...");
}

}  // namespace
}  // namespace xiyou::testing
