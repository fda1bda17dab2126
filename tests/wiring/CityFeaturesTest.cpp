// Every control a player can see answers a finger: for the city in both
// views and for every screen its button table opens (and every popup those
// screens open in turn), each visible, enabled control with a press handler
// receives a press delivered at the centre of its on-screen rectangle
// through the scene tree's input routing. A control that legitimately
// cannot be reached is listed below with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rules/ChengJiu.h"
#include "rules/HuoDong.h"
#include "rules/YouJianXiang.h"
#include "scene/FeaturePopup.h"
#include "scene/Shapes.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Controls no finger needs to reach where they stand, by name.
const std::map<std::string, std::string>& unreachable() {
    static const std::map<std::string, std::string> reasons = {};
    return reasons;
}

bool hasPressHandler(const Control& c) {
    if (const auto* b = dynamic_cast<const Button*>(&c)) {
        if (b->disabled) return false;
        return b->signalPressed.connectionCount() + b->signalButtonDown.connectionCount() +
                   b->signalToggled.connectionCount() >
               0;
    }
    if (const auto* cb = dynamic_cast<const CheckBox*>(&c)) return !cb->disabled;
    return c.kind() == NodeKind::TextField || c.kind() == NodeKind::ColorPicker;
}

void collect(Node& n, std::vector<Control*>& out) {
    if (!n.visible || n.freed()) return;
    if (auto* c = dynamic_cast<Control*>(&n); c && c->handlesPress() && hasPressHandler(*c)) {
        out.push_back(c);
    }
    for (const auto& child : n.children()) collect(*child, out);
}

class EveryControlTest : public CityTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { enter(); }

    // Checks every pressable control shown under `root`; returns how many.
    int checkAll(Node& root, const std::string& where) {
        std::vector<Control*> controls;
        collect(root, controls);
        int checked = 0;
        for (Control* c : controls) {
            if (!c->visibleInTree()) continue;
            if (unreachable().count(c->name)) continue;
            finger.bringIntoView(*c);
            EXPECT_TRUE(finger.reaches(*c)) << where;
            // The press itself, slid off before the release: the control
            // takes it and nothing fires.
            if (auto* b = dynamic_cast<Button*>(c); b && !b->holdRepeat && finger.reaches(*b)) {
                game.tree.pointerDown(Finger::aim(*b));
                EXPECT_TRUE(b->isDown()) << where << ": " << b->name << " did not take the press";
                game.tree.pointerUp({-100, -100});
                game.loop.handlerReturned();
            }
            ++checked;
        }
        return checked;
    }

    const CityButtonRow& row() {
        for (const CityButtonRow& r : city->buttonTable()) {
            if (r.name == GetParam()) return r;
        }
        throw std::logic_error("no row " + GetParam());
    }

    // Opens the row's screen as a player does: its city button, or (a row
    // another screen opens) through the host.
    FeaturePopup* openRow() {
        const CityButtonRow& r = row();
        if (r.place == CityPlace::Hidden && r.name != "btnYSCL") return city->openFeature(r.name);
        if (r.place == CityPlace::Bottom || r.place == CityPlace::Head) {
            EXPECT_TRUE(finger.tap(*city, "btnHome"));
        }
        if (city->nowCurrScene != 0) EXPECT_TRUE(finger.tap(*city, "btnHome"));
        EXPECT_TRUE(finger.tap(*city, r.name));
        run(0.1);
        return game.tree.topPopup();
    }
};

TEST_F(CityTest, EveryControlOfTheCityInBothViewsTakesATapAtItsCentre) {
    enter();
    auto check = [this](const char* view) {
        std::vector<Control*> controls;
        collect(*city, controls);
        int n = 0;
        for (Control* c : controls) {
            if (!c->visibleInTree() || unreachable().count(c->name)) continue;
            EXPECT_TRUE(finger.reaches(*c)) << view;
            ++n;
        }
        EXPECT_GT(n, 10) << view;
    };
    check("the city view");
    ASSERT_TRUE(finger.tap(*city, "btnGuaJi"));
    run(0.1);
    check("the idle map");
}

