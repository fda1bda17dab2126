// The frames after the zone pick drawn ahead on the start screen: the tap's
// frame and the city's first frame find what they draw in the caches, the
// pictures are those drawn without the warm-up, the warm-up gives way to
// input, keeps its pieces cached while the player lingers and follows the
// window's size; a tap before the save key waits with the frames going on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CityWarmUp.h"
#include "app/InputHold.h"
#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "flow/StartScreen.h"
#include "render/InputMapper.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/WarmUp.h"
#include "scene/Button.h"
#include "support/Finger.h"
#include "support/TestGame.h"
#include "wiring/CityFeatures.h"

namespace xiyou {
namespace {

using testing::TestGame;

constexpr double kFrame = 1.0 / 60;

// A renderer drawing into its own picture; the size sets the pixel scale
// (405x720 is the benchmark window's, 1.125 pixels a frame unit).
struct Screen {
    explicit Screen(int w = 405, int h = 720) : target(w, h) {
        EXPECT_TRUE(target.ok()) << target.error();
        renderer = std::make_unique<Renderer>(target.renderer());
        const std::string err = renderer->open();
        EXPECT_TRUE(err.empty()) << err;
    }
    void draw(SceneTree& tree, double time) {
        renderer->draw(tree, time);
        SDL_RenderFlush(target.renderer());
    }
    OffscreenTarget target;
    std::unique_ptr<Renderer> renderer;
};

// Pixels of two same-sized pictures that differ at all.
int differing(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) n += (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF);
    }
    return n;
}

// Every piece, as if the start screen had all the time it needs.
void warmAll(WarmUp& warm, double now = 0) {
    for (int i = 0; i < 10 && !warm.done(); ++i) warm.step(60, now);
    ASSERT_TRUE(warm.done());
}

void addPieces(WarmUp& warm, Game& game) {
    CityWarmUp::addPickPieces(warm, game);
    CityWarmUp::addCityPieces(warm, cityButtonTable(),
                              game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay"));
}

SDL_Event mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

Vec2 zoneButton(Game& game) {
    return game.tree.currentScreen()->get<Button>("btnQu1").globalRect().center();
}

bool inCity(Game& game) { return dynamic_cast<MapZhuCheng*>(game.tree.currentScreen()); }

// Events need SDL's queue (the warm-up looks there for waiting input).
class WarmUpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // The texts a renderer had to make in the tap's frame and in the city's
    // first frame (drawn under the cover, as the game draws it).
    struct Firsts {
        std::uint64_t tap = 0, city = 0;
    };
    static Firsts firstFrames(Game& game, Screen& s) {
        Firsts f;
        auto made = [&] {
            const std::uint64_t before = s.renderer->text().misses();
            s.draw(game.tree, game.loop.now());
            return s.renderer->text().misses() - before;
        };
        game.tree.currentScreen()->get<Button>("btnQu1").press();
        f.tap = made();
        for (int i = 0; i < 120 && !inCity(game); ++i) {
            game.loop.advance(kFrame);
            if (!inCity(game)) s.draw(game.tree, game.loop.now());
        }
        EXPECT_TRUE(inCity(game));
        f.city = made();
        return f;
    }
};

TEST_F(WarmUpTest, TheTapAndTheCityFindWhatTheyDrawCached) {
    TestGame coldGame, warmGame;
    Screen cold, warmed;
    cold.draw(coldGame.game->tree, 0);
    warmed.draw(warmGame.game->tree, 0);
    WarmUp warm(*warmed.renderer);
    addPieces(warm, *warmGame.game);
    warmAll(warm);

    const Firsts c = firstFrames(*coldGame.game, cold);
    const Firsts w = firstFrames(*warmGame.game, warmed);
    // Without the warm-up the city makes its captions, names and labels
    // in its first frame, the tap its dimmed captions and the cover's lines.
    EXPECT_GE(c.city, 20u);
    EXPECT_GE(c.tap, 4u);
    // With it: only the lines whose words come with the tap (the cover's
    // tip) or from the save (the combat power, the offline rate).
    EXPECT_LE(w.tap, 2u);
    EXPECT_LE(w.city, 2u);
}

