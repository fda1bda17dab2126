#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "render/ArtPainter.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"

namespace xiyou {
namespace {

using testing::RenderFixture;

ArtState playing(const char* animation, double progress, bool flip = false) {
    ArtState s;
    s.animated = true;
    s.playing = true;
    s.animation = animation;
    s.progress = progress;
    s.flipH = flip;
    return s;
}

TEST(ArtPainterTest, AnimationNamesPickTheirPose) {
    const struct {
        const char* name;
        PoseKind kind;
    } cases[] = {
        {"站立", PoseKind::Idle},     {"攻击", PoseKind::Attack}, {"攻击2", PoseKind::Attack},
        {"受伤", PoseKind::Hurt},     {"死亡", PoseKind::Death},  {"行走", PoseKind::Walk},
        {"Attack", PoseKind::Attack}, {"hurt", PoseKind::Hurt},   {"death", PoseKind::Death},
        {"walk", PoseKind::Walk},     {"idle", PoseKind::Idle},   {"跳舞", PoseKind::Idle},
        {"", PoseKind::None}};
    for (const auto& c : cases) EXPECT_EQ(ArtPainter::poseKind(c.name), c.kind) << c.name;
}

TEST(ArtPainterTest, CreaturePosesFollowTheirAnimation) {
    ArtTable art;
    const ArtEntry& hero = art.find("hero");
    // Attack: a wind-up back, a lunge forward, then home again.
    EXPECT_LT(ArtPainter::pose(hero, playing("攻击", 0.2)).dx, 0);
    const ArtPose lunge = ArtPainter::pose(hero, playing("攻击", 0.5));
    EXPECT_GT(lunge.dx, 0.2);
    EXPECT_GT(lunge.slash, 0.5);
    EXPECT_NEAR(ArtPainter::pose(hero, playing("攻击", 1.0)).dx, 0, 1e-9);
    // A flipped sprite lunges the other way.
    EXPECT_LT(ArtPainter::pose(hero, playing("攻击", 0.5, true)).dx, -0.2);
    // Hurt: a flash that fades and a red tint.
    const ArtPose hit = ArtPainter::pose(hero, playing("受伤", 0.05));
    EXPECT_GT(hit.flash, 0.9);
    EXPECT_LT(hit.tint.g, 200);
    EXPECT_EQ(ArtPainter::pose(hero, playing("受伤", 1.0)).flash, 0);
    // Death: falls over and fades, but stays on the field.
    const ArtPose dead = ArtPainter::pose(hero, playing("死亡", 1.0));
    EXPECT_GT(std::fabs(dead.angleDeg), 80);
    EXPECT_LT(dead.alpha, 0.6);
    EXPECT_GT(dead.alpha, 0.3);
    // Idle bobs up and down over its loop.
    const double up = ArtPainter::pose(hero, playing("站立", 0.25)).dy;
    const double down = ArtPainter::pose(hero, playing("站立", 0.75)).dy;
    EXPECT_LT(up, down);
    // A still sprite of a creature is drawn as it is.
    ArtState still;
    const ArtPose rest = ArtPainter::pose(hero, still);
    EXPECT_EQ(rest.dx, 0);
    EXPECT_EQ(rest.angleDeg, 0);
    EXPECT_EQ(rest.alpha, 1);
}

TEST(ArtPainterTest, EffectsPlayTheirStyleAndFadeAtTheEnd) {
    ArtTable art;
    const ArtEntry& tornado = art.find("fx-liefengjuan");
    EXPECT_GT(std::fabs(ArtPainter::pose(tornado, playing("攻击", 0.5)).angleDeg), 180);
    EXPECT_LT(ArtPainter::pose(tornado, playing("攻击", 1.0)).alpha, 0.05);
    const ArtEntry& burst = art.find("fx-dashouyin");
    EXPECT_LT(ArtPainter::pose(burst, playing("攻击", 0.0)).sx,
              ArtPainter::pose(burst, playing("攻击", 0.45)).sx);
    const ArtEntry& rocks = art.find("fx-feishazoushi");
    EXPECT_LT(ArtPainter::pose(rocks, playing("攻击", 0.1)).dy, -0.5) << "falls from above";
    EXPECT_NEAR(ArtPainter::pose(rocks, playing("攻击", 0.6)).dy, 0, 1e-9);
}

class ArtDrawTest : public RenderFixture {};

TEST_F(ArtDrawTest, EveryEntryAndAnUnknownKeyDrawSomethingInTheirBox) {
    ArtTable art;
    std::vector<std::string> keys;
    for (const ArtEntry& e : art.entries()) keys.push_back(e.key);
    keys.push_back("no-such-art");
    Loop loop;
    SceneTree empty(loop);
    draw(empty, 1.5);
    SDL_Surface* blank = snapshot();
    for (const std::string& key : keys) {
        SceneTree tree(loop);
        auto& s = tree.root().add<AnimatedSprite>("s", key, Vec2{96, 96});
        s.position = {180, 320};
        s.animations["攻击"] = Animation{1, false};
        s.play("攻击");
        s.step(0.3);
        draw(tree, 1.5);
        // Sprites stay near their box; pictures (the cover's banks) may fill the frame.
        const bool picture = art.find(key).picture != Procedural::None &&
                             art.find(key).picture != Procedural::Placeholder;
        const SDL_Rect area = picture ? SDL_Rect{0, 0, 360, 640} : SDL_Rect{120, 260, 120, 120};
        EXPECT_GT(differing(blank, surface(), area), 400) << key;
    }
    SDL_FreeSurface(blank);
}

// Pixels of two pictures whose colours differ by more than a shade.
int farApart(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = reinterpret_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(ra[x + c] - rb[x + c]));
            n += d > 24;
        }
    }
    return n;
}

