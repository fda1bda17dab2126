// The 回放 lists and the replay view, tapped as a finger does: a fight fought
// in the city is in its list, plays again to the same end at the speed the
// player picks, shares as text and comes back from it, and watching changes
// nothing of the player's game.
#include "activities/HuiFangPopup.h"
#include "activities/HuiFangView.h"
#include "battle/ReplayRecorder.h"
#include "battle/ReplayRun.h"
#include "flow/Clipboard.h"
#include "flow/SaveTransfer.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Drives the replay lists and the replay view by taps on the city, checking what is stored, shown,
// shared and refused. The fixture hands the game an in-memory clipboard before entering the city;
// a test then fights through the stage-boss popup or adds replays straight to the store, opens a
// list and reads its labels. From a row, one button leads to the view and another to the
// clipboard, whose text can come back through the import button. A fight must have ended before
// its replay can be looked for.
class FakeClipboard : public Clipboard {
public:
    // Gives a filled optional even before anything was copied, so a clipboard with nothing in it
    // reaches the importer as an empty text and not as nullopt.
    std::optional<std::string> text() override { return held; }
    bool setText(const std::string& t) override {
        held = t;
        return true;
    }
    std::string held;
};

class HuiFangTest : public CityTest {
protected:
    // The clipboard is set before enter(), so whatever the city builds on entry already finds it.
    void SetUp() override {
        game.clipboard = &clipboard;
        enter();
        EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    }
    // The members of this class are destroyed before the CityTest base, so a pointer left in game
    // would dangle during the rest of the teardown.
    void TearDown() override { game.clipboard = nullptr; }

    // A stage-boss fight fought through the popup, to its end.
    void fightStageBoss() {
        EXPECT_TRUE(finger.tap(*city, "btnGuanQiaShouLing"));
        EXPECT_TRUE(finger.tap(shouLing().btnGQSLIn()));
        // Waits for the flag to drop and for the battle to close, because callers read the store
        // or tap the city straight afterwards. The limit of 200 makes a fight that never ends fail
        // here instead of hanging.
        EXPECT_TRUE(runUntil(
            [this] { return game.gameGlobal.AttackShouLing == 0 && battleClosed(); }, 200));
    }
    // Goes through the stage-boss popup, because the list button is looked up inside it;
    // btnGuanQiaShouLing must therefore be tappable when this is called.
    HuiFangPopup& openList() {
        EXPECT_TRUE(finger.tap(*city, "btnGuanQiaShouLing"));
        EXPECT_TRUE(finger.tap(shouLing(), "btnHuiFang"));
        return city->get<HuiFangPopup>("HuiFangShouLing");
    }
    // A pointer, because the view may not exist yet: tests that expect no playback accept either
    // null or an invisible view.
    HuiFangView* view() { return city->findAs<HuiFangView>("HuiFangView"); }
    // Newest first: index 0 is the replay added last.
    const std::vector<Replay>& stored() { return game.replays.list("", ReplayKind::StageBoss); }

    FakeClipboard clipboard;
};

