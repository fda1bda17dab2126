// Frames are drawn only when what they show changed: a still screen draws at
// its backdrop's ambient step, a tap draws at once, a hidden window draws
// nothing while the game runs on, and a skipped frame would have looked the
// same as the frame left on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "RenderFixture.h"
#include "city/MapZhuCheng.h"
#include "flow/StartScreen.h"
#include "render/FramePresenter.h"
#include "scene/Button.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"
#include "support/CityEntry.h"
#include "support/TestGame.h"
#include "wiring/CityFeatures.h"

namespace xiyou {
namespace {

using testing::RenderFixture;
using testing::TestGame;

constexpr double kFrame = 1.0 / 60;

class FramePresenterTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        presenter = std::make_unique<FramePresenter>(*renderer);
    }
    void TearDown() override {
        presenter.reset();
        RenderFixture::TearDown();
    }

    Game& game() { return *tg.game; }

    MapZhuCheng& enterCity() { return testing::enterFirstZoneCity(game()); }

    // One loop turn as the app runs it: the game steps, then the frame is
    // drawn when it changed. True when drawn.
    bool turn(bool shown = true) {
        game().loop.advance(kFrame);
        const bool drawn = presenter->frame(game().tree, game().loop.now(), shown);
        if (drawn) SDL_RenderFlush(target->renderer());
        return drawn;
    }
    // The frames drawn over `seconds` of 60 fps turns.
    int drawnOver(double seconds, bool shown = true) {
        int drawn = 0;
        for (double t = 0; t < seconds - 1e-9; t += kFrame) drawn += turn(shown) ? 1 : 0;
        return drawn;
    }
    // Over `seconds`, every frame skipped is drawn anyway and compared with
    // what was left on screen; returns the most pixels any skipped frame
    // would have changed.
    int worstSkippedChange(double seconds) {
        SDL_Surface* shown = nullptr;
        int worst = 0;
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            if (turn()) {
                if (shown) SDL_FreeSurface(shown);
                shown = snapshot();
                continue;
            }
            if (!shown) continue;
            draw(game().tree, game().loop.now());
            worst = std::max(worst, differing(shown, surface(), {0, 0, 360, 640}));
        }
        if (shown) SDL_FreeSurface(shown);
        return worst;
    }

    TestGame tg;
    std::unique_ptr<FramePresenter> presenter;
};

TEST_F(FramePresenterTest, StillCityDrawsOnlyAtTheAmbientStep) {
    enterCity();
    drawnOver(3);  // the entry settles
    const int drawn = drawnOver(1);
    EXPECT_GE(drawn, 1) << "the courtyard's clouds and lanterns still move";
    EXPECT_LE(drawn, static_cast<int>(kDecorationStepRate) + 1);
    EXPECT_EQ(worstSkippedChange(1), 0) << "a skipped frame would have shown something new";
}

TEST_F(FramePresenterTest, ARestingCityStepsItsAmbientMotionHalfAsOften) {
    enterCity();
    drawnOver(3);
    struct Case {
        bool resting;
        int atMost;
    };
    const Case cases[] = {{true, static_cast<int>(kDecorationStepRate / 2) + 1},
                          {false, static_cast<int>(kDecorationStepRate) + 1},
                          {true, static_cast<int>(kDecorationStepRate / 2) + 1}};
    for (const Case& c : cases) {
        game().tree.setResting(c.resting);
        drawnOver(0.5);  // the step in progress ends
        const int drawn = drawnOver(2);
        EXPECT_GE(drawn, 2) << c.resting << ": the clouds and lanterns still move";
        EXPECT_LE(drawn, 2 * c.atMost) << c.resting;
        EXPECT_EQ(worstSkippedChange(1), 0) << c.resting;
    }
}

TEST_F(FramePresenterTest, StartScreenAtRestDrawsOnlyAtTheAmbientStep) {
    drawnOver(StartScreen::kLoadingTick * (StartScreen::kLoadingTicks + 1));  // the label settles
    const int drawn = drawnOver(1);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, static_cast<int>(kDecorationStepRate) + 1);
    EXPECT_EQ(worstSkippedChange(1), 0);
}

TEST_F(FramePresenterTest, ScreenWithNoMotionDrawsNothingNew) {
    // A plain screen (no backdrop, nothing moving): one frame, then none.
    game().tree.setScreen(std::make_unique<Screen>("still"));
    auto& l = game().tree.currentScreen()->add<Label>("lbl", "静", 20);
    l.size = {100, 30};
    EXPECT_EQ(drawnOver(1), 1);
    // The game changes what is shown: the next frame draws, then rests again.
    l.text = "动";
    EXPECT_TRUE(turn());
    EXPECT_EQ(drawnOver(1), 0);
}

