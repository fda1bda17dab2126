// The mailbox keeps every item until it is taken; the bin keeps a day's
// removals, newest first, at most 200.
#include <gtest/gtest.h>

#include "rules/HuiShouZhan.h"
#include "rules/YouJianXiang.h"
#include "support/TestGame.h"

namespace xiyou::testing {
namespace {

// Exercises the mailbox and the bin directly on a loaded game, without a city or any screen. Both
// are thin views over lists in the player record, so the tests can read or damage those lists and
// see the effect through the same object. Times are plain numbers passed in by the test, which
// puts the age limits under its control.
class MailAndBinTest : public ::testing::Test {
protected:
    MailAndBinTest() : game(*tg.game) {
        game.saves.setZone("");
        game.saves.duqvshujv_all();
    }
    // Declared before game, because members are initialised in this order and game refers into tg.
    TestGame tg;
    Game& game;
    PlayerRecord& rec() { return game.ggInfo.playerData; }
};

TEST_F(MailAndBinTest, OldMessagesMakeRoomButItemsAreNeverDropped) {
    YouJianXiang box(rec(), game.daojvlan, game.saves);
    box.sendOverflow(1, *game.daojvlan.wupinCopy("dj-bt", 4));
    for (int i = 0; i < 150; ++i) box.send(2 + i, "消息", "第" + std::to_string(i) + "封");
    // 151 mails were sent, and the item mail was the oldest of them. Plain messages make room in
    // its place, so it ends up last.
    EXPECT_EQ(box.size(), YouJianXiang::kMaxMails);
    EXPECT_EQ(box.unclaimed(), 1);
    EXPECT_EQ(box.mails().front().text, "第149封");              // newest first
    EXPECT_FALSE(box.remove(static_cast<int>(box.size()) - 1));  // still carries its item
    EXPECT_EQ(box.take(static_cast<int>(box.size()) - 1), YouJianXiang::Take::Taken);
    EXPECT_EQ(game.daojvlan.countOf("dj-bt"), 4);
    EXPECT_EQ(box.take(static_cast<int>(box.size()) - 1), YouJianXiang::Take::Nothing);
    // A damaged entry is skipped, not fatal.
    rec().yj.insert(rec().yj.begin(), "{not json");
    // The size counts readable entries only. It also shows that taking an item leaves its mail in
    // the list.
    EXPECT_EQ(box.size(), YouJianXiang::kMaxMails);
}

TEST_F(MailAndBinTest, TheBinHoldsTwoHundredOfTheLastDay) {
    HuiShouZhan bin(rec(), game.daojvlan, game.saves);
    for (int i = 0; i < 230; ++i) {
        bin.put(1000 + i, *game.daojvlan.wupinCopy("zb-wuqi10", 1), i, 0);
    }
    auto list = bin.entries(1300);
    ASSERT_EQ(list.size(), HuiShouZhan::kMaxEntries);
    // Slots 0 to 29, the 30 oldest, were pushed out; 230 entries minus 30 leaves slots 30 to 229.
    EXPECT_EQ(list.front().slot, 229);
    // A clock set back keeps them all; a day later they are gone.
    EXPECT_EQ(bin.entries(0).size(), HuiShouZhan::kMaxEntries);
    // The newest entry dates from 1229, so its age is exactly kKeepSeconds here, and that is
    // already too old.
    EXPECT_TRUE(bin.prune(1229 + HuiShouZhan::kKeepSeconds));
    EXPECT_TRUE(rec().hsz.empty());
    EXPECT_EQ(bin.restore(0, 0), HuiShouZhan::Restore::Gone);
}

TEST_F(MailAndBinTest, ARestoreIntoAFullInventoryIsRefusedAndKept) {
    HuiShouZhan bin(rec(), game.daojvlan, game.saves);
    bin.put(10, *game.daojvlan.wupinCopy("zb-toukui30", 1), 5, 0);
    for (Slot& s : game.daojvlan.daojvlan) {
        if (!s) s = game.daojvlan.wupinCopy("zb-toukui0", 1);
    }
    EXPECT_EQ(bin.restore(20, 0), HuiShouZhan::Restore::Full);
    EXPECT_EQ(bin.entries(20).size(), 1u);
    // The piece came from slot 5, which a filler now occupies, so it goes to the one free slot
    // instead.
    game.daojvlan.daojvlan[77].reset();
    EXPECT_EQ(bin.restore(20, 0), HuiShouZhan::Restore::Restored);
    EXPECT_EQ(game.daojvlan.daojvlan[77]->name(), "zb-toukui30");
}

}  // namespace
}  // namespace xiyou::testing
