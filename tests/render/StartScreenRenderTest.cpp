// The real start screen, drawn headless: a picture, not a blank frame.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "scene/Button.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

using testing::RenderFixture;
using testing::TestGame;

class StartScreenRenderTest : public RenderFixture {};

TEST_F(StartScreenRenderTest, IsAColourfulPictureWithItsTitleDrawn) {
    TestGame t;
    Game& g = *t.game;
    t.run(0.35);
    draw(g.tree, g.loop.now());
    const PictureStats all = PixelOps::stats(surface());
    EXPECT_GT(all.distinctColours, 2000u);
    EXPECT_GT(all.meanLuma, 40);
    EXPECT_LT(all.meanLuma, 220);

    // The title's area with and without the title: the text is there.
    SDL_Surface* with = snapshot();
    auto& title = g.tree.currentScreen()->get<Label>("lblTitle");
    title.visible = false;
    draw(g.tree, g.loop.now());
    const SDL_Rect titleArea{40, 110, 280, 70};
    const int changed = differing(with, surface(), titleArea);
    SDL_FreeSurface(with);
    EXPECT_GT(changed, 2500) << "the title should cover a good part of its box";
    // Gold: the middle of the title's strokes is bright and warm.
    title.visible = true;
    draw(g.tree, g.loop.now());
    int gold = 0;
    for (int y = titleArea.y; y < titleArea.y + titleArea.h; ++y) {
        for (int x = titleArea.x; x < titleArea.x + titleArea.w; ++x) {
            const std::uint32_t p = pixel(x, y);
            const int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
            gold += (r > 230 && gr > 180 && b < 140) ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 800);
}

TEST_F(StartScreenRenderTest, ZoneButtonsAreGoldAndTheirTextIsDark) {
    TestGame t;
    Game& g = *t.game;
    draw(g.tree);
    // Inside btnQu1 (70,360 220x54), away from the text: the gold body.
    const std::uint32_t body = pixel(90, 372);
    EXPECT_GT((body >> 16) & 0xFF, 200u);
    EXPECT_GT((body >> 8) & 0xFF, 150u);
    // The caption's strokes are the darkest pixels of the button's middle row band.
    int darkest = 255;
    for (int x = 120; x < 240; ++x) {
        for (int y = 380; y < 396; ++y) darkest = std::min(darkest, luma(pixel(x, y)));
    }
    EXPECT_LT(darkest, 90);
}

TEST_F(StartScreenRenderTest, SecondFrameDrawsTextFromTheCache) {
    TestGame t;
    Game& g = *t.game;
    draw(g.tree);
    const auto misses = renderer->text().misses();
    const auto hits = renderer->text().hits();
    EXPECT_GT(misses, 5u);
    draw(g.tree);
    EXPECT_EQ(renderer->text().misses(), misses) << "nothing changed: no text rendered again";
    EXPECT_GE(renderer->text().hits() - hits, misses);
    // The loading label moves on: exactly its new text is rendered.
    t.run(0.31);
    draw(g.tree);
    EXPECT_EQ(renderer->text().misses(), misses + 1);
}

TEST_F(StartScreenRenderTest, PrivacyPopupDimsTheScreenBehindIt) {
    TestGame t;
    Game& g = *t.game;
    draw(g.tree);
    const int before = luma(pixel(5, 330));
    g.tree.currentScreen()->get<Button>("btnYSCL").press();
    g.loop.handlerReturned();
    draw(g.tree);
    const int after = luma(pixel(5, 330));
    EXPECT_LT(after, before * 0.6 + 1);
    // The popup's paper is light (its text is dark on it).
    EXPECT_GT(luma(pixel(180, 500)), 170);
}

}  // namespace
}  // namespace xiyou