TEST_F(HuiFangTest, AFightIsListedAndPlaysAgainToItsEndChangingNothing) {
    makeHeroStrong();
    fightStageBoss();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_TRUE(stored()[0].won);
    EXPECT_EQ(stored()[0].stage, "1-1");
    EXPECT_TRUE(std::filesystem::exists(game.replays.pathOf("")));

    HuiFangPopup& list = openList();
    EXPECT_TRUE(list.visible);
    const std::string row = list.get<Label>("lblHuiFang0").text;
    EXPECT_NE(row.find("关卡首领 1-1"), std::string::npos) << row;
    EXPECT_NE(row.find("胜利"), std::string::npos) << row;
    EXPECT_FALSE(list.get<Node>("pnlHuiFang1").visible);

    // What watching must leave as it is.
    const PlayerRecord before = record();
    const std::string tasks = game.saves.serialiseRenwu();
    // The two counters catch a write that stores the same values again, which a comparison of
    // fields would miss.
    const std::uint64_t commits = game.saves.commitCount();
    const std::uint64_t replayWrites = game.replays.writeCount();

    EXPECT_TRUE(finger.tap(list, "btnHuiFangKan0"));
    ASSERT_NE(view(), nullptr);
    HuiFangView& v = *view();
    ASSERT_TRUE(v.visible);
    ASSERT_NE(v.run(), nullptr);
    // 1x to 5x and round again.
    EXPECT_EQ(v.speed(), 1);
    // Four taps go from 1x to 5x; the fifth wraps round to 1x.
    for (int s = 2; s <= 5; ++s) {
        EXPECT_TRUE(finger.tap(v, "btnHuiFangSuDu"));
        EXPECT_EQ(v.speed(), s);
    }
    EXPECT_TRUE(finger.tap(v, "btnHuiFangSuDu"));
    EXPECT_EQ(v.speed(), 1);
    // Leaves the speed at 2x, which the check after the pause relies on.
    EXPECT_TRUE(finger.tap(v, "btnHuiFangSuDu"));
    EXPECT_EQ(v.speed(), 2);
    // Paused, the fight stands still.
    EXPECT_TRUE(finger.tap(v, "btnHuiFangZanTing"));
    const double at = v.run()->elapsed();
    run(2);
    EXPECT_DOUBLE_EQ(v.run()->elapsed(), at);
    EXPECT_NE(v.get<Label>("lblHuiFangZhuangTai").text.find("已暂停"), std::string::npos);
    EXPECT_TRUE(finger.tap(v, "btnHuiFangZanTing"));
    run(1);
    // One second at 1x would add only about 1, so 1.2 shows that 2x outlived the pause, with slack
    // below the nominal 2.
    EXPECT_GT(v.run()->elapsed(), at + 1.2);  // at 2x: more than a second of fight a second

    ASSERT_TRUE(runUntil([&] { return v.run()->finished(); }, 200));
    EXPECT_TRUE(v.run()->matchesRecord());
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // label is checked separately.
    EXPECT_EQ(v.get<Label>("lblHuiFangZhuangTai").text.rfind("回放结束：胜利", 0), 0u)
        << v.get<Label>("lblHuiFangZhuangTai").text;
    EXPECT_NE(v.get<Label>("lblHuiFangZhuangTai").text.find("与原战斗一致"), std::string::npos);

    // No reward, counter, save or new replay came of it.
    EXPECT_EQ(record().jy, before.jy);
    EXPECT_EQ(record().gq1, before.gq1);
    EXPECT_EQ(record().gq2, before.gq2);
    EXPECT_EQ(game.saves.serialiseRenwu(), tasks);
    EXPECT_EQ(game.saves.commitCount(), commits);
    EXPECT_EQ(game.replays.writeCount(), replayWrites);
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_FALSE(game.gameGlobal.attakWarBegin);

    // Again from the start, then closed.
    EXPECT_TRUE(finger.tap(v, "btnHuiFangChongBo"));
    EXPECT_FALSE(v.run()->decided());
    EXPECT_TRUE(finger.tap(v, "btnHuiFangGuanBi"));
    EXPECT_FALSE(v.visible);
    // Closing drops the run but only hides the view, so v can still be asked here.
    EXPECT_EQ(v.run(), nullptr);
}

TEST_F(HuiFangTest, ALostFightIsListedAsLost) {
    makeHeroWeak();
    fightStageBoss();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_FALSE(stored()[0].won);
    HuiFangPopup& list = openList();
    EXPECT_NE(list.get<Label>("lblHuiFang0").text.find("失败"), std::string::npos);
}

