// Still layers (the city's and the start screen's backdrops, the HUD's
// frames, button bodies, bars) are copied from textures made once. A frame
// drawn from those textures must look like the same scene drawn whole, and
// stay so after anything a cached layer shows has changed: a stale texture
// is the fault these tests catch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "city/MapZhuCheng.h"
#include "scene/Button.h"
#include "scene/Widgets.h"
#include "support/CityEntry.h"
#include "support/TestGame.h"
#include "wiring/CityFeatures.h"

namespace xiyou {
namespace {

using testing::RenderFixture;
using testing::TestGame;

constexpr double kFrame = 1.0 / 60;

// Pixels of two pictures whose colours differ by more than a shade.
int farApart(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(ra[x + c] - rb[x + c]));
            n += d > 24;
        }
    }
    return n;
}

// Soft edges land a shade apart when drawn into a texture first; a wrong
// picture differs in far more pixels than this.
constexpr int kTolerance = 360 * 640 / 400;

class LayerCacheTest : public RenderFixture {
protected:
    Game& game() { return *tg->game; }

    MapZhuCheng& enterCity() {
        MapZhuCheng& city = testing::enterFirstZoneCity(game());
        for (double t = 0; t < 3; t += kFrame) game().loop.advance(kFrame);
        return city;
    }

    // What the tree looks like now, from the caches, and drawn whole.
    struct Pair {
        SDL_Surface* cached = nullptr;
        SDL_Surface* whole = nullptr;
        ~Pair() {
            if (cached) SDL_FreeSurface(cached);
            if (whole) SDL_FreeSurface(whole);
        }
    };
    void drawBothWays(Pair& out) {
        const double t = game().loop.now();
        renderer->setLayerCaching(false);
        draw(game().tree, t);
        out.whole = snapshot();
        renderer->setLayerCaching(true);
        draw(game().tree, t);
        out.cached = snapshot();
    }
    void dump(const Pair& p, const std::string& name) {
        if (!std::getenv("XIYOU_TEST_DUMP")) return;
        Screenshot::savePng(p.whole, "/tmp/" + name + "-whole.png", nullptr);
        Screenshot::savePng(p.cached, "/tmp/" + name + "-cached.png", nullptr);
    }

    std::unique_ptr<TestGame> tg = std::make_unique<TestGame>();
};

TEST_F(LayerCacheTest, CityAndStartScreenFromTheirCachesLookAsDrawnWhole) {
    struct Case {
        const char* name;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"start",
         [&] {
             for (double t = 0; t < 3; t += kFrame) game().loop.advance(kFrame);
         }},
        {"city", [&] { enterCity(); }},
    };
    for (const Case& c : cases) {
        c.enter();
        Pair p;
        drawBothWays(p);
        dump(p, std::string("layers-") + c.name);
        EXPECT_TRUE(renderer->backdrops().lastPictureCached()) << c.name;
        EXPECT_LT(farApart(p.whole, p.cached), kTolerance) << c.name;
        // Drawn again from the same textures, the frame is the same.
        draw(game().tree, game().loop.now());
        EXPECT_EQ(differing(p.cached, surface(), {0, 0, 360, 640}), 0) << c.name;
        // Textures the device lost are made again.
        renderer->dropTextures();
        draw(game().tree, game().loop.now());
        EXPECT_EQ(differing(p.cached, surface(), {0, 0, 360, 640}), 0) << c.name;
    }
}

TEST_F(LayerCacheTest, AChangeToWhatACachedLayerShowsIsDrawnAtOnce) {
    struct Case {
        const char* name;
        std::function<void(MapZhuCheng&, Button&)> change;
    };
    const Case cases[] = {
        {"caption", [](MapZhuCheng&, Button& b) { b.text = "出战"; }},
        {"disabled", [](MapZhuCheng&, Button& b) { b.disabled = true; }},
        {"pressed",
         [this](MapZhuCheng&, Button& b) { game().tree.pointerDown(b.globalRect().center()); }},
        {"toggled",
         [](MapZhuCheng&, Button& b) {
             b.toggleMode = true;
             b.buttonPressedState = true;
         }},
        {"style", [](MapZhuCheng&, Button& b) { b.style = ButtonStyle::Danger; }},
        {"button resized",
         [](MapZhuCheng&, Button& b) {
             b.size = {160, 52};
         }},
        {"power label",
         [](MapZhuCheng& c, Button&) { c.get<Label>("lblZhanLi").text = "战力 987654"; }},
        {"experience bar",
         [](MapZhuCheng& c, Button&) {
             auto& bar = c.get<ProgressBar>("pbJingYan");
             bar.value = bar.minValue + (bar.maxValue - bar.minValue) * 0.8;
         }},
        {"bottom bar resized",
         [](MapZhuCheng& c, Button&) {
             auto& bar = c.get<Panel>("pnlDiBu");
             bar.size.y = 96;
             bar.position.y = 544;
         }},
        {"portrait frame colour",
         [](MapZhuCheng& c, Button&) {
             c.get<Panel>("pnlTouXiang").fill = {40, 90, 160, 255};
         }},
        {"window resized",
         [this](MapZhuCheng&, Button&) { SDL_RenderSetScale(target->renderer(), 1, 1); }},
    };
    for (const Case& c : cases) {
        // A fresh city with one text button of the usual kind in it, drawn
        // once from the caches so that they hold the picture before the change.
        tg = std::make_unique<TestGame>();
        MapZhuCheng& city = enterCity();
        auto& button = city.get<Node>("MainLayer").add<Button>("btnCeShi", "挂机", Vec2{120, 40});
        button.style = ButtonStyle::Primary;
        button.position = {120, 300};
        const bool rescales = std::string(c.name) == "window resized";
        SDL_RenderSetScale(target->renderer(), rescales ? 0.5f : 1.f, rescales ? 0.5f : 1.f);
        renderer->setLayerCaching(true);
        draw(game().tree, game().loop.now());
        SDL_Surface* before = snapshot();

        c.change(city, button);
        Pair p;
        // The cached frame first: it must not show what the textures held.
        draw(game().tree, game().loop.now());
        p.cached = snapshot();
        renderer->setLayerCaching(false);
        draw(game().tree, game().loop.now());
        p.whole = snapshot();
        renderer->setLayerCaching(true);
        dump(p, std::string("stale-") + c.name);
        EXPECT_GT(farApart(before, p.whole), 20) << c.name << ": the change shows nothing";
        EXPECT_LT(farApart(p.whole, p.cached), kTolerance) << c.name;
        SDL_FreeSurface(before);
        game().tree.pointerUp({0, 0});
    }
}

}  // namespace
}  // namespace xiyou
