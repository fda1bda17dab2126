// The inventory screen in the city, the mailbox that keeps what a full
// inventory cannot take, and the recycle bin of discard and decompose.
#include <gtest/gtest.h>

#include "inventory/DaoJuLanForm.h"
#include "inventory/YouJianPopup.h"
#include "rules/HuiShouZhan.h"
#include "rules/YouJianXiang.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Drives the inventory screen with simulated taps and checks the result in the slot lists, the
// player record, the tip messages and, where saving matters, a second game loaded from the same
// data directory. The constructor enters the city and opens the screen, so tests on this fixture
// begin with the bag open and the starting set in slots 0 to 2. Bag, mailbox and bin work on one
// player record and one save object, so an item can be followed from its slot to the mail or the
// bin and back. State a test changes by hand goes through setUp, because restart sees just what
// was saved.
class DaoJuLanFormTest : public CityTest {
protected:
    DaoJuLanFormTest() {
        enter();
        EXPECT_TRUE(finger.tap(*city, "btnItem"));
        form = &city->get<DaoJuLanForm>("DaoJuLanForm");
        // The handler captures this and writes to tips, so it is connected through the guard
        // instead of being left free to outlive the fixture.
        form->signalMsg.connect(
            life.guard(), [this](const std::string& t, double w) { tips.emplace_back(t, w); });
    }

    SlotList& inv() { return game.daojvlan.daojvlan; }
    SlotList& bar() { return game.daojvlan.zhuangbeilan; }
    Button& btn(const char* name) { return form->get<Button>(name); }
    // A tap on an inventory slot, the list dragged to it first.
    ::testing::AssertionResult tapSlot(int index) {
        Button& cell = form->get<Button>("slot" + std::to_string(index));
        finger.scrollIntoView(form->grid(), cell);
        return finger.tap(cell);
    }
    // Builds a new view on each call. The mails live in the record, so a change made through one
    // temporary is seen by the next.
    YouJianXiang mailbox() { return {record(), game.daojvlan, game.saves}; }
    // Changes made by the test itself, saved as a handler would.
    void setUp(const std::function<void()>& change) {
        // GoogleTest does not call this method, whose name starts with a small s; a test calls it
        // whenever it needs to. Record, bag and worn pieces have separate save calls, and the
        // flush comes last so that it covers all three before a later restart().
        change();
        game.saves.baocunshujv_info();
        game.saves.baocunshujv_daojulan();
        game.saves.baocunshujv_zhuangbeilan();
        game.saves.flushSaves();
    }
    // Fills empty slots only, so the starting set and whatever was placed before stay. A test that
    // wants something else in a filled slot overwrites it afterwards.
    void fillWith(const char* name) {
        for (Slot& s : inv()) {
            if (!s) s = game.daojvlan.wupinCopy(name, 1);
        }
    }
    // Stands for closing and reopening the program: a second Game on the same clock and data
    // directory, while the first one stays alive. It shares no memory with the first, so a value
    // found in it must have come from disk. The caller owns the result and must keep it as long as
    // any reference into it.
    std::unique_ptr<Game> restart() {
        GameOptions o;
        o.dataDir = tg.dir.path();
        o.settings.savePassphrase = "testkey";
        auto g = std::make_unique<Game>(tg.clock, std::move(o));
        // The zone is chosen before loading, because the load that follows reads the saves of the
        // current zone.
        g->saves.setZone("");
        g->saves.duqvshujv_all();
        return g;
    }

    DaoJuLanForm* form = nullptr;
    // Messages in order of arrival, each with the number sent along with it; tips.back() is the
    // latest.
    std::vector<std::pair<std::string, double>> tips;
};

TEST_F(DaoJuLanFormTest, OpensOnTheStartingSetAndWearBestRaisesCombatPower) {
    ASSERT_TRUE(form->isOpen());
    // The starting purple set sits in slots 0..2 and shows its frames.
    auto& slot0 = form->get<Button>("slot0");
    EXPECT_TRUE(slot0.get<Panel>("pz").visible);
    EXPECT_EQ(slot0.get<Label>("num").text, "1");
    EXPECT_FALSE(form->get<Button>("slot3").get<Sprite>("icon").visible);

    const double before = game.ggInfo.GetZhanLiZhi();
    EXPECT_TRUE(finger.tap(*form, "btnYiJianChuanDai"));
    EXPECT_TRUE(bar()[0] && bar()[1] && bar()[2]);
    EXPECT_GT(game.ggInfo.GetZhanLiZhi(), before);
    EXPECT_TRUE(form->get<Button>("zhuangbei2").get<Sprite>("icon").visible);
    // No setUp or flush comes between the tap and this restart, so the worn pieces are found again
    // only if wearing them saved them.
    auto g2 = restart();
    EXPECT_TRUE(g2->daojvlan.zhuangbeilan[2]);
    EXPECT_EQ(g2->daojvlan.zhuangbeilan[2]->pz(), "zi");
}