TEST_P(EveryControlTest, EveryControlOfTheScreenAndItsPopupsTakesATapAtItsCentre) {
    FeaturePopup* screen = openRow();
    ASSERT_NE(screen, nullptr) << GetParam() << " opened nothing";
    ASSERT_TRUE(screen->isOpen());
    EXPECT_GT(checkAll(*screen, GetParam()), 0);

    // Each button of the screen in turn: what opens over the screen is
    // checked the same way, then closed.
    std::vector<Control*> controls;
    collect(*screen, controls);
    std::vector<std::string> names;
    for (Control* c : controls) {
        if (dynamic_cast<Button*>(c) && c != screen->closeButton()) names.push_back(c->name);
    }
    std::set<std::string> seen{screen->name};
    for (const std::string& name : names) {
        if (!screen->isOpen()) screen = openRow();
        if (!screen || !screen->isOpen()) break;
        auto* b = screen->findAs<Button>(name);
        if (!b || !b->visibleInTree() || b->disabled) continue;
        finger.bringIntoView(*b);
        if (!finger.reaches(*b)) continue;  // reported above
        finger.tap(*b);
        run(0.1);
        FeaturePopup* top = game.tree.topPopup();
        if (top && top != screen && seen.insert(top->name).second) {
            checkAll(*top, GetParam() + " > " + name + " > " + top->name);
        }
        for (FeaturePopup* p : game.tree.openPopups()) {
            if (p != screen) p->close();
        }
        run(0.05);
    }
}

// The red dots: each button's dot shows while its screen has something for
// the player, and goes once it has not, following the record as it changes.
struct BadgeCase {
    const char* button;
    const char* dot;
    std::function<void(Game&)> give;  // makes the screen have something
};

class BadgeTest : public CityTest, public ::testing::WithParamInterface<BadgeCase> {
protected:
    void SetUp() override {
        enter();
        // A player with nothing to claim or spend.
        for (const HuoDongRow& row : huoDongRows()) LingQuHuoDong(game.ggInfo, row);
        for (const ChengJiuGoal& goal : chengJiuGoals()) ChengJiuLingQu(game.ggInfo, goal);
        PlayerRecord& p = record();
        p.jy = 0;
        p.sysxd = 0;
        p.fbsp = 0;
        p.mxy = 0;
        changed();
    }
    // A saved structure changed: the city hears it and refreshes on the next frame.
    void changed() {
        game.saves.baocunshujv_info();
        game.saves.baocunshujv_renwu();
        game.loop.handlerReturned();
        run(0.1);
    }
};

TEST_P(BadgeTest, TheDotShowsWhileTheScreenHasSomethingForThePlayer) {
    const BadgeCase& c = GetParam();
    Shape& dot = city->get<Shape>(c.dot);
    EXPECT_FALSE(dot.visible) << c.button << " has a dot with nothing to do";
    c.give(game);
    changed();
    EXPECT_TRUE(dot.visible) << c.button;
    EXPECT_TRUE(dot.parent() == city->findAs<Button>(c.button));
}

const BadgeCase kBadges[] = {
    {"btnShuXing", "sprShuXingHongDian", [](Game& g) { g.ggInfo.playerData.jy = 1e6; }},
    {"btnShuXing", "sprShuXingHongDian", [](Game& g) { g.ggInfo.playerData.sysxd = 5; }},
    {"btnHuoDong", "sprHuoDongHongDian",
     [](Game& g) {
         // A new day: the login task is there to claim again.
         g.ggInfo.rwUserData.setEntries({});
         g.ggInfo.SetRenWuAdd("每日登录", 1);
     }},
    {"btnYouJian", "sprYouJianHongDian",
     [](Game& g) {
         YouJianXiang(g.ggInfo.playerData, g.daojvlan, g.saves)
             .send(1767225600, "系统邮件", "宝图一张", g.daojvlan.wupinCopy("dj-bt", 1));
     }},
    {"btnChengJiu", "sprChengJiuHongDian", [](Game& g) { g.ggInfo.playerData.gq1 = 4; }},
    {"btnShangDian", "sprShangDianHongDian", [](Game& g) { g.ggInfo.playerData.mxy = 1e6; }},
    {"UIShuXingJiNeng", "sprUIShuXingJiNengHongDian",
     [](Game& g) { g.ggInfo.playerData.jy = 1e4; }},
    {"UIShuXingFaBao", "sprUIShuXingFaBaoHongDian",
     [](Game& g) { g.ggInfo.playerData.fbsp = 1e6; }},
    {"UIShuXingFeiSheng", "sprUIShuXingFeiShengHongDian",
     [](Game& g) { g.ggInfo.playerData.dj = 100; }},
};

INSTANTIATE_TEST_SUITE_P(CityFeatures, BadgeTest, ::testing::ValuesIn(kBadges),
                         [](const auto& info) {
                             return std::string(info.param.button) + std::to_string(info.index);
                         });

std::vector<std::string> rowsWithScreens() {
    std::vector<std::string> out;
    for (const CityButtonRow& r : cityButtonTable()) {
        if (r.feature) out.push_back(r.name);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(CityFeatures, EveryControlTest, ::testing::ValuesIn(rowsWithScreens()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace xiyou::testing
