// The shop: pets and partners the catalogue sells, bought for jade through
// the popup, each purchase paid once and unlocked at once.
#include "companions/ShangDianPopup.h"
#include "rules/ShangDian.h"
#include "rules/tables/Companions.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

TEST(ShangDianRules, PricesFollowRarityAndOnlyShopRowsAreSold) {
    const std::pair<const char*, double> prices[] = {{"白", 100},  {"绿", 300},  {"蓝", 800},
                                                     {"紫", 2000}, {"红", 5000}, {"橙", 10000},
                                                     {"金", 0}};
    // The last rarity has price 0, and the loop below shows that nothing at that price is offered.
    for (const auto& [xyd, jade] : prices) EXPECT_EQ(ShangDian::price(xyd), jade) << xyd;
    const auto items = ShangDian::items();
    ASSERT_FALSE(items.empty());
    for (const ShopItem& i : items) {
        // The row number means nothing without the pet flag, which chooses between the pet table
        // and the partner table.
        const CompanionRow& row = i.pet ? cwdata[static_cast<std::size_t>(i.row)]
                                        : hbdata[static_cast<std::size_t>(i.row)];
        // Six bytes are the two characters 商店, at three bytes each in UTF-8, so this tests a
        // prefix and also accepts 商店购买.
        EXPECT_EQ(row.hqfs.substr(0, 6), "商店") << row.name;
        EXPECT_GT(i.price, 0);
    }
    // 灵兽泡泡 comes from the tower: not sold.
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const ShopItem& i) { return i.pet && i.row == 0; }),
              0);
}

// The city is entered before each test body, so the tests set the jade in the live record and then
// open the shop.
class ShangDianTest : public CityTest {
protected:
    void SetUp() override { enter(); }
    ShangDianPopup& shop() {
        EXPECT_TRUE(finger.tap(*city, "btnShangDian"));
        return city->get<ShangDianPopup>("ShangDianPopup");
    }
};

TEST_F(ShangDianTest, ABuyAsksPaysOnceAndUnlocks) {
    record().mxy = 1000;
    ShangDianPopup& s = shop();
    ASSERT_TRUE(s.isOpen());
    // Row 1 of the pets tab is 草精灵 (white, 100 jade).
    EXPECT_EQ(s.get<Label>("lblSDName1").text, "草精灵");
    // This tap only opens the confirmation. Payment and unlocking wait for btnGouMaiQueRen.
    EXPECT_TRUE(finger.tap(s, "btnGouMai1"));
    EXPECT_TRUE(s.get<FeaturePopup>("PopGouMai").isOpen());
    EXPECT_EQ(record().mxy, 1000) << "nothing paid before the confirmation";
    EXPECT_TRUE(finger.tap(s, "btnGouMaiQueRen"));
    EXPECT_EQ(record().mxy, 900);
    // Shop places are not catalogue rows: the first pet on sale, behind btnGouMai1, is catalogue
    // row 2.
    EXPECT_EQ(game.ggInfo.GetPlayerKaiTongChongWu(2), 1);
    EXPECT_EQ(s.get<Button>("btnGouMai1").text, "已拥有");
    // The disabled button keeps an owned pet from being bought again.
    EXPECT_TRUE(s.get<Button>("btnGouMai1").disabled);
    EXPECT_EQ(reloadRecord().mxy, 900) << "the purchase is on disk";
}

// The popup lets the player ask for something too dear and refuses at the confirmation. 250 jade
// would cover a white or green price of 100, but not the first partner's.
TEST_F(ShangDianTest, TooLittleJadeBuysNothingAndSaysHowMuchIsMissing) {
    record().mxy = 250;
    ShangDianPopup& s = shop();
    EXPECT_TRUE(finger.tap(s, "btnSDHuoBan"));
    std::vector<std::string> tips;
    s.signalMsg.connect(life.guard(), [&](const std::string& t, double) { tips.push_back(t); });
    EXPECT_TRUE(finger.tap(s, "btnGouMai1"));
    EXPECT_TRUE(finger.tap(s, "btnGouMaiQueRen"));
    ASSERT_FALSE(tips.empty());
    // rfind from position 0 yields 0 only when the message starts with this text, so the amount
    // after it is free to vary.
    EXPECT_EQ(tips.back().rfind("仙玉不足", 0), 0u) << tips.back();
    EXPECT_EQ(record().mxy, 250);
    // A refused purchase must unlock no partner either.
    EXPECT_TRUE(record().ktp.empty());
}

}  // namespace
}  // namespace xiyou::testing