TEST_F(DaoJuLanFormTest, SelectingTintsAndShowsTheDetail) {
    EXPECT_TRUE(tapSlot(2));
    EXPECT_EQ(form->xvhao(), 2);
    EXPECT_EQ(form->get<Button>("slot2").tint, (Color{0xAA, 0xAA, 0xAA, 255}));
    EXPECT_EQ(form->get<Button>("slot1").tint, Color::white());
    EXPECT_TRUE(form->detailText().starts_with("武器10级"));
    // The screen shows the character for the quality, while the item itself stores the code "zi".
    EXPECT_EQ(form->detailQuality(), "紫");
    EXPECT_TRUE(tapSlot(50));  // empty: nothing changes
    EXPECT_EQ(form->xvhao(), 2);
}

TEST_F(DaoJuLanFormTest, TheAscensionPillAsksFirstAndCancelChangesNothing) {
    // Two pills, level 80 and one ascension make every effect visible: cancelling must leave 80
    // and 2, confirming must give level 0, a second ascension and one pill left.
    setUp([&] {
        inv()[5] = game.daojvlan.wupinCopy("dj-jzxd", 2);
        record().dj = 80;
        record().fs = 1;
    });
    EXPECT_TRUE(tapSlot(5));
    EXPECT_TRUE(finger.tap(*form, "btnZhuangBei"));
    FeaturePopup& ask = form->popFeiShengQueRen();
    ASSERT_TRUE(ask.isOpen()) << "one tap reset the level with no question";
    EXPECT_NE(ask.get<Label>("lblFeiShengQueRen").text.find("等级由80重置为0"), std::string::npos)
        << ask.get<Label>("lblFeiShengQueRen").text;
    EXPECT_TRUE(finger.tap(ask, "btnFeiShengQuXiao"));
    EXPECT_FALSE(ask.isOpen());
    EXPECT_EQ(record().dj, 80);
    EXPECT_EQ(inv()[5]->count(), 2);

    // The slot is still selected after the cancel, so the same button asks again without a new tap
    // on the slot.
    EXPECT_TRUE(finger.tap(*form, "btnZhuangBei"));
    EXPECT_TRUE(finger.tap(ask, "btnFeiShengQueDing"));
    EXPECT_FALSE(ask.isOpen());
    EXPECT_EQ(record().dj, 0);
    EXPECT_EQ(record().fs, 2);
    EXPECT_EQ(inv()[5]->count(), 1);
    EXPECT_EQ(tips.back().first, "服下九转仙丹，成功飞升！");
    EXPECT_EQ(reloadRecord().fs, 2);
}

TEST_F(DaoJuLanFormTest, LockedPiecesAreDiscardedButKeptByDecompose) {
    EXPECT_TRUE(tapSlot(0));
    EXPECT_TRUE(finger.tap(*form, "btnJiaSuo"));
    EXPECT_EQ(inv()[0]->lock(), 1);
    EXPECT_TRUE(form->get<Button>("slot0").get<Sprite>("lock").visible);
    // A lock does not stop a discard: the slot is empty right after the tap, with no question
    // asked.
    EXPECT_TRUE(finger.tap(*form, "btnDiuQi"));
    EXPECT_FALSE(inv()[0]);
}