TEST_F(HuiFangTest, AFightStoppedByANewChallengeLeavesNoReplay) {
    makeHeroStrong();
    EXPECT_TRUE(finger.tap(*city, "btnGuanQiaShouLing"));
    shouLing().cbZiDongTiaoZhan().checked = true;  // the popup stays open
    EXPECT_TRUE(finger.tap(shouLing().btnGQSLIn()));
    // Long enough for the fight to begin and too short for it to end; the two asserts below stop
    // the test if that no longer holds.
    run(0.6);
    ASSERT_TRUE(battle().warBegin);
    ASSERT_FALSE(battle().attakEnd);
    EXPECT_TRUE(finger.tap(shouLing().btnGQSLIn()));  // the first fight ends here, unfinished
    EXPECT_TRUE(stored().empty());
    shouLing().cbZiDongTiaoZhan().checked = false;
    EXPECT_TRUE(runUntil([this] { return !stored().empty(); }, 200));
    // A further second lets a late second replay show itself before the count is taken.
    run(1);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_TRUE(stored()[0].won);
}

TEST_F(HuiFangTest, OnlyTheLastTenOfAKindAreKeptNewestFirst) {
    for (int i = 0; i < 12; ++i) {
        Replay r;
        // The kind is left at its default, and the entries turn up under StageBoss.
        r.rules = kBattleRulesVersion;
        r.value = i;
        r.stage = "1-" + std::to_string(i);
        game.replays.add("", r);
    }
    // Twelve adds carry the values 0 to 11. The oldest two, 0 and 1, are dropped, so index 0 holds
    // 11 and index 9 holds 2.
    ASSERT_EQ(stored().size(), 10u);
    EXPECT_EQ(stored()[0].value, 11);
    EXPECT_EQ(stored()[9].value, 2);
    EXPECT_TRUE(game.replays.list("", ReplayKind::Tower).empty());
    EXPECT_TRUE(game.replays.list("1", ReplayKind::StageBoss).empty());
    // A new run reads the same ten.
    ReplayStore again(tg.dir.path());
    ASSERT_EQ(again.list("", ReplayKind::StageBoss).size(), 10u);
    EXPECT_EQ(again.list("", ReplayKind::StageBoss)[0].stage, "1-11");
}

TEST_F(HuiFangTest, ShareAndImportThroughTheClipboardRefusingDamagedAndOtherVersions) {
    makeHeroStrong();
    fightStageBoss();
    HuiFangPopup& list = openList();
    EXPECT_TRUE(finger.tap(list, "btnHuiFangFenXiang0"));
    const std::string text = clipboard.held;
    ASSERT_EQ(text.rfind("XYREPLAY1.", 0), 0u);
    EXPECT_NE(list.get<Label>("lblHuiFangTip").text.find("已复制到剪贴板"), std::string::npos);
    std::string error;
    const auto back = ReplayText::decode(text, error);
    ASSERT_TRUE(back) << error;
    // Comparing the JSON covers each serialised field at once.
    EXPECT_EQ(toJson(*back), toJson(stored()[0]));

    struct Case {
        std::string text;
        std::string says;
    };
    std::string flipped = text;
    // The new character differs from the old in both branches: 'A' becomes 'B', anything else
    // becomes 'A'. Length and prefix stay as they were, so the checksum has to notice the change.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    std::string other = text;
    other.replace(0, 10, "XYREPLAY2.");
    // Each text is refused with its own message. The nine-character cut is the prefix without its
    // dot: still recognised as a replay text, but incomplete.
    const Case cases[] = {
        {"", "剪贴板里没有回放文本"},
        {"hello", "这不是西游挂机传的回放文本"},
        {text.substr(0, 9), "回放文本不完整，已损坏"},
        {flipped, "回放文本已损坏（校验不符）"},
        {other, "回放文本的版本不同，无法导入"},
    };
    for (const Case& c : cases) {
        clipboard.held = c.text;
        EXPECT_TRUE(finger.tap(list, "btnHuiFangDaoRu"));
        EXPECT_EQ(list.get<Label>("lblHuiFangTip").text, c.says);
        EXPECT_TRUE(view() == nullptr || !view()->visible);
    }
    // The good text, as a chat app broke it into lines, plays.
    clipboard.held = text.substr(0, 40) + "\n" + text.substr(40);
    // The break at character 40 lies behind the ten-character prefix, so the decoder has to cope
    // with a newline inside the body.
    EXPECT_TRUE(finger.tap(list, "btnHuiFangDaoRu"));
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->visible);
    EXPECT_EQ(stored().size(), 1u);  // watched, not added
}

