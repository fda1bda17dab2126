// A still backdrop is not copied where an opaque picture drawn later in the
// same frame (the bottom bar's solid middle) hides it. The frame must be the
// same pixel for pixel as one with the backdrop copied whole, whatever lies
// between them in the draw order, and a picture that moved, faded or went
// away since the last frame must not leave a hole behind: those are the
// faults these tests catch.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "render/BakedTexture.h"
#include "scene/Widgets.h"
#include "support/CityEntry.h"
#include "support/Finger.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

using testing::RenderFixture;
using testing::TestGame;

constexpr double kFrame = 1.0 / 60;

TEST(LargestOpaqueTest, FindsTheBiggestRectangleOfFullAlphaOnly) {
    // Pictures as rows of alpha: '#' 255, '+' 254 (a soft edge), '.' 0.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        SDL_Rect want;
    };
    const Case cases[] = {
        {"all opaque", {"####", "####", "####"}, {0, 0, 4, 3}},
        {"nothing opaque", {"....", "++++"}, {0, 0, 0, 0}},
        {"soft rim around a solid middle", {"++++++", "+####+", "+####+", "++++++"}, {1, 1, 4, 2}},
        {"rounded corners: the tall middle beats the wide one",
         {".####.", "######", "######", "######", ".####."},
         {1, 0, 4, 5}},
        {"two blocks: the larger", {"##..###", "##..###", "....###"}, {4, 0, 3, 3}},
        {"one opaque column", {".#.", ".#.", ".#."}, {1, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        const int h = static_cast<int>(c.rows.size());
        const int w = static_cast<int>(c.rows[0].size());
        const int pitch = w + 3;  // rows longer than the picture are allowed
        std::vector<std::uint32_t> px(static_cast<std::size_t>(pitch) * h, 0xFF00FF00u);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const char a = c.rows[y][x];
                const std::uint32_t alpha = a == '#' ? 255 : a == '+' ? 254 : 0;
                px[static_cast<std::size_t>(y) * pitch + x] = alpha << 24 | 0x336699u;
            }
        }
        const SDL_Rect got = BakedTexture::largestOpaque(px.data(), w, h, pitch);
        EXPECT_EQ(got.w * got.h, c.want.w * c.want.h) << c.name;
        if (c.want.w * c.want.h > 0) {
            EXPECT_EQ(got.x, c.want.x) << c.name;
            EXPECT_EQ(got.y, c.want.y) << c.name;
            EXPECT_EQ(got.w, c.want.w) << c.name;
            EXPECT_EQ(got.h, c.want.h) << c.name;
        }
    }
}

class OcclusionTest : public RenderFixture {
protected:
    Game& game() { return *tg->game; }

    // The idle map with a battle on it, as the player sees it after 挂机.
    MapZhuCheng& battleOnIdleMap() {
        MapZhuCheng& city = testing::enterFirstZoneCity(game());
        for (double t = 0; t < 1; t += kFrame) game().loop.advance(kFrame);
        testing::Finger finger(game().tree);
        EXPECT_TRUE(finger.tap(city, "btnGuaJi"));
        for (double t = 0; t < 30 && !city.battle().warBegin; t += kFrame) {
            city.timerYeGuai = 0;
            game().loop.advance(kFrame);
        }
        EXPECT_TRUE(city.battle().warBegin) << "no battle started on the idle map";
        return city;
    }

    struct Frame {
        SDL_Surface* picture = nullptr;
        double overdraw = 0;
        ~Frame() {
            if (picture) SDL_FreeSurface(picture);
        }
    };
    // The same moment drawn with the backdrop copied whole, then with the
    // hidden part left out (the caches are warm both times).
    void drawBothWays(Frame& whole, Frame& holed) {
        const double t = game().loop.now();
        renderer->painter().setCountingFill(true);
        renderer->setOcclusion(false);
        draw(game().tree, t);
        whole.picture = snapshot();
        whole.overdraw = renderer->lastFrame().overdraw;
        renderer->setOcclusion(true);
        draw(game().tree, t);
        holed.picture = snapshot();
        holed.overdraw = renderer->lastFrame().overdraw;
        renderer->painter().setCountingFill(false);
    }