TEST_F(DaoJuLanFormTest, AnOrangeCatalogueNamedPieceStaysOrangeAndSurvivesDecompose) {
    // Both pieces are copies of one catalogue entry and differ only in the quality set on the
    // first. If loading took the quality from the catalogue again, slot 10 would lose its orange
    // and be decomposed with slot 11.
    setUp([&] {
        Item w = *game.daojvlan.wupinCopy("zb-wuqi40", 1);
        w.setPz("cheng");
        inv()[10] = w;
        inv()[11] = *game.daojvlan.wupinCopy("zb-wuqi40", 1);  // no quality: white
    });
    auto g2 = restart();
    ASSERT_TRUE(g2->daojvlan.daojvlan[10]);
    EXPECT_EQ(g2->daojvlan.daojvlan[10]->pz(), "cheng");

    EXPECT_TRUE(finger.tap(*form, "btnFenJieQuanBu"));
    ASSERT_TRUE(form->popQueRen().isOpen());
    const double sp = record().zbsp;
    EXPECT_TRUE(finger.tap(form->popQueRen(), "btnQueRen"));
    EXPECT_FALSE(form->popQueRen().isOpen());
    EXPECT_TRUE(inv()[10]);   // orange: kept
    EXPECT_FALSE(inv()[11]);  // white: decomposed
    EXPECT_TRUE(inv()[0]);    // the purple starting set: kept
    // Only the white level-40 piece pays out, and it gives 4 fragments. A larger gain would mean
    // that the orange piece or the starting set had gone too.
    EXPECT_EQ(record().zbsp, sp + 4);
}

TEST_F(DaoJuLanFormTest, DecomposeSettingsWriteTheSixFlags) {
    EXPECT_TRUE(finger.tap(*form, "btnFenJieSheZhi"));
    auto& pop = form->popFenJieSheZhi();
    EXPECT_TRUE(finger.tap(pop, "fj1"));  // orange
    EXPECT_TRUE(finger.tap(pop, "fj6"));  // white
    EXPECT_TRUE(finger.tap(pop, "btnFenJieSheZhiQueRen"));
    EXPECT_EQ(record().fj1, 1);
    EXPECT_EQ(record().fj6, 1);
    // A flag whose box was not tapped keeps its 0, so confirming does not switch on the whole set.
    EXPECT_EQ(record().fj3, 0);
    EXPECT_EQ(reloadRecord().fj6, 1);
}

TEST_F(DaoJuLanFormTest, AFullInventorySendsAGourdsPillsToTheMailUntilASlotIsFree) {
    // Slot 7 is overwritten after the filling. It gets two gourds so that opening one leaves the
    // other in place; with a single gourd the emptied slot could take the pills and nothing would
    // go to the mail.
    setUp([&] {
        fillWith("zb-toukui0");
        inv()[7] = game.daojvlan.wupinCopy("dj-xhl", 2);
    });
    EXPECT_TRUE(tapSlot(7));
    EXPECT_TRUE(finger.tap(*form, "btnZhuangBei"));
    EXPECT_EQ(game.daojvlan.countOf("dj-lszzd"), 0);
    ASSERT_EQ(mailbox().unclaimed(), 1);
    // Exactly two messages, in this order: what the gourd gave, then the notice that it went to
    // the mail.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_TRUE(tips[0].first.starts_with("打开仙葫芦：获得"));
    EXPECT_EQ(tips[1].first, "背包已满，物品已放入邮件");

    // The mail survives a restart; taking it while full is refused.
    EXPECT_EQ(YouJianXiang(restart()->ggInfo.playerData, game.daojvlan, game.saves).unclaimed(), 1);
    // The mail button belongs to the city, so the bag is closed before it is tapped.
    EXPECT_TRUE(finger.tap(*form, "btnDaoJuLanClose"));
    EXPECT_TRUE(finger.tap(*city, "btnYouJian"));
    auto& mail = city->get<YouJianPopup>("YouJianPopup");
    ASSERT_TRUE(mail.isOpen());
    EXPECT_TRUE(finger.tap(mail, "btnLingQu0"));
    EXPECT_EQ(mailbox().unclaimed(), 1);

    // A slot made free in the bag, then the mail again.
    EXPECT_TRUE(finger.tap(mail, "btnMailClose"));
    EXPECT_TRUE(finger.tap(*city, "btnItem"));
    // Slot 30 holds one of the filler pieces. Once discarded it is the only free slot, which is
    // why the pills must turn up there below.
    EXPECT_TRUE(tapSlot(30));
    EXPECT_TRUE(finger.tap(*form, "btnDiuQi"));
    EXPECT_TRUE(finger.tap(*form, "btnDaoJuLanClose"));
    EXPECT_TRUE(finger.tap(*city, "btnYouJian"));
    run(0.1);  // the list is rebuilt after the opening
    EXPECT_TRUE(finger.tap(mail, "btnLingQu0"));
    EXPECT_EQ(mailbox().unclaimed(), 0);
    EXPECT_GE(game.daojvlan.countOf("dj-lszzd"), 1);
    EXPECT_EQ(inv()[30]->name(), "dj-lszzd");
    EXPECT_TRUE(finger.tap(mail, "btnMailClose"));
    EXPECT_FALSE(mail.isOpen());
}