TEST_F(HuiFangTest, OnThePageASharedReplayIsOfferedAsADownload) {
    struct FakeTransfer : SaveTransfer {
        bool offerFile(const std::string& fileName, const std::string& text) override {
            name = fileName;
            body = text;
            return true;
        }
        void askForImport() override {}
        std::string name, body;
    } page;
    game.saveTransfer = &page;
    makeHeroStrong();
    fightStageBoss();
    HuiFangPopup& list = openList();
    EXPECT_TRUE(finger.tap(list, "btnHuiFangFenXiang0"));
    // page is a local, so the pointer is cleared before the test can return; no ASSERT stands
    // between setting and clearing it.
    game.saveTransfer = nullptr;
    EXPECT_TRUE(page.name.starts_with("xiyou-replay-") && page.name.ends_with(".txt")) << page.name;
    EXPECT_EQ(page.body, clipboard.held);
    EXPECT_FALSE(std::filesystem::exists(game.dataDir / page.name)) << "the page has no files";
    EXPECT_NE(list.get<Label>("lblHuiFangTip").text.find("下载为 " + page.name), std::string::npos);
}

TEST_F(HuiFangTest, AReplayOfOlderRulesIsMarkedAndNotPlayedAsCurrent) {
    makeHeroStrong();
    fightStageBoss();
    Replay old = stored()[0];
    old.rules = kBattleRulesVersion - 1;
    // Added last, so the old replay becomes row 0 and the one just fought moves to row 1.
    game.replays.add("", old);
    HuiFangPopup& list = openList();
    EXPECT_NE(list.get<Label>("lblHuiFang0").text.find("旧版规则"), std::string::npos);
    EXPECT_EQ(list.get<Label>("lblHuiFang1").text.find("旧版规则"), std::string::npos);
    EXPECT_TRUE(finger.tap(list, "btnHuiFangKan0"));
    EXPECT_TRUE(view() == nullptr || !view()->visible);
    EXPECT_EQ(list.get<Label>("lblHuiFangTip").text, ReplayRun::olderRules(old));
    // Without this, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(ReplayRun::olderRules(old).empty());
    // A replay whose teams today's rules build otherwise is not played either.
    Replay changed = stored()[1];
    // The rules number is still the current one here; a single attack value off by one must be
    // enough for start() to refuse.
    changed.fighters[0].attack += 1;
    // This local hides the fixture's run() for the rest of the test.
    ReplayRun run(changed, false);
    EXPECT_FALSE(run.start());
    EXPECT_NE(run.error().find("旧版规则"), std::string::npos);
}

TEST_F(HuiFangTest, TheTowerAndTheWorldBossOpenTheirOwnLists) {
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    EXPECT_TRUE(finger.tap(*city, "btnWuShenTan"));
    auto& tower = city->get<FeaturePopup>("AttakSelectScene");
    // Several popups have a button of this name, so the tap searches the given popup and not the
    // whole city.
    EXPECT_TRUE(finger.tap(tower, "btnHuiFang"));
    EXPECT_TRUE(city->get<HuiFangPopup>("HuiFangWuShenTa").visible);
    closeAll();
    EXPECT_TRUE(finger.tap(*city, "btnShiJieBOSS"));
    auto& boss = city->get<FeaturePopup>("ShiJieBOSSPopup");
    EXPECT_TRUE(finger.tap(boss, "btnHuiFang"));
    EXPECT_TRUE(city->get<HuiFangPopup>("HuiFangShiJieBOSS").visible);
    // No world-boss fight took place in this test, so the notice for an empty list shows.
    EXPECT_TRUE(city->get<HuiFangPopup>("HuiFangShiJieBOSS").get<Label>("lblHuiFangKong").visible);
}

}  // namespace
}  // namespace xiyou::testing
