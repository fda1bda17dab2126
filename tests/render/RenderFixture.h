#pragma once
// A renderer drawing into an offscreen picture, for the tests that look at
// what is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "render/PixelOps.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace xiyou::testing {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_unique<OffscreenTarget>(360, 640);
        ASSERT_TRUE(target->ok()) << target->error();
        renderer = std::make_unique<Renderer>(target->renderer());
        const std::string err = renderer->open();
        ASSERT_TRUE(err.empty()) << err;
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
    }

    // Draws the tree and makes sure every queued command reached the picture.
    void draw(SceneTree& tree, double time = 0) {
        renderer->draw(tree, time);
        SDL_RenderFlush(target->renderer());
    }
    SDL_Surface* surface() {
        SDL_RenderFlush(target->renderer());
        return target->surface();
    }
    // The pixel at frame point (x, y) as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) { return pixelIn(surface(), x, y); }
    static std::uint32_t pixelIn(SDL_Surface* s, int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        return row[x] & 0xFFFFFF;
    }
    static int luma(std::uint32_t p) {
        return static_cast<int>(0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) +
                                0.114 * (p & 0xFF));
    }
    PictureStats stats(SDL_Rect r) { return PixelOps::stats(surface(), &r); }
    // Pixels that differ between two snapshots of the same size.
    static int differing(SDL_Surface* a, SDL_Surface* b, SDL_Rect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            const auto* ra = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
            const auto* rb = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
            for (int x = r.x; x < r.x + r.w; ++x) n += (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF);
        }
        return n;
    }
    // A copy of what is drawn now.
    SDL_Surface* snapshot() { return SDL_DuplicateSurface(surface()); }

    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace xiyou::testing
