// Gift codes (each code once, compared exactly) and the equipment handbook.
#include <regex>
#include <set>

#include "activities/LiPinMaPopup.h"
#include "activities/TuJianPopup.h"
#include "rules/LiPinMa.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Redeems gift codes through the city's popup, and checks the code table and the equipment
// handbook. The fixture opens the popup and collects each tip it signals; redeem() replaces the
// field's text and taps the confirm button, so a test clears tips before the next attempt. Rewards
// are read as gains in the player record or the inventory. The handbook test runs on the plain
// CityTest fixture, since it needs no code popup.
class LiPinMaTest : public CityTest {
protected:
    void SetUp() override {
        enter();
        EXPECT_TRUE(finger.tap(*city, "btnLiPinMa"));
        popup = &city->get<LiPinMaPopup>("LiPinMaPopup");
        popup->signalMsg.connect(life.guard(),
                                 [this](const std::string& t, double) { tips.push_back(t); });
    }
    void redeem(const std::string& code) {
        popup->txtLiPinMa().setText(code);
        EXPECT_TRUE(finger.tap(*city, "btnLiPinMaQueDing"));
    }
    LiPinMaPopup* popup = nullptr;
    std::vector<std::string> tips;
};

TEST(LiPinMaRules, SixteenDistinctCodesInTheirForms) {
    const auto& rows = liPinMaRows();
    ASSERT_EQ(rows.size(), 16u);
    std::set<std::string_view> seen;
    // insert() reports false in second for a value already in the set, so a repeated code fails
    // here under its own name.
    for (const LiPinMaRow& r : rows) EXPECT_TRUE(seen.insert(r.code).second) << r.code;
    const std::vector<std::string> forms = {
        "[a-z]{8}",         "[a-z]{3}[0-9]{3}", "[a-z]{4}",         "[a-z]{4}",
        "[a-z]{4}[0-9]{5}", "[a-z]{11}",        "[a-z]{4}[0-9]{2}", "[a-z]{3}[0-9]{3}",
    };
    // The first eight rows each have a form of their own; indexes 8 to 15 fall through to the
    // shared one, seven letters and three digits.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string form = i < forms.size() ? forms[i] : "[a-z]{7}[0-9]{3}";
        EXPECT_TRUE(std::regex_match(std::string(rows[i].code), std::regex(form))) << rows[i].code;
    }
    // The eight last share one word.
    for (std::size_t i = 9; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].code.substr(0, 7), rows[8].code.substr(0, 7));
}

TEST_F(LiPinMaTest, EachCodeGrantsItsRewardOnce) {
    struct Want {
        const char* code;
        double jade, fbsp;
        const char* item;
        double items;
        const char* tip;
    };
    const Want table[] = {
        {"tangseng", 9999, 0, "", 0, "兑换成功，获得仙玉9999"},
        {"fbsp", 0, 5000, "", 0, "兑换成功，获得法宝碎片*5000"},
        {"fbsp20000", 0, 20000, "", 0, "兑换成功，获得法宝碎片*20000"},
        {"feishengdan", 0, 0, "dj-jzxd", 20, "兑换成功，飞升丹20"},
        {"lsx001", 0, 0, "dj-lsxll", 1, "兑换成功，灵兽仙柳露*1"},
        {"xiyouji505", 9999, 0, "", 0, "兑换成功，获得仙玉9999"},
    };
    for (const Want& w : table) {
        SCOPED_TRACE(w.code);
        const double jade = record().mxy, fbsp = record().fbsp;
        // *w.item is zero just when the text is empty, so the inventory is asked only for rows
        // that name an item.
        const double had = *w.item ? game.ggInfo.GetWuPinCountNum(w.item) : 0;
        tips.clear();
        redeem(w.code);
        EXPECT_EQ(tips, std::vector<std::string>{w.tip});
        EXPECT_DOUBLE_EQ(record().mxy - jade, w.jade);
        EXPECT_DOUBLE_EQ(record().fbsp - fbsp, w.fbsp);
        if (*w.item) EXPECT_DOUBLE_EQ(game.ggInfo.GetWuPinCountNum(w.item) - had, w.items);
        // A successful code clears the field, while a refused one stays in it, as checked below.
        EXPECT_EQ(popup->txtLiPinMa().text, "");

        // Used: the field keeps its text and nothing more is granted.
        tips.clear();
        redeem(w.code);
        EXPECT_EQ(tips, std::vector<std::string>{"该礼品码已使用！"});
        EXPECT_EQ(popup->txtLiPinMa().text, w.code);
    }
    // Two codes pay 9999 each, 19998 together, so the repeated attempts added nothing.
    EXPECT_DOUBLE_EQ(record().mxy, 2 * 9999);
    const PlayerRecord saved = reloadRecord();
    EXPECT_DOUBLE_EQ(saved.mxy, record().mxy);
    // 5000 and 20000 from the two fragment codes, read back from the saved files.
    EXPECT_DOUBLE_EQ(saved.fbsp, 25000);
}

TEST_F(LiPinMaTest, ThePetCodeUnlocksPetOne) {
    redeem("paop");
    EXPECT_EQ(game.ggInfo.GetPlayerKaiTongChongWu(1), 1);
    EXPECT_EQ(tips, std::vector<std::string>{"兑换成功，获得神兽超级泡泡"});
}

TEST_F(LiPinMaTest, CodesAreComparedExactly) {
    // Covers letter case, a space on either side, no text at all and a code one letter short:
    // nothing is trimmed, folded or matched by its beginning.
    for (const char* bad : {"TangSeng", "TANGSENG", " tangseng", "tangseng ", "", "tangsen"}) {
        tips.clear();
        redeem(bad);
        EXPECT_EQ(tips, std::vector<std::string>{"没有该礼品码"}) << bad;
    }
    EXPECT_DOUBLE_EQ(record().mxy, 0);
    // A refused text is not recorded among the used codes.
    EXPECT_TRUE(record().lpm.empty());
}

TEST_F(CityTest, TheHandbookListsEveryCatalogueEquipmentOnce) {
    enter();
    EXPECT_TRUE(finger.tap(*city, "btnTuJian"));
    auto& book = city->get<TuJianPopup>("TuJianPopup");
    int zb = 0;
    // The comparison is a prefix test whose bool adds 1 for each name that starts with "zb-".
    for (const Item& it : game.daojvlan.wupinku) zb += it.name().rfind("zb-", 0) == 0;
    EXPECT_EQ(zb, 48);
    EXPECT_EQ(book.rowCount(), zb);
    // The row panels are numbered from 1.
    Node& first = book.list().content().get<Node>("pnlTJ1");
    EXPECT_EQ(first.get<Label>("lblTip").text, "头盔0级");
    EXPECT_EQ(first.get<Label>("lblTip2").text, "攻击：0 防御：6 生命：13");
    Node& weapon = book.list().content().get<Node>("pnlTJ33");
    EXPECT_EQ(weapon.get<Label>("lblTip2").text, "攻击：13 防御：0 生命：0");
    // Reopened: the same list, not a second copy.
    EXPECT_TRUE(finger.tap(*city, "btnTJClose"));
    EXPECT_TRUE(finger.tap(*city, "btnTuJian"));
    EXPECT_EQ(book.rowCount(), zb);
    // Counts the nodes themselves, because rowCount() alone would not show old rows left in the
    // list.
    EXPECT_EQ(book.list().content().children().size(), static_cast<std::size_t>(zb));
}

}  // namespace
}  // namespace xiyou::testing
