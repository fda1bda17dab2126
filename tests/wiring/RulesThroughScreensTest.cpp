// The rules of the attributes, achievements, world boss, tower, events, pet,
// partner, bag and portrait screens, driven as a finger does: each case taps
// named controls at the centre of their rectangles through the scene tree,
// and a tap that something else would take fails the case.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "activities/AttakSelectScene.h"
#include "hero/PlayerShuXing.h"
#include "inventory/DaoJuLanForm.h"
#include "scene/SceneTree.h"
#include "support/GrowthFixture.h"

namespace xiyou::testing {
namespace {

// Drives the game's screens from a table of cases run by one parameterised test: a case may
// prepare the game state, has its listed controls tapped in order, and then checks labels, record
// fields and tips. Controls are found by slash-separated paths from the city, and a tap is sent as
// pointer events through the scene tree after a hit test has agreed on the target. GoogleTest
// builds a new fixture for each case, while the table is built once and shared, so its lambdas
// keep no state and reach the game through the fixture handed to them. Preparation comes before
// the taps because some screens take their values from the record when they are built or opened.
class RulesThroughScreensTest : public GrowthCityTest,
                                public ::testing::WithParamInterface<std::size_t> {
public:
    // What the cases of the table reach.
    using GrowthCityTest::battle;
    using GrowthCityTest::game;
    using GrowthCityTest::lastTip;
    using GrowthCityTest::record;
    using GrowthCityTest::reloadRecord;
    using GrowthCityTest::runUntil;
    using GrowthCityTest::tips;
    // The visible control at `path` ("Popup/Control": each part searched
    // below the one before, from the city), nullptr for none.
    Control* control(const std::string& path) {
        Node* at = city;
        // For "HuoDongPanel/pnlHD7/lblPHB5" the panel is found first, then the row below it, then
        // the label in that row, which keeps it apart from the lblPHB5 of pnlHD1. A part that is
        // not found makes `at` null and ends the loop.
        std::stringstream parts(path);
        std::string part;
        while (at && std::getline(parts, part, '/')) at = visibleNamed(*at, part);
        return dynamic_cast<Control*>(at);
    }

    // Taps the control at `path`: press and release at its centre, after
    // making sure the tree would hand the press to that very control.
    ::testing::AssertionResult tap(const std::string& path) {
        Control* c = control(path);
        if (!c) return ::testing::AssertionFailure() << "no visible control " << path;
        const Vec2 p = c->globalRect().center();
        // Compared by identity: anything lying over the centre, even a child of the control, fails
        // the tap, and the message names what was hit.
        Control* hit = game.tree.hitTest(p);
        if (hit != c) {
            return ::testing::AssertionFailure()
                   << path << " does not take the tap: " << (hit ? hit->name : "nothing")
                   << " does";
        }
        game.tree.pointerDown(p);
        game.tree.pointerUp(p);
        // The loop does the work it holds back for the end of a handler, such as a due save,
        // before any time passes and before the next tap.
        game.loop.handlerReturned();
        run(0.05);
        listenToOpenPopups();
        return ::testing::AssertionSuccess();
    }
    void taps(const std::vector<std::string>& paths) {
        // ASSERT_TRUE leaves just this function, so a failed tap skips the remaining paths but not
        // the caller, which has to ask HasFatalFailure() itself.
        for (const std::string& p : paths) ASSERT_TRUE(tap(p));
    }

    std::string label(const std::string& path) {
        auto* l = dynamic_cast<Label*>(control(path));
        // A label that is absent or hidden gives a text with its path in it, so the comparison in
        // the case fails and says which label was meant.
        return l ? l->text : std::string("<no label " + path + ">");
    }
    Button& button(const std::string& path) {
        auto* b = dynamic_cast<Button*>(control(path));
        // A reference cannot stand for "none", so a wrong path throws and GoogleTest reports the
        // case as failed. A disabled button is still found, since the search filters by visibility
        // alone.
        if (!b) throw std::logic_error("no button " + path);
        return *b;
    }
    // A new city screen, as re-entering the city builds it.
    void rebuildCity() {
        heard.clear();
        enter();
    }
    FeaturePopup* feature(const std::string& cityButton) { return city->builtFeature(cityButton); }
    bool isOpen(const std::string& cityButton) {
        FeaturePopup* p = feature(cityButton);
        // A screen the city has no popup for yet counts as closed.
        return p && p->isOpen();
    }

    // A battle of the idle map, left running while the player went back to
    // the city; `decided`: it was fought out meanwhile but not yet closed.
    void battleLeftRunningInTheCity(bool decided) {
        makeHeroStrong();
        city->GuaJiShow();
        ASSERT_TRUE(runUntil([this] { return battle().warBegin; }, 30));
        city->ZhuChengShow();
        if (decided) {
            // Two flags matter here: attakWarBegin drops once the fight is decided, while the
            // battle's own warBegin stays up until the battle is closed. The wait stops in the gap
            // between them, which is the state the tower cases tell apart from a fight still going
            // on.
            ASSERT_TRUE(runUntil([this] { return !game.gameGlobal.attakWarBegin; }, 60));
            ASSERT_TRUE(battle().warBegin) << "the city view does not close battles";
        } else {
            ASSERT_TRUE(game.gameGlobal.attakWarBegin);
        }
    }

    // `pz` is the quality: "b" is shown as 白 and "lv" is the green one. With an empty `pz` setPz()
    // is not called, which gives the piece without a quality that the decompose case needs.
    Item piece(const std::string& name, const std::string& pz) {
        Item it(7, Json{{"daojvname", name}, {"daojvshuliang", 1}});
        if (!pz.empty()) it.setPz(pz);
        return it;
    }
    SlotList& inv() { return game.daojvlan.daojvlan; }
    // Clears the worn equipment as well as the bag, so that slot numbers, counts and the worn slot
    // checked after "wear best" depend on nothing but the pieces the case puts in.
    void emptyBag() {
        for (Slot& s : inv()) s.reset();
        for (Slot& s : game.daojvlan.zhuangbeilan) s.reset();
    }

private:
    // Depth first in child order, and the first match wins: a name deep inside an earlier child is
    // found before a later sibling of the same name. A hidden or freed node is skipped with
    // everything below it; `n` itself is not tested.
    static Node* visibleNamed(Node& n, const std::string& name) {
        for (const auto& c : n.children()) {
            if (!c->visible || c->freed()) continue;
            if (c->name == name) return c.get();
            if (Node* f = visibleNamed(*c, name)) return f;
        }
        return nullptr;
    }
    // Called after every tap, because the tap may have built a popup whose tips would otherwise go
    // unheard. Features not built yet come back as nullptr and are passed over.
    void listenToOpenPopups() {
        for (const CityButtonRow& row : cityButtonTable())
            if (FeaturePopup* p = feature(row.name)) listen(*p);
    }
};

struct Case {
    const char* name;
    // May be nullptr when the fresh city is enough. It may also tap, for steps that must come
    // before a change to the record.
    std::function<void(RulesThroughScreensTest&)> given;
    std::vector<std::string> taps;
    // Called without a check, so every row has to supply it.
    std::function<void(RulesThroughScreensTest&)> then;
};

using T = RulesThroughScreensTest;

const std::vector<Case>& cases() {
    // Built on the first call, so the count taken for the instantiation below and the lookup in
    // the test body see the same rows whatever the order of static initialisation.
    static const std::vector<Case> table = {
        // --- the attributes screen ---
        {"unsaved points outlive a popup opened from the attributes screen",
         [](T& t) {
             t.record().sysxd = 5;
             t.record().ll = 10;
         },
         {"btnShuXing", "PlayerShuXing/btnLiLiangJia", "PlayerShuXing/btnSXChengHao",
          "UIChengHaoPopup/UIChengHaoPopupClose"},
         [](T& t) {
             auto& s = dynamic_cast<PlayerShuXing&>(*t.feature("btnShuXing"));
             EXPECT_TRUE(s.isOpen());
             // One press moves one point: the pending value goes from 10 to 11 and the 5 free
             // points to 4, while the record keeps its 10 because nothing was confirmed.
             EXPECT_EQ(s.pending().ll, 11);
             EXPECT_EQ(t.label("PlayerShuXing/lblShengYu"), "4");
             EXPECT_EQ(t.record().ll, 10) << "nothing saved";
         }},
        {"the city showing the attributes screen again discards unsaved points",
         [](T& t) { t.record().sysxd = 5; },
         {"btnShuXing", "PlayerShuXing/btnLiLiangJia", "PlayerShuXing/PlayerShuXingClose",
          "btnShuXing"},
         [](T& t) { EXPECT_EQ(t.label("PlayerShuXing/lblShengYu"), "5"); }},
        {"a level-up discards unsaved points",
         [](T& t) {
             t.record().sysxd = 5;
             t.record().ll = 10;
             t.record().jy = 1000;
         },
         {"btnShuXing", "PlayerShuXing/btnLiLiangJia", "PlayerShuXing/btnShengJi"},
         [](T& t) {
             EXPECT_EQ(t.record().dj, 1);
             EXPECT_EQ(t.record().ll, 11) << "the level's own point, not the pending one";
             // The level brings five free points to the 5 already there. Had the pending point
             // survived, one of these would have been spent and `ll` would be 12.
             EXPECT_EQ(t.record().sysxd, 10);
         }},
        {"a record changed under the pending points is read afresh",
         [](T& t) {
             t.record().sysxd = 5;
             t.record().ll = 10;
             // These taps stand here and not in the list because the record must change while the
             // title popup lies over a screen with a pending point; the list then only closes that
             // popup.
             ASSERT_TRUE(t.tap("btnShuXing"));
             ASSERT_TRUE(t.tap("PlayerShuXing/btnLiLiangJia"));
             ASSERT_TRUE(t.tap("PlayerShuXing/btnSXChengHao"));
             t.record().ll = 300;  // as a cloud download would replace it
         },
         {"UIChengHaoPopup/UIChengHaoPopupClose"},
         [](T& t) {
             // Not 301 and not 4 left: the pending point was made against the old record and is
             // dropped with it.
             EXPECT_EQ(t.label("PlayerShuXing/lblLiLiang"), "300");
             EXPECT_EQ(t.label("PlayerShuXing/lblShengYu"), "5");
         }},
        {"the attributes screen shows the level as a plain number",
         [](T& t) { t.record().dj = 37; },
         {"btnShuXing"},
         [](T& t) {
             EXPECT_EQ(t.label("PlayerShuXing/lblDengJi"), "37");
             EXPECT_EQ(t.label("PlayerShuXing/lblDengJiMing"), "等级");
         }},

        // --- achievements ---
        {"achievements are weighed when the city builds the screen",
         [](T& t) {
             t.record().gq1 = 1;
             t.record().gq2 = 9;
             // Opening the screen once at stage 1-9 builds it with the first goal unreached. The
             // later opening shows that same built screen, so the new stage goes unnoticed.
             ASSERT_TRUE(t.tap("btnChengJiu"));
             ASSERT_TRUE(t.tap("ChengJiuPopup/btnCJClose"));
             t.record().gq1 = 2;  // stage 2-1: level 11, past the first goal
             t.record().gq2 = 1;
         },
         {"btnChengJiu"},
         [](T& t) {
             Button& first = t.button("ChengJiuPopup/pnlCJ1_1/Button");
             EXPECT_TRUE(first.disabled) << "reached after the screen was built";
             EXPECT_EQ(first.text, "未完成");
             // The next build of the city weighs it again.
             t.rebuildCity();
             ASSERT_TRUE(t.tap("HuanYingPanel/btnHuanYingX"));  // the welcome of a new city
             ASSERT_TRUE(t.tap("btnChengJiu"));
             // Looked up again because the rebuilt city has a screen of its own; `first` belongs
             // to the one before.
             Button& again = t.button("ChengJiuPopup/pnlCJ1_1/Button");
             EXPECT_FALSE(again.disabled);
             EXPECT_EQ(again.text, "完成");
             ASSERT_TRUE(t.tap("ChengJiuPopup/pnlCJ1_1/Button"));
             EXPECT_EQ(t.lastTip(), "获得仙玉1000");
         }},

        // --- the world boss ---
        {"the world boss pressed during a special battle ends it, charges one and fights",
         [](T& t) {
             t.battleLeftRunningInTheCity(false);
             // Set by hand: the helper starts an ordinary battle of the idle map, and this marks
             // it as a special one for the boss button to end.
             t.game.gameGlobal.AttackShouLing = 1;  // the running one was the stage boss
         },
         {"btnShiJieBOSS", "ShiJieBOSSPopup/ButtonSJBOSS1"},
         [](T& t) {
             EXPECT_EQ(t.lastTip(), "每日挑战1/10");
             EXPECT_FALSE(t.isOpen("btnShiJieBOSS"));
             const GameGlobal& g = t.game.gameGlobal;
             EXPECT_EQ(g.AttackShiJieBOSS, 1);
             EXPECT_EQ(g.AttackShouLing, 0) << "the ended battle's mode goes with it";
             EXPECT_EQ(g.battleModeAsked(), BattleMode::WorldBoss);
             // The tap sets the mode at once, but the fight itself needs some game time to begin.
             EXPECT_TRUE(t.runUntil([&] { return t.battle().warBegin && g.attakWarBegin; }, 3));
         }},

        // --- the tower ---
        {"a floor picked while a battle is being fought is refused",
         [](T& t) { t.battleLeftRunningInTheCity(false); },
         {"btnWuShenTan", "AttakSelectScene/Button1"},
         [](T& t) {
             EXPECT_EQ(t.lastTip(), "正在进行挑战...");
             EXPECT_EQ(t.game.gameGlobal.AttackGuanQia, 0);
         }},
        {"a floor picked after the battle was decided starts the tower",
         [](T& t) { t.battleLeftRunningInTheCity(true); },
         {"btnWuShenTan", "AttakSelectScene/Button1"},
         [](T& t) {
             // The battle's warBegin was still true at the tap, so the refusal has to go by
             // whether a fight is being fought, not by whether a battle is still open.
             EXPECT_NE(t.lastTip(), "正在进行挑战...");
             EXPECT_EQ(t.game.gameGlobal.AttackGuanQia, 1);
             EXPECT_TRUE(t.runUntil([&] { return t.battle().isWuShenTa; }, 3));
         }},

        // --- the events panel ---
        {"a claimed row keeps its caption and goes disabled; done and undone differ in colour",
         nullptr,
         {"btnHuoDong", "HuoDongPanel/pnlHD7/ButtonHDSongFaBaoSuiPian"},
         [](T& t) {
             Button& claim = t.button("HuoDongPanel/pnlHD7/ButtonHDSongFaBaoSuiPian");
             EXPECT_TRUE(claim.disabled);
             EXPECT_EQ(claim.text, "领取") << "caption unchanged by the claim";
             EXPECT_EQ(t.tips[t.tips.size() - 1], "完成任务，获得法宝碎片10000");
             // Opened again: the done row says so, the undone one too, in
             // colours of their own.
             ASSERT_TRUE(t.tap("HuoDongPanel/HuoDongPanelClose"));
             ASSERT_TRUE(t.tap("btnHuoDong"));
             // The same button object as before the panel was closed: the caption changes on
             // reopening, not on the claim.
             EXPECT_EQ(claim.text, "已完成");
             Button& undone = t.button("HuoDongPanel/pnlHD1/ButtonSD");
             EXPECT_EQ(undone.text, "完成");
             // Both rows end up disabled, so caption and colour alone tell them apart. Here 完成
             // labels the undone row, whereas on the achievements screen it labels a reward ready
             // to be claimed.
             EXPECT_TRUE(undone.disabled);
             auto& doneLine = dynamic_cast<Label&>(*t.control("HuoDongPanel/pnlHD7/lblPHB5"));
             auto& undoneLine = dynamic_cast<Label&>(*t.control("HuoDongPanel/pnlHD1/lblPHB5"));
             EXPECT_NE(doneLine.color, undoneLine.color);
         }},

        // --- pets and partners ---
        {"resting a pet slot filled by default clears it",
         [](T& t) {
             // Two pets are owned and none was sent out by hand, so slot 1 shows pet 0 by default.
             // Resting has to store -1, or the default would fill the slot again.
             t.record().ktcw = {0, 1};
         },
         {"btnLingShou", "ChongWuUI2/btnXiuXi1"},
         [](T& t) {
             EXPECT_EQ(t.record().pet1, -1);
             EXPECT_EQ(t.label("ChongWuUI2/pnlChuZhan1/lblChuZhan1"), "空闲");
             // The pet it showed may be deployed again: no slot shows it.
             ASSERT_TRUE(t.tap("ChongWuUI2/tBtnChongWu1"));
             ASSERT_TRUE(t.tap("ChongWuUI2/btnChuZhan2"));
             // Buttons count from 1 and pets from 0, so tBtnChongWu1 sends out pet 0.
             EXPECT_EQ(t.record().pet2, 0);
         }},
        {"resting a partner slot filled by default clears it",
         [](T& t) {
             t.record().ktp = {0, 2};
         },
         {"btnHuoBan", "HuoBanUI2/btnXiuXi1"},
         [](T& t) {
             // The first slot of the partner screen is kept in `player2`.
             EXPECT_EQ(t.record().player2, -1);
             EXPECT_EQ(t.label("HuoBanUI2/pnlChuZhan1/lblChuZhan1"), "空闲");
         }},
        {"a pet without skills learns after a comma and shows no empty entry",
         [](T& t) {
             t.record().ktcw = {0, 2};  // 草精灵 has no skill
             t.game.ggInfo.SetWuPin("dj-lsyj-bs", 20);
         },
         {"btnLingShou", "ChongWuUI2/tBtnChongWu3", "ChongWuUI2/btnLWJN",
          "ChongWuLingWu/tBtnItemLSYJ1"},
         [](T& t) {
             const PetRecord* pet = t.game.ggInfo.GetChongWuObj("草精灵");
             ASSERT_NE(pet, nullptr);
             // Learning succeeds 80% of the time, so one tap is not enough to rely on. Twenty
             // failures in a row have a chance of 0.2 to the 20th, about 1 in 10^14, and the items
             // granted above cover that many tries.
             for (int i = 0; i < 20 && pet->jn.empty(); ++i) {
                 ASSERT_TRUE(t.tap("ChongWuLingWu/btnShiYongLSYJ"));
                 pet = t.game.ggInfo.GetChongWuObj("草精灵");
             }
             ASSERT_FALSE(pet->jn.empty());
             EXPECT_TRUE(pet->jn.starts_with("，")) << pet->jn;
             EXPECT_EQ(t.label("ChongWuLingWu/lblLingWuName"), "草精灵  领悟成功率：80%");
             ASSERT_TRUE(t.tap("ChongWuLingWu/btnCloseLWJN"));
             // The stored text starts with the separator even for the first skill. The full-width
             // comma takes several bytes, so its size() is cut off instead of one character; the
             // second label stays empty because the part before the comma must not count as a
             // skill.
             EXPECT_EQ(t.label("ChongWuUI2/lblJiNeng1"), pet->jn.substr(std::string("，").size()));
             EXPECT_EQ(t.label("ChongWuUI2/lblJiNeng2"), "");
         }},

        // --- the bag ---
        {"wear best says nothing; ButtonSava and ButtonCanel only save",
         [](T& t) {
             t.emptyBag();
             t.inv()[0] = t.piece("zb-toukui10", "b");
         },
         {"btnItem", "DaoJuLanForm/btnYiJianChuanDai", "DaoJuLanForm/ButtonSava",
          "DaoJuLanForm/ButtonCanel"},
         [](T& t) {
             EXPECT_TRUE(t.tips.empty()) << t.lastTip();
             EXPECT_TRUE(t.game.daojvlan.zhuangbeilan[0]);
             EXPECT_TRUE(t.isOpen("btnItem")) << "ButtonCanel leaves the bag open";
             EXPECT_EQ(t.reloadRecord().uname, t.record().uname);
         }},
        {"decompose all takes pieces without a quality whatever is ticked",
         [](T& t) {
             t.emptyBag();
             t.inv()[0] = t.piece("zb-wuqi40", "");
             t.inv()[1] = t.piece("zb-wuqi50", "b");
             t.inv()[2] = t.piece("zb-wuqi60", "lv");
             t.record().zbsp = 0;
         },
         {"btnItem", "DaoJuLanForm/btnFenJieQuanBu", "PopQueRen/cbFenJie1", "PopQueRen/cbFenJie2",
          "PopQueRen/btnQueRen"},
         [](T& t) {
             EXPECT_FALSE(t.inv()[0]) << "no quality";
             EXPECT_TRUE(t.inv()[1]) << "white, untouched box";
             EXPECT_FALSE(t.inv()[2]) << "green, ticked";
             // 4 for zb-wuqi40 and 6 for zb-wuqi60, counted from the zero set above, so any yield
             // from the white piece would show in the sum.
             EXPECT_EQ(t.record().zbsp, 4 + 6);
         }},
        {"repair grants the level-10 set beside a level-100 helmet",
         [](T& t) {
             t.emptyBag();
             t.record().wst = {1};
             t.inv()[0] = t.piece("zb-toukui100", "b");
         },
         {"btnItem", "DaoJuLanForm/btnXiuFu"},
         [](T& t) {
             // Names have to be compared whole: zb-toukui100 begins with zb-toukui10, and a match
             // by prefix would count 2 here or take the helmet as already owned.
             EXPECT_EQ(t.game.daojvlan.countOf("zb-toukui10"), 1);
             EXPECT_EQ(t.game.daojvlan.countOf("zb-wuqi10"), 1);
         }},
        {"the detail panel keeps its place, so every slot still takes a tap",
         [](T& t) {
             t.emptyBag();
             t.inv()[0] = t.piece("zb-toukui10", "b");
             t.inv()[1] = t.piece("zb-wuqi10", "b");
             t.inv()[6] = t.piece("zb-shenti10", "b");
         },
         {"btnItem"},
         [](T& t) {
             auto& bag = dynamic_cast<DaoJuLanForm&>(*t.feature("btnItem"));
             // Taken before any slot is tapped, as the place the panel must still have after each
             // tap.
             const Rect home = bag.detailPanel().globalRect();
             // Each tap shows its piece; the neighbours of the slot tapped
             // before stay uncovered.
             for (const int slot : {0, 1, 6}) {
                 SCOPED_TRACE(slot);
                 // tap() makes the hit test first, so a panel that had moved over this slot would
                 // fail here. The check below leaves out the height, which may vary with the piece
                 // shown.
                 ASSERT_TRUE(t.tap("DaoJuLanForm/slot" + std::to_string(slot)));
                 const Rect d = bag.detailPanel().globalRect();
                 EXPECT_TRUE(d.x == home.x && d.y == home.y && d.w == home.w);
                 EXPECT_EQ(bag.xvhao(), slot);
                 EXPECT_EQ(bag.detailQuality(), "白");
             }
         }},

        // --- the head portrait ---
        {"the portrait confirm with nothing picked and none stored keeps the popup",
         [](T& t) { t.record().uhead.clear(); },
         {"tBtnHead", "UITouXiangPopup/btnTouXiangQueDing"},
         [](T& t) {
             EXPECT_TRUE(t.isOpen("tBtnHead"));
             ASSERT_TRUE(t.tap("UITouXiangPopup/btnTouXiang3"));
             ASSERT_TRUE(t.tap("UITouXiangPopup/btnTouXiangQueDing"));
             EXPECT_FALSE(t.isOpen("tBtnHead"));
             // The number of the picked button is stored as text, and the confirm that did nothing
             // before now closes the popup.
             EXPECT_EQ(t.record().uhead, "3");
         }},
        {"the portrait confirm with a stored portrait closes without a pick",
         [](T& t) { t.record().uhead = "7"; },
         {"tBtnHead", "UITouXiangPopup/btnTouXiangQueDing"},
         [](T& t) {
             EXPECT_FALSE(t.isOpen("tBtnHead"));
             EXPECT_EQ(t.record().uhead, "7");
         }},
    };
    return table;
}

TEST_P(RulesThroughScreensTest, Case) {
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    if (c.given) c.given(*this);
    // A failed ASSERT in `given` returns from that lambda alone, so the case has to be stopped
    // here; a `given` may also skip it.
    if (HasFatalFailure() || IsSkipped()) return;
    taps(c.taps);
    // `then` dereferences screens the taps should have opened, so it must not run after a tap has
    // failed.
    if (HasFatalFailure()) return;
    c.then(*this);
}

INSTANTIATE_TEST_SUITE_P(Table, RulesThroughScreensTest,
                         ::testing::Range(std::size_t{0}, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // The index serves as the name because the case names hold spaces,
                             // which GoogleTest does not accept. A row added in the middle
                             // renumbers those after it; the trace in the test body still gives
                             // the sentence.
                             return "case" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace xiyou::testing