TEST_F(WarmUpTest, FramesAfterTheWarmUpLookAsWithoutIt) {
    TestGame tg;
    Game& game = *tg.game;
    Screen plain, warmed;
    WarmUp warm(*warmed.renderer);
    addPieces(warm, game);
    warmAll(warm);

    auto same = [&](const char* what) {
        const double t = game.loop.now();
        plain.draw(game.tree, t);
        warmed.draw(game.tree, t);
        SDL_Surface* a = plain.target.surface();
        EXPECT_EQ(differing(a, warmed.target.surface()), 0) << what;
    };
    same("start screen");
    game.tree.currentScreen()->get<Button>("btnQu1").press();
    same("the tap's frame");
    for (int i = 0; i < 120 && !inCity(game); ++i) {
        game.loop.advance(kFrame);
        warm.step(60, game.loop.now());  // the warm-up may go on under the cover
        same("under the cover");
    }
    ASSERT_TRUE(inCity(game));
    tg.run(1);
    same("the city");
}

TEST_F(WarmUpTest, PiecesStayCachedWhileThePlayerLingers) {
    // Long after the warm-up the caches would have let its pieces go; the
    // touches keep them.
    for (const bool touches : {true, false}) {
        SCOPED_TRACE(touches ? "touched" : "untouched");
        TestGame tg;
        Screen s;
        WarmUp warm(*s.renderer);
        addPieces(warm, *tg.game);
        warmAll(warm);
        Node nothing("nothing");
        double now = 0;
        for (int i = 0; i < 1200; ++i) {  // twenty seconds of frames
            now += kFrame;
            s.renderer->drawSubtree(nothing, now);
            if (touches) warm.step(60, now);
        }
        const Firsts f = firstFrames(*tg.game, s);
        if (touches) {
            EXPECT_LE(f.city, 2u);
        } else {
            EXPECT_GE(f.city, 20u);
        }
    }
}

TEST_F(WarmUpTest, GivesWayToInputAndKeepsToItsBudget) {
    TestGame tg;
    Screen s;
    WarmUp warm(*s.renderer);
    addPieces(warm, *tg.game);
    ASSERT_GT(warm.pieces(), 20u);

    SDL_Event press = mouse(SDL_MOUSEBUTTONDOWN, {10, 10});
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    warm.step(60, 0);
    EXPECT_EQ(warm.drawnInPass(), 0u);  // the input's turn comes first
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // A budget spent at once still finishes the piece it started.
    warm.step(1e-12, 0);
    EXPECT_EQ(warm.drawnInPass(), 1u);
    warmAll(warm);
    EXPECT_EQ(warm.drawnInPass(), warm.pieces());

    // Done: nothing is drawn again before the touch is due.
    const std::uint64_t hits = s.renderer->text().hits();
    warm.step(60, WarmUp::kTouchInterval / 2);
    EXPECT_EQ(s.renderer->text().hits(), hits);
    warm.step(60, WarmUp::kTouchInterval * 2);
    EXPECT_GT(s.renderer->text().hits(), hits);
}

TEST_F(WarmUpTest, EveryPieceIsDueAgainWhenWhatItMadeIsLost) {
    struct Case {
        const char* what;
        void (*lose)(Screen&, WarmUp&);
    };
    const Case cases[] = {
        // The window grew: what was made at the old size is no use.
        {"another window size",
         [](Screen& s, WarmUp&) { SDL_RenderSetLogicalSize(s.target.renderer(), 240, 427); }},
        // The device lost its textures: the caches were emptied.
        {"textures lost",
         [](Screen& s, WarmUp& w) {
             s.renderer->dropTextures();
             w.dropTextures();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame tg;
        Screen s;
        WarmUp warm(*s.renderer);
        addPieces(warm, *tg.game);
        warmAll(warm);
        c.lose(s, warm);
        warm.step(1e-12, 0);
        EXPECT_FALSE(warm.done());
        EXPECT_EQ(warm.drawnInPass(), 1u);
        warmAll(warm);
        const Firsts f = firstFrames(*tg.game, s);
        EXPECT_LE(f.city, 2u);
    }
}

TEST_F(WarmUpTest, AClickInTheFirstFrameStillPicksTheZone) {
    // The shell's turns as the app runs them, the click before anything was
    // warmed.
    TestGame tg;
    Game& game = *tg.game;
    Screen s;
    CityWarmUp warmUp(game, *s.renderer);
    InputMapper input(game.tree, nullptr);
    const Vec2 at = zoneButton(game);
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, at)));
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONUP, at)));
    game.loop.handlerReturned();
    EXPECT_FALSE(warmUp.done());
    for (int i = 0; i < 120 && !inCity(game); ++i) {
        game.loop.advance(kFrame);
        s.draw(game.tree, game.loop.now());
        warmUp.idle(false, false, kFrame, game.loop.now());
    }
    ASSERT_TRUE(inCity(game));
    EXPECT_EQ(game.gameGlobal.quHao, "");
    warmUp.idle(false, false, kFrame, game.loop.now());
    EXPECT_FALSE(warmUp.active());  // the city's caches are its own now
}