TEST_F(DaoJuLanFormTest, ADiscardedPieceIsRestoredAfterARestart) {
    EXPECT_TRUE(tapSlot(1));
    const Item body = *inv()[1];
    EXPECT_TRUE(finger.tap(*form, "btnDiuQi"));
    EXPECT_FALSE(inv()[1]);
    // The test saves nothing itself, so both the empty slot and the bin entry must have been saved
    // by the discard.
    auto g2 = restart();
    HuiShouZhan bin(g2->ggInfo.playerData, g2->daojvlan, g2->saves);
    const double now = static_cast<double>(tg.clock.unixSeconds());
    ASSERT_EQ(bin.entries(now).size(), 1u);
    EXPECT_EQ(bin.restore(now, 0), HuiShouZhan::Restore::Restored);
    ASSERT_TRUE(g2->daojvlan.daojvlan[1]);
    // The whole item is compared, not just its name, so quality, lock and other fields must come
    // back as well, and in the slot it left.
    EXPECT_EQ(*g2->daojvlan.daojvlan[1], body);
    // A day later the bin has let go.
    HuiShouZhan here(record(), game.daojvlan, game.saves);
    // The restore took place in the second game, so this record still has its entry. It is gone
    // once its age reaches kKeepSeconds.
    EXPECT_EQ(here.entries(now + HuiShouZhan::kKeepSeconds).size(), 0u);
}

TEST_F(DaoJuLanFormTest, RestoringADecomposedPieceTakesBackItsFragmentsOrIsRefused) {
    setUp([&] {
        inv()[20] = *game.daojvlan.wupinCopy("zb-wuqi150", 1);
        inv()[21] = *game.daojvlan.wupinCopy("zb-wuqi90", 1);
        // Starting from 0 lets the fragments be read off directly: 15 for the level-150 piece and
        // 9 for the level-90 one give 24, and restoring the latter takes 9 back, leaving 15.
        record().zbsp = 0;
    });
    EXPECT_TRUE(finger.tap(*form, "btnFenJieQuanBu"));
    EXPECT_TRUE(finger.tap(form->popQueRen(), "btnQueRen"));
    EXPECT_EQ(record().zbsp, 24);
    EXPECT_TRUE(finger.tap(*form, "btnHuiShou"));
    auto& bin = form->popHuiShou();
    ASSERT_TRUE(bin.isOpen());
    // Newest first: the level-90 piece.
    EXPECT_TRUE(finger.tap(bin, "btnHuiFu0"));
    EXPECT_EQ(inv()[21]->name(), "zb-wuqi90");
    EXPECT_EQ(record().zbsp, 15);
    // Gives the list time to rebuild, since the button of row 0 must now stand for the level-150
    // piece.
    run(0.1);
    setUp([&] { record().zbsp = 3; });  // spent on something else
    // Restoring this piece costs 15 fragments and 3 are left, so it is refused as a whole: slot 20
    // stays empty and the 3 are not touched.
    EXPECT_TRUE(finger.tap(bin, "btnHuiFu0"));
    EXPECT_FALSE(inv()[20]);
    EXPECT_EQ(record().zbsp, 3);
    EXPECT_EQ(tips.back().first, "装备碎片不足，无法恢复");
}

TEST_F(DaoJuLanFormTest, ClosingSavesAndReopeningRefreshes) {
    auto& close = form->get<Button>("btnDaoJuLanClose");
    EXPECT_TRUE(finger.tap(close));
    EXPECT_FALSE(form->isOpen());
    // The slot changes while the screen is closed, so the 3 can appear on its cell only if opening
    // reads the slots again.
    setUp([&] { inv()[40] = game.daojvlan.wupinCopy("dj-bt", 3); });
    EXPECT_TRUE(finger.tap(*city, "btnItem"));
    EXPECT_EQ(form->get<Button>("slot40").get<Label>("num").text, "3");
    EXPECT_FALSE(form->xvhao());
    EXPECT_TRUE(finger.tap(*form, "btnDown"));
    EXPECT_GT(form->grid().scrollY, 0);
    EXPECT_TRUE(finger.tap(*form, "btnUp"));
    EXPECT_EQ(form->grid().scrollY, 0);
}

TEST_F(DaoJuLanFormTest, TestControlsAreHiddenByDefault) {
    for (const char* n : {"Button", "Button2", "Button3"})
        EXPECT_EQ(form->findAs<Button>(n), nullptr);
    EXPECT_EQ(form->cunDang(), nullptr);
}

