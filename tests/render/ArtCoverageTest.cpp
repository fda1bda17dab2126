// No placeholder art: every sprite and button icon of the start screen, the
// main city (its hidden popups included), the pause overlay and a battle
// from first strike to cleared field names art the table has.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ArtCoverage.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "scene/UiBuilder.h"
#include "support/TestGame.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {
namespace {

using testing::missingArt;
using testing::TestGame;

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

void collectSpriteArt(const Node& n, std::set<std::string>& out) {
    if (n.kind() == NodeKind::Sprite || n.kind() == NodeKind::AnimatedSprite) {
        out.insert(static_cast<const Sprite&>(n).art);
    }
    for (const auto& c : n.children()) collectSpriteArt(*c, out);
}

// Walks the whole tree every step while `running` holds (at most `seconds`)
// and gathers each miss once: effects and floating parts exist only for a
// moment. `seen` gathers the sprite art met on the way.
std::set<std::string> missesWhile(TestGame& t, double seconds, const std::function<bool()>& running,
                                  std::set<std::string>* seen = nullptr) {
    std::set<std::string> misses;
    Game& g = *t.game;
    constexpr double kStep = 1.0 / 20;
    auto walk = [&] {
        for (auto& m : missingArt(g.tree.root())) misses.insert(m);
        if (seen) collectSpriteArt(g.tree.root(), *seen);
    };
    for (double s = 0; s < seconds && running(); s += kStep) {
        walk();
        g.loop.advance(kStep);
    }
    walk();
    return misses;
}

bool sawEffect(const std::set<std::string>& seen) {
    for (const auto& k : seen) {
        if (k.rfind("fx-", 0) == 0) return true;
    }
    return false;
}

std::string joined(const std::set<std::string>& lines) {
    return joined(std::vector<std::string>(lines.begin(), lines.end()));
}

TEST(ArtCoverageTest, ReportsSpritesAndIconsThatWouldDrawThePlaceholder) {
    Node root("root");
    auto& panel = root.add<Node>("panel");
    panel.add<Sprite>("sprKnown", "hero");
    panel.add<Sprite>("sprFamily", "zb-wuqi40");  // draws as zb-wuqi
    panel.add<Sprite>("sprMissing", "deco-nothing");
    auto& hidden = panel.add<AnimatedSprite>("sprHidden", "no-such-art");
    hidden.visible = false;                 // hidden parts are shown sooner or later
    panel.add<Button>("btnPlain", "确定");  // no icon: nothing to draw
    auto& iconed = panel.add<Button>("btnIcon", "");
    iconed.icon = "icon-bag";
    auto& broken = panel.add<Button>("btnBroken", "");
    broken.icon = "icon-nothing";
    panel.add<Sprite>("sprPlaceholder", "placeholder");

    const std::vector<std::string> expected = {
        "root/panel/sprMissing: sprite art \"deco-nothing\"",
        "root/panel/sprHidden: sprite art \"no-such-art\"",
        "root/panel/btnBroken: button icon \"icon-nothing\"",
        "root/panel/sprPlaceholder: sprite art \"placeholder\"",
    };
    EXPECT_EQ(missingArt(root), expected);
}

TEST(ArtCoverageTest, StartScreenHasNoPlaceholderArt) {
    TestGame t;
    Game& g = *t.game;
    ASSERT_NE(g.tree.currentScreen(), nullptr);
    const auto misses = missesWhile(t, 1, [] { return true; });
    EXPECT_TRUE(misses.empty()) << joined(misses);
}

class CityArtTest : public ::testing::Test {
protected:
    CityArtTest() : game(*t.game) {
        game.saves.setZone("");
        game.saves.duqvshujv_all();
        game.loop.handlerReturned();
        auto screen = std::make_unique<MapZhuCheng>(game, cityButtonTable());
        city = screen.get();
        game.tree.setScreen(std::move(screen));
        game.loop.handlerReturned();
        overlay = game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
    }

    TestGame t;
    Game& game;
    MapZhuCheng* city = nullptr;
    CityOverlay* overlay = nullptr;
};

TEST_F(CityArtTest, MainCityAndItsPopupsHaveNoPlaceholderArt) {
    // The popups (stage boss, offline reward, coming soon and every feature
    // of the button table, built at once) are children of the city, shown or
    // not: the walk covers them.
    city->buildAllFeatures();
    const auto misses = missesWhile(t, 1, [] { return true; });
    EXPECT_TRUE(misses.empty()) << joined(misses);
}

TEST_F(CityArtTest, PauseOverlayAndItsMenuHaveNoPlaceholderArt) {
    ASSERT_NE(overlay, nullptr);
    overlay->visible = true;
    overlay->_on_TextureButton_pressed();
    game.loop.handlerReturned();
    ASSERT_TRUE(overlay->menuShown());
    overlay->_on_btnAbout_pressed();
    game.loop.handlerReturned();
    EXPECT_TRUE(missingArt(*overlay).empty()) << joined(missingArt(*overlay));
}

TEST_F(CityArtTest, IdleMapBattleHasNoPlaceholderArt) {
    city->get<Button>("btnGuaJi").press();
    game.loop.handlerReturned();
    city->timerYeGuai = 1;
    AttakSceneYeWai& ctl = city->battle();
    bool began = false;
    std::set<std::string> seen;
    const auto misses = missesWhile(
        t, 90,
        [&] {
            began = began || ctl.warBegin;
            return !began || ctl.warBegin;
        },
        &seen);
    EXPECT_TRUE(began) << "no idle battle started";
    EXPECT_FALSE(ctl.warBegin) << "the idle battle never ended";
    EXPECT_TRUE(seen.count("hero") && sawEffect(seen)) << "the walk saw no fight";
    EXPECT_TRUE(misses.empty()) << joined(misses);
}

TEST(ArtCoverageBattleTest, BattleFromFirstStrikeToClearedFieldHasNoPlaceholderArt) {
    // A full team with treasures, as xiyou-shot's battle: magic, treasure
    // effects and every fighter's parts appear along the way.
    TestGame t;
    Game& game = *t.game;
    seasonedBattleTeam(game);

    auto screen = std::make_unique<Screen>("battleDemo");
    ui::backdrop(*screen, "bg-donghai");
    AttakSceneYeWai& ctl = screen->add<AttakSceneYeWai>(game);
    game.tree.setScreen(std::move(screen));
    ctl.warBegin = true;
    ctl.visible = true;
    ctl.showMsgEnd = false;
    ctl.startWar();
    ASSERT_FALSE(ctl.attakPlayerArr.empty());
    ASSERT_FALSE(ctl.attakEmeyArr.empty());

    std::set<std::string> seen;
    const auto misses = missesWhile(
        t, 120, [&] { return !(ctl.attakEnd && ctl.showMsgEnd); }, &seen);
    EXPECT_TRUE(ctl.attakEnd && ctl.showMsgEnd) << "the battle never ended";
    EXPECT_TRUE(seen.count("hero") && sawEffect(seen)) << "the walk saw no fight";
    EXPECT_TRUE(misses.empty()) << joined(misses);
}

}  // namespace
}  // namespace xiyou