TEST_F(FramePresenterTest, ButtonsWithDrawnIconsDrawNothingNew) {
    // The drawn icons (pause, close, back, speed) are still shapes: a screen
    // of them alone draws once, then rests.
    game().tree.setScreen(std::make_unique<Screen>("icons"));
    double x = 0;
    for (const char* icon : {"icon-pause", "icon-close", "icon-back", "icon-speed"}) {
        auto& b = game().tree.currentScreen()->add<Button>(icon, "");
        b.icon = icon;
        b.position = {x, 0};
        b.size = {60, 60};
        x += 70;
    }
    EXPECT_EQ(drawnOver(1), 1);
    EXPECT_EQ(drawnOver(2), 0);
}

TEST_F(FramePresenterTest, ATapDrawsTheNextFrame) {
    MapZhuCheng& city = enterCity();
    drawnOver(3);
    // Turns at one instant: nothing moves between them.
    const double now = game().loop.now();
    presenter->frame(game().tree, now, true);
    ASSERT_FALSE(presenter->frame(game().tree, now, true));
    auto& btn = city.get<Button>("btnItem");
    const Vec2 at = btn.globalRect().center();
    ASSERT_EQ(game().tree.hitTest(at), &btn);
    game().tree.pointerDown(at);
    ASSERT_TRUE(btn.isDown());
    EXPECT_TRUE(presenter->frame(game().tree, now, true)) << "the button sinks at once";
    game().tree.pointerUp(at);
    game().loop.handlerReturned();
    EXPECT_TRUE(presenter->frame(game().tree, now, true)) << "the bag opens at once";
}

TEST_F(FramePresenterTest, HiddenWindowDrawsNothingWhileTimersFire) {
    enterCity();
    int fired = 0;
    Lifetime life;
    game().loop.every(0.25, life.guard(), [&] { ++fired; });
    EXPECT_EQ(drawnOver(2, false), 0);
    EXPECT_EQ(presenter->drawn(), 0);
    EXPECT_GE(fired, 7) << "the game runs on while hidden";
    // Shown again: the first turn draws, whatever was drawn before.
    EXPECT_TRUE(turn(true));
}

TEST_F(FramePresenterTest, EveryDrawnFieldChangesTheSignature) {
    SceneTree& tree = game().tree;
    tree.setScreen(std::make_unique<Screen>("s"));
    Node& screen = *tree.currentScreen();
    auto& label = screen.add<Label>("l", "文字", 16);
    label.size = {100, 20};
    auto& bar = screen.add<ProgressBar>("b", Vec2{100, 12});
    auto& pop = screen.add<Popup>("p", Vec2{200, 120});
    pop.popup();
    auto& shape = screen.add<Shape>("c", ShapeType::Circle, Vec2{20, 20});
    auto& sprite = screen.add<AnimatedSprite>("a", "fx-diyuhuo", Vec2{40, 40});
    sprite.animations["play"] = {1, false};
    auto& box = screen.add<ScrollBox>("sb", Vec2{100, 50});
    box.contentHeight = 300;
    auto& field = screen.add<TextField>("f", Vec2{100, 30});
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"label text", [&] { label.text = "别的"; }},
        {"label colour",
         [&] {
             label.color = {1, 2, 3, 255};
         }},
        {"position", [&] { label.position.x += 0.5; }},
        {"parent scale",
         [&] {
             screen.scale = {1.01, 1.01};
         }},
        {"tint",
         [&] {
             screen.tint = {200, 200, 200, 255};
         }},
        {"progress", [&] { bar.value += 1; }},
        {"popup dim", [&] { pop.dim = !pop.dim; }},
        {"shape alpha", [&] { shape.alpha = 0.5; }},
        {"hidden", [&] { shape.visible = false; }},
        {"draw order", [&] { label.zIndex = 5; }},
        {"art", [&] { sprite.art = "fx-poxuezhan"; }},
        {"animation played", [&] { sprite.play("play"); }},
        {"animation progress", [&] { sprite.step(0.1); }},
        {"scroll", [&] { box.scrollTo(40); }},
        {"text typed", [&] { field.insertText("字"); }},
        {"word being composed", [&] { field.composing = "zi"; }},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = renderer->signature(tree, 0);
        EXPECT_EQ(renderer->signature(tree, 0), before) << c.what << ": the same twice";
        c.change();
        EXPECT_NE(renderer->signature(tree, 0), before) << c.what;
    }
}

}  // namespace
}  // namespace xiyou