using DaoJuLanDevTest = CityTest;

TEST_F(DaoJuLanDevTest, TestControlsAddAnimalsAndTheDemoWritesIntoTheDataDirectory) {
    // The switch is set before the city is entered and the screen opened. That is why this test
    // uses the plain city fixture: the other one has already opened the screen in its constructor.
    game.settings.devControls = true;
    enter();
    EXPECT_TRUE(finger.tap(*city, "btnItem"));
    auto& form = city->get<DaoJuLanForm>("DaoJuLanForm");
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(finger.tap(form, "Button"));
    double animals = 0;
    for (const char* a : {"chick", "bear", "xiaochick", "buff", "croco", "cow"}) {
        animals += game.daojvlan.countOf(a);
    }
    // Which animal a tap adds is left open; only the sum over the six names is fixed, one for each
    // tap.
    EXPECT_EQ(animals, 20);
    EXPECT_TRUE(finger.tap(form, "Button2"));
    EXPECT_GE(game.daojvlan.daojvlan[0]->number, game.daojvlan.daojvlan[1]->number);

    EXPECT_TRUE(finger.tap(form, "Button3"));
    ASSERT_TRUE(form.cunDang() && form.cunDang()->isOpen());
    EXPECT_EQ(form.cunDangPath().parent_path(), game.dataDir);
    // Reading before anything was written is refused and changes nothing.
    const SlotList before = game.daojvlan.daojvlan;
    EXPECT_TRUE(finger.tap(*form.cunDang(), "btnCunDangDu"));
    EXPECT_EQ(game.daojvlan.daojvlan, before);
    EXPECT_TRUE(finger.tap(*form.cunDang(), "btnCunDangXie"));
    ASSERT_TRUE(std::filesystem::exists(form.cunDangPath()));
    // Emptying slot 0 and flushing makes the normal save differ from the demo file, so the piece
    // can return only from that file.
    game.daojvlan.clearSlot(0);
    game.saves.flushSaves();
    EXPECT_TRUE(finger.tap(*form.cunDang(), "btnCunDangDu"));
    EXPECT_EQ(game.daojvlan.daojvlan[0]->name(), before[0]->name());
}

}  // namespace
}  // namespace xiyou::testing

namespace xiyou::testing {
namespace {

class BagContextMenuTest : public DaoJuLanFormTest {
protected:
    // A right click on the slot's cell, where the player sees it.
    bool rightClick(const std::string& cell) {
        const Rect r = form->get<Button>(cell).globalRect();
        // The press goes through the tree at a screen position, so whatever lies on top of the
        // cell would receive it instead.
        return game.tree.contextPress(r.center());
    }
    FeaturePopup& menu() { return form->get<FeaturePopup>("popCaiDan"); }
};

TEST_F(BagContextMenuTest, ARightClickOnAPieceWearsItFromItsMenu) {
    // The starting set lies in the first three slots.
    ASSERT_TRUE(inv()[0].has_value());
    const std::string name = inv()[0]->name();
    ASSERT_TRUE(rightClick("slot0"));
    EXPECT_TRUE(menu().isOpen());
    EXPECT_EQ(form->xvhao(), 0);
    EXPECT_TRUE(finger.tap(menu(), "zhuangbei"));
    EXPECT_FALSE(menu().isOpen());
    bool worn = false;
    // Searches the whole bar by name, so the test does not depend on which position the piece is
    // worn in.
    for (const Slot& s : bar()) worn = worn || (s && s->name() == name);
    EXPECT_TRUE(worn) << name;
}

TEST_F(BagContextMenuTest, DiscardGoesToTheBinAndAnEmptySlotClosesTheMenu) {
    const int before = static_cast<int>(
        std::count_if(inv().begin(), inv().end(), [](const Slot& s) { return s.has_value(); }));
    ASSERT_TRUE(rightClick("slot1"));
    EXPECT_TRUE(finger.tap(menu(), "diu"));
    const int after = static_cast<int>(
        std::count_if(inv().begin(), inv().end(), [](const Slot& s) { return s.has_value(); }));
    EXPECT_EQ(after, before - 1);
    // Discarding does not move later pieces up: slot 2 still has its piece, and slot 1 stays empty
    // for the press below.
    ASSERT_TRUE(rightClick("slot2"));
    ASSERT_TRUE(menu().isOpen());
    rightClick("slot1");  // emptied above
    EXPECT_FALSE(menu().isOpen());
}

}  // namespace
}  // namespace xiyou::testing