TEST_F(ArtDrawTest, IdleMapsLookTheSameFromTheirCacheAsDrawnWhole) {
    // A map larger than the frame, scrolled part way, as the idle view shows it.
    for (const char* key : {"bg-donghai", "bg-huaguoshan", "bg-yincao", "bg-nantianmen",
                            "bg-tianhe", "bg-pantaoyuan"}) {
        Loop loop;
        SceneTree tree(loop);
        auto& map = tree.root().add<Sprite>("map", key, Vec2{720, 1500});
        map.position = {200, 500};
        renderer->backdrops().setCaching(false);
        draw(tree, 0);
        EXPECT_FALSE(renderer->backdrops().lastPictureCached()) << key;
        SDL_Surface* whole = snapshot();
        renderer->backdrops().setCaching(true);
        draw(tree, 0);
        ASSERT_TRUE(renderer->backdrops().lastPictureCached()) << key;
        // What moves is drawn over the still part instead of among it: a
        // few pixels may differ, the picture may not.
        const int n = farApart(whole, surface());
        EXPECT_LT(n, 360 * 640 / 20) << key;
        if (std::getenv("XIYOU_TEST_DUMP")) {
            Screenshot::savePng(whole, std::string("/tmp/") + key + "-whole.png", nullptr);
            Screenshot::savePng(surface(), std::string("/tmp/") + key + "-cached.png", nullptr);
        }
        EXPECT_GT(stats({0, 0, 360, 640}).distinctColours, 50u) << key;
        // The same picture again, from the cache made above.
        SDL_Surface* first = snapshot();
        draw(tree, 0);
        EXPECT_EQ(differing(first, surface(), {0, 0, 360, 640}), 0) << key;
        // Lost textures are made again.
        renderer->dropTextures();
        draw(tree, 0);
        EXPECT_TRUE(renderer->backdrops().lastPictureCached()) << key;
        EXPECT_EQ(differing(first, surface(), {0, 0, 360, 640}), 0) << key;
        SDL_FreeSurface(first);
        SDL_FreeSurface(whole);
    }
}

TEST_F(ArtDrawTest, FullFramePicturesPaintEveryPixelOfTheFrame) {
    // Whatever lies under a backdrop must not show through it: the same picture over two
    // different grounds is the same picture. Drawn whole: a still layer copied from its
    // cache would show a hole as black instead.
    renderer->backdrops().setCaching(false);
    for (const char* key : {"bg-start", "bg-city", "bg-donghai", "bg-pantaoyuan"}) {
        Loop loop;
        SceneTree tree(loop);
        auto& ground = tree.root().add<Shape>("ground", ShapeType::RoundedRect, Vec2{400, 700});
        ground.position = {180, 320};
        ground.cornerRadius = 0;
        auto& bg = tree.root().add<Sprite>("bg", key, Vec2{360, 640});
        bg.position = {180, 320};
        ground.fill = {255, 0, 255, 255};
        draw(tree, 0);
        SDL_Surface* magenta = snapshot();
        ground.fill = {0, 255, 0, 255};
        draw(tree, 0);
        int through = 0, firstY = -1;
        for (int y = 0; y < 640; ++y) {
            for (int x = 0; x < 360; ++x) {
                if (pixelIn(magenta, x, y) == pixel(x, y)) continue;
                ++through;
                if (firstY < 0) firstY = y;
            }
        }
        EXPECT_EQ(through, 0) << key << ": the ground shows through from row " << firstY;
        SDL_FreeSurface(magenta);
    }
}

TEST_F(ArtDrawTest, CoverHidesEverythingWhenFullAndNothingWhenClear) {
    Loop loop;
    SceneTree tree(loop);
    auto& bg = tree.root().add<Sprite>("bg", "bg-start", Vec2{360, 640});
    bg.position = {180, 320};
    auto& cover = tree.root().add<AnimatedSprite>("SceneChange", "cover-cloud", Vec2{360, 640});
    cover.position = {180, 320};
    cover.animations["SceneChange"] = Animation{1, false};
    cover.visible = false;
    draw(tree, 2);
    SDL_Surface* clear = snapshot();
    cover.visible = true;
    cover.play("SceneChange");
    draw(tree, 2);  // progress 0: the sky is still all there
    EXPECT_EQ(differing(clear, surface(), {0, 0, 360, 640}), 0);
    cover.step(1.0);  // progress 1: fully covered, a light even cloud
    draw(tree, 2);
    int dark = 0;
    for (int y = 0; y < 640; y += 4) {
        for (int x = 0; x < 360; x += 4) dark += luma(pixel(x, y)) < 150 ? 1 : 0;
    }
    EXPECT_EQ(dark, 0);
    SDL_FreeSurface(clear);
}

}  // namespace
}  // namespace xiyou