    std::unique_ptr<TestGame> tg = std::make_unique<TestGame>();
};

// The bottom bar's solid middle is about a tenth of the frame.
constexpr double kBarSaving = 0.05;

TEST_F(OcclusionTest, BattleFramesAreTheSameWithTheHiddenBackdropLeftOut) {
    MapZhuCheng& city = battleOnIdleMap();
    auto& bar = city.get<Panel>("pnlDiBu");
    AttakSceneYeWai& ctl = city.battle();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool saves;  // the bar still hides the backdrop under its middle
    };
    const Case cases[] = {
        {"as it plays", [] {}, true},
        {"a fighter over the bar",
         [&] {
             ASSERT_FALSE(ctl.field->children().empty());
             Node& fighter = *ctl.field->children().front();
             fighter.position.y += bar.globalRect().y + 20 - fighter.globalPosition().y;
         },
         true},
        {"a floating number over the bar",
         [&] {
             auto& n = ctl.floats->add<Label>("lblTest", "-9999", 20);
             n.size = {140, 24};
             n.position = {110 - ctl.floats->globalPosition().x,
                           bar.globalRect().y + 8 - ctl.floats->globalPosition().y};
         },
         true},
        {"the bar moved up", [&] { bar.position.y = 420; }, true},
        // Framed panels inside the popup hide the backdrop too, the bar
        // under the popup's dimming still does.
        {"a popup open over the battle",
         [&] { EXPECT_TRUE(testing::Finger(game().tree).tap(bar, "btnShuXing")); }, true},
        {"the bar faded", [&] { bar.tint.a = 200; }, false},
        {"the bar hidden", [&] { bar.visible = false; }, false},
        {"the bar recoloured",
         [&] {
             bar.fill = {30, 90, 160, 255};
         },
         true},
    };
    // Each case starts from frames drawn with the bar as it was, so that a
    // hole made for its old place or look would show.
    for (const Case& c : cases) {
        for (int f = 0; f < 3; ++f) {
            game().loop.advance(0.4);
            Frame whole, holed;
            drawBothWays(whole, holed);
        }
        c.change();
        for (int f = 0; f < 4; ++f) {
            Frame whole, holed;
            drawBothWays(whole, holed);
            EXPECT_EQ(differing(whole.picture, holed.picture, {0, 0, 360, 640}), 0)
                << c.name << ", frame " << f;
            // The first frame after a change may be the one that makes the
            // bar's new picture; the ones after use it.
            if (f > 0 && c.saves) {
                EXPECT_GT(whole.overdraw - holed.overdraw, kBarSaving) << c.name << ", frame " << f;
            }
            if (!c.saves) EXPECT_LT(whole.overdraw - holed.overdraw, kBarSaving) << c.name;
            game().loop.advance(kFrame * 7);
        }
        bar.position.y = 572;
        bar.tint.a = 255;
        bar.visible = true;
        bar.fill = {0, 0, 0, 0};
        while (game().tree.closeTopPopup()) game().loop.handlerReturned();
        game().loop.handlerReturned();
        if (Node* n = ctl.floats->find("lblTest")) ctl.floats->removeChild(*n);
    }
}

TEST_F(OcclusionTest, AnotherPixelScaleOrNoCachingCopiesTheBackdropWhole) {
    battleOnIdleMap();
    struct Case {
        const char* name;
        float scale;
        bool caching;
    };
    // Half scale: the bar's picture is made again at that scale before it
    // hides anything. No caching: no picture, no hole.
    const Case cases[] = {{"half scale", 0.5f, true}, {"no caching", 1.f, false}};
    for (const Case& c : cases) {
        SDL_RenderSetScale(target->renderer(), c.scale, c.scale);
        renderer->setLayerCaching(c.caching);
        for (int f = 0; f < 3; ++f) {
            Frame whole, holed;
            drawBothWays(whole, holed);
            EXPECT_EQ(differing(whole.picture, holed.picture, {0, 0, 360, 640}), 0)
                << c.name << ", frame " << f;
            game().loop.advance(0.3);
        }
        renderer->setLayerCaching(true);
    }
}

}  // namespace
}  // namespace xiyou