TEST_F(WarmUpTest, AfterThePickTheRecordsLinesAreDrawnAheadUnderTheCover) {
    // The shell's turns: the start screen's pieces warmed in turns that drew
    // nothing; after the tap every turn draws (the cover moves), and the
    // head panel as the record fills it is drawn in the room they leave.
    TestGame tg;
    Game& game = *tg.game;
    game.ggInfo.playerData.jy = 7;  // a bar partly filled, a power of its own
    Screen s;
    CityWarmUp warmUp(game, *s.renderer);
    double now = 0;
    s.draw(game.tree, now);
    for (int i = 0; i < 2000 && !warmUp.done(); ++i) warmUp.idle(false, false, 1, now += kFrame);
    ASSERT_TRUE(warmUp.done());
    testing::Finger finger(game.tree);
    ASSERT_TRUE(finger.tap(*game.tree.currentScreen(), "btnQu1"));
    std::uint64_t before = 0;
    for (int i = 0; i < 120 && !inCity(game); ++i) {
        game.loop.advance(kFrame);
        before = s.renderer->text().misses();
        s.draw(game.tree, game.loop.now());
        warmUp.idle(true, false, kFrame, now += kFrame);
    }
    ASSERT_TRUE(inCity(game));
    // The frame that showed the city made no text of its own.
    EXPECT_EQ(s.renderer->text().misses(), before);
}

TEST_F(WarmUpTest, ATapBeforeTheSaveKeyWaitsWithTheFramesGoingOn) {
    TestGame tg;
    Game& game = *tg.game;
    InputMapper input(game.tree, nullptr);
    bool keyReady = false;
    InputHold hold([&keyReady] { return keyReady; });
    auto dispatch = [&](const SDL_Event& e) {
        if (hold.hold(e)) return;
        if (input.handle(e)) game.loop.handlerReturned();
    };
    const Vec2 at = zoneButton(game);
    auto& zone = game.tree.currentScreen()->get<Button>("btnQu1");
    auto& loading = game.tree.currentScreen()->get<Label>("LabelLoading");
    const std::string dots = loading.text;

    dispatch(mouse(SDL_MOUSEBUTTONDOWN, at));
    dispatch(mouse(SDL_MOUSEBUTTONUP, at));
    EXPECT_TRUE(hold.holding());
    tg.run(0.5);
    // The button shows pressed, the dots run, the saves are not read yet.
    EXPECT_TRUE(zone.isDown());
    EXPECT_NE(loading.text, dots);
    EXPECT_FALSE(zone.disabled);
    EXPECT_TRUE(hold.due().empty());

    keyReady = true;
    for (const SDL_Event& e : hold.due()) dispatch(e);
    EXPECT_FALSE(hold.holding());
    EXPECT_TRUE(zone.disabled);  // picked
    tg.run(1);
    EXPECT_TRUE(inCity(game));
}

TEST(InputHold, HoldsFromTheFirstReleaseUntilTheKeyIsReady) {
    bool ready = false;
    InputHold hold([&ready] { return ready; });
    auto ev = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Step {
        Uint32 type;
        bool held;
    };
    const std::vector<Step> before = {
        {SDL_MOUSEBUTTONDOWN, false}, {SDL_MOUSEMOTION, false}, {SDL_KEYDOWN, false},
        {SDL_FINGERDOWN, false},      {SDL_FINGERUP, true},     {SDL_MOUSEMOTION, true},
        {SDL_MOUSEBUTTONDOWN, true},  {SDL_WINDOWEVENT, true},  {SDL_MOUSEBUTTONUP, true},
    };
    std::vector<Uint32> expected;
    for (const Step& s : before) {
        EXPECT_EQ(hold.hold(ev(s.type)), s.held) << s.type;
        if (s.held) expected.push_back(s.type);
    }
    EXPECT_TRUE(hold.due().empty());

    ready = true;
    // Behind what waits, in order, until it was handed on.
    EXPECT_TRUE(hold.hold(ev(SDL_KEYUP)));
    expected.push_back(SDL_KEYUP);
    std::vector<Uint32> got;
    for (const SDL_Event& e : hold.due()) got.push_back(e.type);
    EXPECT_EQ(got, expected);
    for (Uint32 type : {SDL_MOUSEBUTTONUP, SDL_FINGERUP, SDL_MOUSEMOTION}) {
        EXPECT_FALSE(hold.hold(ev(type)));
    }
    ready = false;  // once ready, always
    EXPECT_FALSE(hold.hold(ev(SDL_MOUSEBUTTONUP)));
}

}  // namespace
}  // namespace xiyou
