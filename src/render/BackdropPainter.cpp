/*
 * Draws scenery, the screen-change cover and a few icons in code through a Painter. paint() sets
 * the opacity for one picture, then sends the scenes through paintCached() and the cover and icons
 * straight to their own methods. A cached scene is split in two: a still half, baked into a
 * texture for one size and scale, and a moving half painted over it from the current time. layer_
 * tells the scene methods which half is wanted and has to return to Layer::All after each pass.
 * Placement comes from hash() instead of a random generator, so repeated paints agree. endFrame()
 * advances the frame count by which unused textures age out.
 */
#include "render/BackdropPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/EmojiAtlas.h"
#include "render/Painter.h"
#include "render/PictureCache.h"

namespace xiyou {

namespace {
constexpr double kPi = std::numbers::pi;

// Channels are narrowed to eight bits without clamping, so 256 would wrap to 0. Computed alphas,
// such as those in stars(), have to stay within 0 to 255 before they get here.
constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}
}  // namespace

BackdropPainter::BackdropPainter(Painter& painter, EmojiAtlas& emoji)
    : p_(painter), emoji_(emoji) {}

BackdropPainter::~BackdropPainter() { dropTextures(); }

// Each texture is destroyed by hand before the list is cleared. With the list empty, a second call
// finds nothing to destroy, and the next cached paint bakes its scene again.
void BackdropPainter::dropTextures() {
    for (StillLayer& l : layers_) l.baked.destroy();
    layers_.clear();
}

// Ages the cache by one frame. A layer painted within the last kKeepFrames frames stays; an older
// one has its texture destroyed inside the predicate, just before erase_if removes the entry that
// holds it.
void BackdropPainter::endFrame() {
    ++frame_;
    std::erase_if(layers_, [&](StillLayer& l) {
        if (frame_ - l.lastUsed <= kKeepFrames) return false;
        l.baked.destroy();
        return true;
    });
}

// Decides which pictures take the cached route in paint(). The list has to match the cases of
// paintLayered(): a picture named only here would bake and show an empty scene, and one named only
// there would not be reached from paint().
bool BackdropPainter::layered(Procedural which) {
    switch (which) {
        case Procedural::Start:
        case Procedural::City:
        case Procedural::DongHai:
        case Procedural::HuaGuoShan:
        case Procedural::YinCao:
        case Procedural::NanTianMen:
        case Procedural::TianHe:
        case Procedural::PanTaoYuan:
            return true;
        default:
            return false;
    }
}

// Runs one scene for whichever half layer_ currently selects. The caller sets layer_ first:
// paintCached() uses it for the bake and the moving pass, and paint() calls it with Layer::All to
// draw everything directly.
void BackdropPainter::paintLayered(Procedural which, Rect r, double t) {
    switch (which) {
        case Procedural::Start:
            start(r, t);
            break;
        case Procedural::City:
            city(r, t);
            break;
        case Procedural::DongHai:
            dongHai(r, t);
            break;
        case Procedural::HuaGuoShan:
            huaGuoShan(r, t);
            break;
        case Procedural::YinCao:
            yinCao(r, t);
            break;
        case Procedural::NanTianMen:
            nanTianMen(r, t);
            break;
        case Procedural::TianHe:
            tianHe(r, t);
            break;
        case Procedural::PanTaoYuan:
            panTaoYuan(r, t);
            break;
        default:
            break;
    }
}

// Paints a scene from its baked still half plus a live moving half. Returns false with nothing
// drawn to the screen when caching is off, has failed before, or the box is empty; paint() then
// draws the scene directly.
bool BackdropPainter::paintCached(Procedural which, Rect box, double t) {
    if (cacheFailed_ || !caching_ || box.w <= 0 || box.h <= 0) return false;
    const double scale = p_.pixelScale();
    // The position of the box is not part of the match, so a scene that scrolls keeps its texture.
    // Size and scale are compared exactly, so a resize or zoom bakes a new layer and leaves the
    // old one to age out.
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const StillLayer& l) {
        return l.which == which && l.w == box.w && l.h == box.h && l.scale == scale;
    });
    if (it == layers_.end()) {
        // Room for the new layer: the one unused longest goes.
        if (layers_.size() >= kMaxLayers) {
            auto oldest = std::min_element(
                layers_.begin(), layers_.end(),
                [](const StillLayer& a, const StillLayer& b) { return a.lastUsed < b.lastUsed; });
            // The texture goes before the entry that refers to it. The erase also invalidates
            // iterators into the list, which is why `it` is set afresh after the push_back below.
            oldest->baked.destroy();
            layers_.erase(oldest);
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(p_.sdl(), &info);
        const double maxW = info.max_texture_width > 0 ? info.max_texture_width : 4096;
        const double maxH = info.max_texture_height > 0 ? info.max_texture_height : 4096;
        // A map too large for one texture at full sharpness is kept a little softer.
        const double k = std::min({scale, maxW / box.w, maxH / box.h});
        // One factor k serves both axes, so the picture is not stretched. A box 3000 units wide at
        // scale 2 would need 6000 pixels; with a limit of 4096, k drops to 4096 / 3000, about
        // 1.365, and the height shrinks along with it.
        const int pw = static_cast<int>(std::ceil(box.w * k));
        const int ph = static_cast<int>(std::ceil(box.h * k));
        // Every layered picture begins with a ground that covers its box.
        BakedTexture baked = BakedTexture::make(p_, pw, ph, k, true, [&] {
            // The bake paints at the origin with time 0, and its texture is reused for other times
            // and positions. Whatever a scene draws in its still half must therefore not depend on
            // the time or on where the box lies.
            layer_ = Layer::Still;
            paintLayered(which, {0, 0, box.w, box.h}, 0);
            layer_ = Layer::All;
        });
        if (!baked) {
            // The flag is tested at the top of this method, so while it is set later calls go
            // straight to direct painting instead of trying a costly bake every frame.
            cacheFailed_ = true;
            return false;
        }
        // The entry stores the scale that was asked for, not the possibly reduced k. Storing k
        // would make the lookup miss for oversized scenes and bake them again at every paint.
        layers_.push_back({baked, which, box.w, box.h, scale, frame_});
        it = layers_.end() - 1;
    }
    // Marks the layer as used for both a hit and a fresh bake; the eviction above and endFrame()
    // go by this number.
    it->lastUsed = frame_;
    if (hidden_ && !hidden_->empty()) {
        it->baked.copyAround(p_, box, *hidden_);
    } else {
        it->baked.copy(p_, box);
    }
    // The moving half is painted in the real box with the real time, on top of the copied texture.
    // Leaving layer_ at Moving would make a later direct paint skip the still half.
    layer_ = Layer::Moving;
    paintLayered(which, box, t);
    layer_ = Layer::All;
    return true;
}

// Maps two integers to a repeatable value from 0 up to, but not including, 1. The arithmetic is
// unsigned, so overflow wraps by definition and negative inputs, such as the index -1 used by
// ridge() and cover(), are fine. The low 24 bits divided by 2^24 give the result, so 1 itself
// cannot occur.
double BackdropPainter::hash(int a, int b) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u +
                      static_cast<std::uint32_t>(b) * 668265263u + 0x9E3779B9u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Only the alpha of the tint counts: 128 scales the current opacity by about 0.5, while its red,
// green and blue are ignored. The coverage matters to the cover alone. Both ways out restore the
// saved opacity, as otherwise the fade would carry over to whatever is painted next.
void BackdropPainter::paint(Procedural which, Rect box, double time, double coverage, Color tint) {
    const double saved = p_.opacity();
    p_.setOpacity(saved * tint.a / 255.0);
    if (layered(which)) {
        lastCached_ = paintCached(which, box, time);
        if (!lastCached_) paintLayered(which, box, time);
        p_.setOpacity(saved);
        return;
    }
    switch (which) {
        case Procedural::Cover:
            cover(box, coverage, time);
            break;
        case Procedural::IconPause:
        case Procedural::IconClose:
        case Procedural::IconBack:
        case Procedural::IconSpeed:
            icon(which, box);
            break;
        // Kinds without a case, Placeholder and None among them, draw nothing here.
        default:
            break;
    }
    p_.setOpacity(saved);
}

// --- shared pieces ---

std::vector<Vec2> BackdropPainter::ridge(double x0, double x1, double base, double amp,
                                         double wavelength, int seed) const {
    // One summit: centre x, height as a share of the amplitude, and half-width at the foot.
    struct Peak {
        double c, h, w;
    };
    std::vector<Peak> peaks;
    // The extra cells start one wavelength left of x0 and run past x1, so mountains centred
    // outside the range still slope into it. A range of 360 with wavelength 120 gives n = 6 and
    // seven peaks, for i from -1 to 5.
    const int n = static_cast<int>((x1 - x0) / wavelength) + 3;
    for (int i = -1; i < n; ++i) {
        peaks.push_back({x0 + (i + 0.2 + 0.6 * hash(seed, i * 3)) * wavelength,
                         0.45 + 0.55 * hash(seed, i * 3 + 1),
                         wavelength * (0.7 + 0.6 * hash(seed, i * 3 + 2))});
    }
    std::vector<Vec2> pts;
    const double step = std::max(2.0, wavelength / 28);
    // Sampling goes one step past x1 and the x is clamped when stored, so the outline ends exactly
    // on x1 and a fill beneath it leaves no gap at the right.
    for (double x = x0; x <= x1 + step; x += step) {
        double y = 0;
        for (const Peak& pk : peaks) {
            const double u = std::fabs(x - pk.c) / pk.w;
            // The highest peak wins at each x instead of the sum, which keeps sharp valleys and
            // holds the height to 1 before the ripple. The exponent above 1 makes the flanks
            // slightly hollow: halfway down, 0.5 becomes about 0.39.
            if (u < 1) y = std::max(y, pk.h * std::pow(1 - u, 1.35));
        }
        // Two sines of different period roughen the slopes by at most 0.085 of the amplitude.
        // Subtracting from base puts summits upwards, since y grows downwards.
        y += 0.05 * std::sin(x * 0.21 + seed) + 0.035 * std::sin(x * 0.57 + seed * 2.0);
        pts.push_back({std::min(x, x1), base - amp * y});
    }
    return pts;
}

void BackdropPainter::cloud(Vec2 c, double size, Color body, Color shade, int seed) {
    // Each row is a puff's x offset, y offset and radius, as shares of the cloud's size.
    static constexpr double kPuffs[5][3] = {{-0.5, 0.0, 0.24},
                                            {-0.25, -0.2, 0.3},
                                            {0.06, -0.3, 0.36},
                                            {0.34, -0.16, 0.29},
                                            {0.56, 0.02, 0.21}};
    // The shade goes first, 0.07 of the size lower, and the body covers all but its lower rim.
    // Both passes take the same hash values, so the two silhouettes match; the round rectangle
    // closes the gaps between the puffs into a flat base.
    for (int pass = 0; pass < 2; ++pass) {
        const Color col = pass == 0 ? shade : body;
        const double dy = pass == 0 ? size * 0.07 : 0;
        for (int i = 0; i < 5; ++i) {
            const double j = 0.85 + 0.3 * hash(seed, i);
            const double r = kPuffs[i][2] * size * j;
            p_.fillEllipse({c.x + kPuffs[i][0] * size, c.y + kPuffs[i][1] * size * j + dy}, r, r,
                           col);
        }
        p_.fillRoundRect({c.x - size * 0.66, c.y - size * 0.06 + dy, size * 1.4, size * 0.24},
                         size * 0.12, col);
    }
}

// Draws a small picture from the piece cache, or directly when the cache is off, absent or
// declines it. The callback must place everything relative to the Rect it receives, not to
// captured screen positions. Only the key and the size are handed over to describe the look, so
// pieces of equal size that differ in colour or shape need different keys.
void BackdropPainter::piece(const std::string& key, Rect box, double margin,
                            const std::function<void(Rect)>& paint) {
    // The test includes the margin, so a piece whose soft edge alone is in view is still drawn.
    if (p_.clipped({box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin}))
        return;
    if (caching_ && pieces_ && pieces_->draw(key, {box.w, box.h}, margin, box, paint)) return;
    paint(box);
}

void BackdropPainter::cloudPiece(const std::string& key, Vec2 c, double size, Color body,
                                 Color shade, int seed) {
    // The cloud's puffs reach from 0.78 of its size left of its centre to
    // 0.8 right, 0.76 above to 0.34 below.
    const Rect box{c.x - size * 0.85, c.y - size * 0.8, size * 1.7, size * 1.2};
    // The box starts 0.8 of the size above the cloud's centre and is 1.2 high, so 0.8 / 1.2 of its
    // height finds that centre again. Neither the colours nor the seed reach the cache, so callers
    // give each variant its own key.
    piece(key, box, 2, [&](Rect b) {
        cloud({b.x + b.w * 0.5, b.y + b.h * (0.8 / 1.2)}, size, body, shade, seed);
    });
}

void BackdropPainter::pagoda(Vec2 base, double height, Color body, Color lights, int tiers) {
    // Each tier climbs th in all: 0.62 for its body and 0.38 for its roof. The remaining 0.8
    // leaves room for the spire of 0.7. With height 46 and four tiers, th is about 9.6.
    const double th = height / (tiers + 0.8);
    double y = base.y;
    for (int i = 0; i < tiers; ++i) {
        // Each tier is narrower by 14% of the lowest width, so the fourth is 0.58 as wide as the
        // first. From a ninth tier on the width would turn negative.
        const double w = height * 0.62 * (1 - i * 0.14);
        // Body of the tier, a lit window, then its roof with upturned eaves.
        p_.fillRect({base.x - w * 0.32, y - th * 0.62, w * 0.64, th * 0.62}, body);
        p_.fillRect({base.x - w * 0.08, y - th * 0.48, w * 0.16, th * 0.3}, lights);
        const double ry = y - th * 0.62;
        p_.fillConvex({{base.x - w * 0.56, ry},
                       {base.x - w * 0.26, ry - th * 0.42},
                       {base.x + w * 0.26, ry - th * 0.42},
                       {base.x + w * 0.56, ry}},
                      body);
        p_.triangle({base.x - w * 0.56, ry}, {base.x - w * 0.64, ry - th * 0.22},
                    {base.x - w * 0.42, ry - th * 0.1}, body);
        p_.triangle({base.x + w * 0.56, ry}, {base.x + w * 0.64, ry - th * 0.22},
                    {base.x + w * 0.42, ry - th * 0.1}, body);
        // The roof is 0.42 th high but the next tier starts after 0.38, so they overlap a little
        // and no seam shows.
        y = ry - th * 0.38;
    }
    p_.line({base.x, y}, {base.x, y - th * 0.7}, std::max(1.0, height * 0.03), body);
    p_.fillEllipse({base.x, y - th * 0.55}, height * 0.035, height * 0.035, body);
}

void BackdropPainter::emoji(char32_t cp, Vec2 center, double size, double angleDeg, Color mod,
                            bool flip) {
    // Twice the glyph's size on each axis leaves room for any rotation: a square glyph's corner
    // lies only 0.71 of the size from its centre.
    const Rect box{center.x - size, center.y - size, size * 2, size * 2};
    if (p_.clipped(box)) return;
    // The atlas is asked for a size in pixels, while the drawing below stays in layout units;
    // without the scale, glyphs would blur on dense screens. A glyph without a texture is skipped.
    SDL_Texture* t = emoji_.texture(cp, size * p_.pixelScale());
    if (!t) return;
    const double w = size * emoji_.aspect(cp);
    p_.texture(t, {center.x - w / 2, center.y - size / 2, w, size}, angleDeg, flip, mod);
}

void BackdropPainter::pineTree(Vec2 base, double h, Color c) {
    p_.line(base, {base.x, base.y - h * 0.3}, std::max(1.0, h * 0.06), c);
    for (int i = 0; i < 3; ++i) {
        // The three tiers start at 0.2, 0.45 and 0.7 of h and each rises 0.38, so neighbours
        // overlap by 0.13 and the tip ends at 1.08 h, slightly above the nominal height.
        const double y = base.y - h * (0.2 + i * 0.25);
        const double w = h * (0.42 - i * 0.1);
        p_.triangle({base.x - w, y}, {base.x + w, y}, {base.x, y - h * 0.38}, c);
    }
}

void BackdropPainter::stars(Rect area, int count, int seed, double t, double maxSize) {
    for (int i = 0; i < count; ++i) {
        const Vec2 pos{area.x + hash(seed, i) * area.w, area.y + hash(seed + 1, i) * area.h};
        // Cubing the hash makes most stars tiny. With maxSize 1.6, a hash of 0.5 gives 0.7, below
        // the 0.72 needed for a glare, while 0.9 gives about 1.67 and gets the halo and cross.
        const double sz = 0.5 + maxSize * std::pow(hash(seed + 2, i), 3);
        if (p_.clipped({pos.x - sz * 4, pos.y - sz * 4, sz * 8, sz * 8})) continue;
        // Brightness swings between 0.45 and 1, so a star dims but does not vanish. The speed and
        // phase vary by index, which keeps the stars from pulsing together.
        const double tw = 0.45 + 0.55 * std::fabs(std::sin(t * (0.6 + hash(seed + 3, i)) + i));
        const auto a = static_cast<int>(230 * tw);
        p_.fillEllipse(pos, sz, sz, rgb(255, 250, 235, a));
        if (sz > maxSize * 0.45) {
            const bool add = p_.additive();
            p_.setAdditive(true);
            p_.glow(pos, sz * 5, sz * 5, rgb(200, 210, 255, static_cast<int>(90 * tw)));
            p_.line({pos.x - sz * 4, pos.y}, {pos.x + sz * 4, pos.y}, 0.6,
                    rgb(255, 255, 255, a / 2));
            p_.line({pos.x, pos.y - sz * 4}, {pos.x, pos.y + sz * 4}, 0.6,
                    rgb(255, 255, 255, a / 2));
            p_.setAdditive(add);
        }
    }
}

// Calls fn for one jittered point in each grid cell near the visible clip, with two hash values
// and the cell's index. The cell size must be above zero. Indices count from the box and not from
// the clip, so points stay put while the view scrolls.
void BackdropPainter::scatter(Rect r, double cell, int seed,
                              const std::function<void(Vec2, double, double, int)>& fn) {
    const Rect v = p_.currentClip();
    const int nx = std::max(1, static_cast<int>(std::ceil(r.w / cell)));
    const int ny = std::max(1, static_cast<int>(std::ceil(r.h / cell)));
    // The cell range is widened by at least one on each side, because what fn draws may spill out
    // of its cell. When the clip lies wholly beside the box, the range comes out empty and nothing
    // is drawn.
    const int x0 = std::max(0, static_cast<int>(std::floor((v.x - r.x) / cell)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((v.y - r.y) / cell)) - 1);
    const int x1 = std::min(nx - 1, static_cast<int>(std::ceil((v.x + v.w - r.x) / cell)) + 1);
    const int y1 = std::min(ny - 1, static_cast<int>(std::ceil((v.y + v.h - r.y) / cell)) + 1);
    for (int iy = y0; iy <= y1; ++iy) {
        for (int ix = x0; ix <= x1; ++ix) {
            const int idx = ix * 7919 + iy * 104729;
            // The jitter stays between 0.12 and 0.88 of the cell, so points in neighbouring cells
            // keep at least 0.24 of a cell apart along the axis between them.
            const Vec2 pos{r.x + (ix + 0.12 + 0.76 * hash(seed, idx)) * cell,
                           r.y + (iy + 0.12 + 0.76 * hash(seed + 17, idx)) * cell};
            fn(pos, hash(seed + 31, idx), hash(seed + 47, idx), idx);
        }
    }
}

void BackdropPainter::patches(Rect r, double cell, int seed, Color c, double size) {
    scatter(r, cell, seed, [&](Vec2 pos, double a, double b, int) {
        const double rx = size * (0.6 + 0.8 * a), ry = size * (0.4 + 0.5 * b);
        p_.fillEllipse(pos, rx, ry, c, c.withAlpha(0));
    });
}

// --- the start screen: a dusk sky over mountains ---

void BackdropPainter::start(Rect r, double t) {
    if (still()) startStill(r);
    if (moving()) startMoving(r, t);
}

void BackdropPainter::startStill(Rect r) {
    auto X = [&](double f) { return r.x + f * r.w; };
    auto Y = [&](double f) { return r.y + f * r.h; };
    // Sky from night blue through violet and rose to the glow of the horizon.
    p_.fillGradient({r.x, Y(0), r.w, r.h * 0.3}, rgb(24, 20, 62), rgb(66, 38, 104));
    // Each band begins with the colour the one above ended on, and the shares 0.3, 0.18, 0.12, 0.1
    // and 0.3 add up to the full height. Changing one stop means changing its neighbour too, or an
    // edge appears.
    p_.fillGradient({r.x, Y(0.3), r.w, r.h * 0.18}, rgb(66, 38, 104), rgb(160, 66, 116));
    p_.fillGradient({r.x, Y(0.48), r.w, r.h * 0.12}, rgb(160, 66, 116), rgb(238, 124, 92));
    p_.fillGradient({r.x, Y(0.6), r.w, r.h * 0.1}, rgb(238, 124, 92), rgb(255, 194, 128));
    p_.fillGradient({r.x, Y(0.7), r.w, r.h * 0.3}, rgb(255, 194, 128), rgb(120, 60, 80));
    // The setting sun behind the far peaks.
    const bool add = p_.additive();
    p_.setAdditive(true);
    p_.glow({X(0.84), Y(0.52)}, r.w * 0.6, r.h * 0.22, rgb(255, 150, 80, 130));
    p_.setAdditive(add);
    p_.fillEllipse({X(0.84), Y(0.52)}, r.w * 0.075, r.w * 0.075, rgb(255, 244, 200),
                   rgb(255, 200, 120));

    // Long thin clouds of the dusk, lying still along the horizon.
    for (int i = 0; i < 7; ++i) {
        const double y = Y(0.4 + 0.035 * i + 0.02 * hash(5, i));
        const double drift = std::fmod(hash(7, i) * r.w, r.w * 1.6);
        const double x = r.x - r.w * 0.3 + drift;
        const double w = r.w * (0.35 + 0.3 * hash(8, i));
        p_.fillEllipse({x, y}, w / 2, 3 + 3 * hash(9, i), rgb(255, 190, 180, 90 + i * 12),
                       rgb(255, 170, 160, 0));
    }
    // Far peaks with a temple, mist, middle ridges, the near hills.
    auto far = ridge(r.x - 10, r.x + r.w + 10, Y(0.665), r.h * 0.17, 120, 3);
    p_.fillUnder(far, r.y + r.h, rgb(150, 92, 142), rgb(196, 128, 140));
    {
        // The temple stands on the highest far peak at the left.
        Vec2 top = far.front();
        for (const Vec2& q : far) {
            // The search starts from the outline's first point, which lies left of the window. The
            // first point inside the window therefore replaces it whatever its height, and from
            // then on only a higher one, with a smaller y, does.
            if (q.x > X(0.08) && q.x < X(0.3) && (top.x < X(0.08) || q.y < top.y)) top = q;
        }
        // The base sits 3 units below the summit so no gap shows on the slope. The mist and nearer
        // ridges painted afterwards lie in front of the temple.
        pagoda({top.x, top.y + 3}, 46, rgb(104, 58, 104), rgb(255, 206, 120), 4);
    }
    p_.fillGradient({r.x, Y(0.66), r.w, r.h * 0.05}, rgb(255, 200, 190, 0),
                    rgb(255, 200, 190, 120));
    p_.fillGradient({r.x, Y(0.71), r.w, r.h * 0.03}, rgb(255, 200, 190, 120),
                    rgb(255, 200, 190, 0));
    auto mid = ridge(r.x - 10, r.x + r.w + 10, Y(0.765), r.h * 0.12, 92, 8);
    p_.fillUnder(mid, r.y + r.h, rgb(96, 50, 92), rgb(132, 72, 104));
    p_.fillGradient({r.x, Y(0.76), r.w, r.h * 0.05}, rgb(250, 190, 200, 0), rgb(250, 190, 200, 80));
    auto near = ridge(r.x - 10, r.x + r.w + 10, Y(0.88), r.h * 0.1, 150, 15);
    p_.fillUnder(near, r.y + r.h, rgb(50, 26, 54), rgb(24, 12, 28));
    for (int i = 0; i < 9; ++i) {
        const double x = r.x + r.w * (0.04 + 0.11 * i + 0.04 * hash(31, i));
        double y = r.y + r.h;
        // The outline runs from left to right, so the first point at or beyond x gives the ground
        // height there. The trunk then starts 4 units lower, rooted in the hill.
        for (const Vec2& q : near) {
            if (q.x >= x) {
                y = q.y;
                break;
            }
        }
        pineTree({x, y + 4}, 16 + 12 * hash(32, i), rgb(34, 16, 38));
    }
}

// Twinkling stars, drifting clouds and cranes over the still sky.
void BackdropPainter::startMoving(Rect r, double t) {
    auto Y = [&](double f) { return r.y + f * r.h; };
    stars({r.x, Y(0), r.w, r.h * 0.34}, 70, 11, t, 1.6);

    // Auspicious clouds high up.
    for (int i = 0; i < 3; ++i) {
        const double speed = 4 + 2 * i;
        // The path is 80 units longer than the box at each end. A cloud at its largest size of 46
        // reaches about 39 from its centre, so the jump back to the left happens out of sight. In
        // a box 400 wide, the slowest cloud needs 560 / 4 = 140 time units per round.
        const double span = r.w + 160;
        const double x = r.x - 80 + std::fmod(hash(21, i) * span + t * speed, span);
        const double y = Y(0.08 + 0.12 * i + 0.03 * hash(22, i));
        cloudPiece("start-cloud-" + std::to_string(i), {x, y}, 34 + 12 * hash(23, i),
                   rgb(255, 226, 236, 170), rgb(190, 120, 170, 150), i);
    }

    // Cranes flying home.
    for (int i = 0; i < 4; ++i) {
        const double span = r.w + 80;
        // Subtracting the travelled distance makes cranes fly left, from 40 units beyond the right
        // edge to 40 beyond the left. Their wings reach at most 8 units, so the wrap is not seen.
        const double x = r.x + r.w + 40 - std::fmod(t * (9 + i) + hash(41, i) * span, span);
        const double y = Y(0.3 + 0.05 * hash(42, i)) + std::sin(t * 0.7 + i) * 4;
        const double s = 5 + 3 * hash(43, i);
        const double flap = std::sin(t * 5 + i * 1.7) * s * 0.35;
        p_.polyline({{x - s, y - flap}, {x, y}, {x + s, y - flap}}, 1.4, rgb(60, 30, 60, 200));
    }
}

// --- the main city: a warm palace courtyard ---

void BackdropPainter::city(Rect r, double t) {
    if (still()) cityStill(r);
    if (moving()) cityMoving(r, t);
}

void BackdropPainter::cityStill(Rect r) {
    auto X = [&](double f) { return r.x + f * r.w; };
    auto Y = [&](double f) { return r.y + f * r.h; };
    p_.fillGradient({r.x, Y(0), r.w, r.h * 0.28}, rgb(255, 190, 132), rgb(255, 232, 196));
    const bool add = p_.additive();
    p_.setAdditive(true);
    p_.glow({X(0.82), Y(0.05)}, r.w * 0.45, r.w * 0.45, rgb(255, 210, 140, 120));
    p_.setAdditive(add);
    // Distant roofs.
    for (int i = 0; i < 5; ++i) {
        pagoda({X(0.05 + 0.22 * i + 0.05 * hash(51, i)), Y(0.27)}, 40 + 26 * hash(52, i),
               rgb(196, 128, 104, 170), rgb(255, 220, 160, 170),
               2 + static_cast<int>(hash(53, i) * 2));
    }
    // The hall's wall, pillars, windows and door.
    const double wallTop = Y(0.29), wallBottom = Y(0.5);
    p_.fillGradient({r.x, wallTop, r.w, wallBottom - wallTop}, rgb(190, 52, 40), rgb(146, 34, 28));
    const int pillars = 6;
    for (int i = 0; i < pillars; ++i) {
        const double x = X((i + 0.5) / pillars);
        p_.fillHGradient({x - 8, wallTop, 16, wallBottom - wallTop}, rgb(120, 24, 20),
                         rgb(170, 40, 32));
        p_.fillRect({x - 10, wallTop, 20, 6}, rgb(232, 178, 64));
        p_.fillRect({x - 10, wallBottom - 6, 20, 6}, rgb(200, 150, 60));
    }
    for (int i = 0; i < pillars - 1; ++i) {
        // Six pillars leave five bays. The middle one, from 2.5 / 6 to 3.5 / 6 of the width, is
        // left for the door, whose position below relies on the same fractions; changing the
        // pillar count means changing both.
        if (i == 2) continue;  // the door bay
        const double x0 = X((i + 0.5) / pillars) + 14, x1 = X((i + 1.5) / pillars) - 14;
        const Rect win{x0, wallTop + 20, x1 - x0, (wallBottom - wallTop) * 0.55};
        p_.fillRect(win, rgb(110, 40, 24));
        for (double gx = win.x + 6; gx < win.x + win.w; gx += 8) {
            p_.line({gx, win.y}, {gx, win.y + win.h}, 1.2, rgb(222, 170, 80));
        }
        for (double gy = win.y + 6; gy < win.y + win.h; gy += 8) {
            p_.line({win.x, gy}, {win.x + win.w, gy}, 1.2, rgb(222, 170, 80));
        }
        p_.strokeRoundRect(win, 1, 2, rgb(240, 196, 96));
    }
    {
        const double x0 = X(2.5 / pillars) + 12, x1 = X(3.5 / pillars) - 12;
        const Rect door{x0, wallTop + 14, x1 - x0, wallBottom - wallTop - 14};
        p_.fillGradient(door, rgb(150, 30, 24), rgb(110, 20, 16));
        p_.line({door.x + door.w / 2, door.y}, {door.x + door.w / 2, door.y + door.h}, 1.5,
                rgb(70, 10, 8));
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 6; ++col) {
                const double cx = door.x + door.w * (0.1 + col * 0.16);
                const double cy = door.y + door.h * (0.16 + row * 0.17);
                p_.fillEllipse({cx, cy}, 2, 2, rgb(250, 210, 110), rgb(200, 150, 60));
            }
        }
        const Rect plaque{X(0.5) - 34, wallTop - 4, 68, 22};
        p_.fillRoundRect(plaque, 3, rgb(30, 48, 96), rgb(20, 32, 70));
        p_.strokeRoundRect(plaque, 3, 2.5, rgb(240, 196, 96));
    }
    // The glazed roof with upturned eaves.
    {
        std::vector<Vec2> upper, lower;
        const double ridgeY = Y(0.165), eaveY = Y(0.3);
        for (int i = 0; i <= 40; ++i) {
            const double u = i / 40.0;
            const double x = X(-0.06 + 1.12 * u);
            const double e = std::fabs(2 * u - 1);
            // The eaves turn up only in the outer fifth of each half: e = 0.9 lifts them by 2.5
            // units and e = 1 by the full 10. The upper edge gets half of that, so the roof tapers
            // towards its tips.
            const double lift = std::pow(std::max(0.0, e - 0.8) / 0.2, 2) * 10;
            upper.push_back({x, ridgeY + (eaveY - ridgeY - 16) * std::pow(e, 1.8) - lift * 0.5});
            lower.push_back({x, eaveY - lift});
        }
        p_.fillBand(upper, lower, rgb(246, 190, 70), rgb(190, 118, 30));
        for (int i = 1; i < 40; i += 2) {
            p_.line(upper[i], lower[i], 1.2, rgb(170, 100, 30, 160));
        }
        std::vector<Vec2> shadowLow;
        for (const Vec2& q : lower) shadowLow.push_back({q.x, q.y + 7});
        p_.fillBand(lower, shadowLow, rgb(90, 36, 20), rgb(90, 36, 20, 0));
        p_.fillRect({X(0.2), ridgeY - 6, r.w * 0.6, 8}, rgb(150, 60, 28));
        for (double side : {0.2, 0.8}) {
            p_.triangle({X(side) - 6, ridgeY + 2}, {X(side) + 6, ridgeY + 2},
                        {X(side), ridgeY - 16}, rgb(150, 60, 28));
        }
    }
    // The terrace, steps and the paved court.
    const double terrace = Y(0.5);
    // The court begins where the last step ends: the terrace at 0.5, plus 0.05, plus four steps of
    // 0.012, makes 0.598. Any other value would leave a gap or bury a step.
    const double court = Y(0.598);
    p_.fillGradient({r.x, terrace, r.w, r.h * 0.05}, rgb(232, 214, 184), rgb(206, 184, 150));
    // The terrace's face in its shadow, beside the steps, down to the court.
    p_.fillGradient({r.x, terrace + r.h * 0.05, r.w, court - terrace - r.h * 0.05},
                    rgb(178, 150, 114), rgb(198, 170, 130));
    p_.line({r.x, terrace + r.h * 0.05}, {r.x + r.w, terrace + r.h * 0.05}, 2, rgb(160, 130, 96));
    for (int i = 0; i < 4; ++i) {
        const double y = terrace + r.h * (0.05 + i * 0.012);
        const double w = r.w * (0.3 + i * 0.03);
        p_.fillRect({X(0.5) - w / 2, y, w, r.h * 0.012},
                    i % 2 ? rgb(214, 196, 166) : rgb(230, 214, 186));
    }
    p_.fillGradient({r.x, court, r.w, r.y + r.h - court}, rgb(216, 188, 148), rgb(186, 150, 110));
    const Vec2 vanish{X(0.5), Y(0.35)};
    for (int i = -8; i <= 8; ++i) {
        const Vec2 a{X(0.5 + i * 0.09), court};
        const Vec2 dir = (a - vanish).normalized();
        // Dividing the court's depth by the direction's vertical part carries each paving line
        // just to the bottom of the box. The floor of 0.1 keeps a nearly level line from becoming
        // endlessly long.
        const double len = (r.y + r.h - court) / std::max(0.1, dir.y);
        p_.line(a, a + dir * len, 1, rgb(160, 124, 88, 150));
    }
    for (double k = 0; k < 1; k += 0.12) {
        // The square widens the gaps towards the viewer. Leaving out the small linear part, k =
        // 0.12 lies at 0.017 of the depth and k = 0.24 at 0.069.
        const double y = court + (r.y + r.h - court) * k * k * 1.2 + 10 * k;
        p_.line({r.x, y}, {r.x + r.w, y}, 1, rgb(160, 124, 88, 130));
    }
    // A peach tree in blossom at the left.
    {
        const Vec2 root{X(0.06), Y(0.9)};
        p_.line(root, {X(0.1), Y(0.74)}, 9, rgb(100, 60, 40));
        p_.line({X(0.1), Y(0.74)}, {X(0.2), Y(0.66)}, 6, rgb(100, 60, 40));
        p_.line({X(0.1), Y(0.74)}, {X(0.02), Y(0.64)}, 5, rgb(100, 60, 40));
        for (int i = 0; i < 14; ++i) {
            const Vec2 c{X(0.02 + 0.22 * hash(61, i)), Y(0.6 + 0.12 * hash(62, i))};
            const double rr = 12 + 10 * hash(63, i);
            p_.fillEllipse(c, rr, rr * 0.9, rgb(255, 186, 206, 230), rgb(246, 140, 170, 230));
        }
    }
}

// Clouds, swaying lanterns and falling petals over the still courtyard.
void BackdropPainter::cityMoving(Rect r, double t) {
    auto X = [&](double f) { return r.x + f * r.w; };
    auto Y = [&](double f) { return r.y + f * r.h; };
    const bool add = p_.additive();
    cloudPiece("city-cloud-2", {X(0.2) + std::sin(t * 0.1) * 8, Y(0.07)}, 40,
               rgb(255, 246, 232, 200), rgb(240, 190, 160, 170), 2);
    cloudPiece("city-cloud-5", {X(0.74) + std::sin(t * 0.08 + 1) * 10, Y(0.13)}, 30,
               rgb(255, 246, 232, 190), rgb(240, 190, 160, 160), 5);
    // Red lanterns swaying under the eaves.
    for (int i = 0; i < 4; ++i) {
        const double x = X(0.12 + i * 0.255) + std::sin(t * 1.4 + i) * 1.5;
        const double y = Y(0.335);
        p_.setAdditive(true);
        p_.glow({x, y}, 30, 30, rgb(255, 120, 60, 110));
        p_.setAdditive(add);
        // The lantern on its cord, from the eave down to the tassel.
        const double top = Y(0.3);
        // All four lanterns share one key, because cord length, size and colours are the same for
        // each. The sway lives only in the box's x, so the cached picture need not change.
        piece("city-lantern", {x - 12, top, 24, y + 26 - top}, 2, [&](Rect b) {
            // Positions are rebuilt from b, as the piece may be painted somewhere other than at
            // its place on screen; y - top is the same distance for every lantern.
            const double cx = b.x + 12, cy = b.y + (y - top);
            p_.line({cx, b.y}, {cx, cy - 12}, 1, rgb(80, 40, 20));
            p_.fillEllipse({cx, cy}, 11, 13, rgb(255, 96, 60), rgb(190, 30, 24));
            p_.fillRect({cx - 6, cy - 15, 12, 4}, rgb(240, 190, 80));
            p_.fillRect({cx - 6, cy + 11, 12, 4}, rgb(240, 190, 80));
            p_.line({cx, cy + 15}, {cx, cy + 26}, 1.5, rgb(230, 60, 40));
        });
    }
    // Petals drifting down from the peach tree.
    for (int i = 0; i < 10; ++i) {
        // Each petal falls 200 units and then starts again at the top, with its own speed between
        // 14 and 20 and its own starting offset, so they do not drop in step.
        const double fall = std::fmod(t * (14 + 6 * hash(64, i)) + hash(65, i) * 200, 200.0);
        const Vec2 c{X(0.05 + 0.3 * hash(66, i)) + std::sin(t + i) * 10, Y(0.64) + fall};
        piece("city-petal", {c.x - 2.5, c.y - 1.6, 5, 3.2}, 1.5,
              [&](Rect b) { p_.fillEllipse(b.center(), 2.5, 1.6, rgb(255, 200, 216, 220)); });
    }
}

// --- the screen-change cover: banks of clouds close in from both sides ---

void BackdropPainter::cover(Rect r, double coverage, double t) {
    coverage = std::clamp(coverage, 0.0, 1.0);
    if (coverage <= 0) return;
    // Eases the banks in and out: coverage 0, 0.5 and 1 stay as they are, but motion is slow near
    // both ends. At 0 the front stands 110 units outside, more than the roughly 54 its largest
    // puffs reach forward, so the cover starts unseen.
    const double ease = -(std::cos(kPi * coverage) - 1) / 2;
    // Each bank's front runs from off-screen to 60 units past the middle.
    const double reach = -110 + ease * (r.w / 2 + 170);
    const Color body = rgb(255, 244, 226), low = rgb(242, 206, 160), rim = rgb(224, 170, 110);
    for (int side = 0; side < 2; ++side) {
        // The sign mirrors the right bank: sgn points from each bank towards the middle, so puffs
        // and curls are written once for both sides.
        const double sgn = side == 0 ? 1 : -1;
        const double edgeX = side == 0 ? r.x + reach : r.x + r.w - reach;
        // The bank's body.
        const Rect bodyRect = side == 0 ? Rect{r.x - 2, r.y, std::max(0.0, reach + 2), r.h}
                                        : Rect{edgeX, r.y, std::max(0.0, reach + 2), r.h};
        p_.fillGradient(bodyRect, body, low);
        // Puffy front: big circles down the edge, each row a little offset.
        for (int i = -1; i <= 9; ++i) {
            // Rows run from -1 to 9 so that puffs also cover the top and bottom corners. The right
            // bank is shifted by half a row, letting its puffs meet the gaps of the left one.
            const double y = r.y + i * r.h / 8 + (side ? r.h / 16 : 0);
            const double rad = 48 + 26 * hash(71 + side, i);
            const double cx = edgeX - sgn * rad * 0.35 + sgn * std::sin(t * 1.3 + i) * 3;
            p_.fillEllipse({cx + sgn * 3, y + 4}, rad, rad, rim.withAlpha(150));
            p_.fillEllipse({cx, y}, rad, rad, body, Painter::mix(body, low, 0.5));
        }
        // Curls drawn in gold on the bank (the auspicious-cloud motif).
        for (int i = 0; i < 5; ++i) {
            const double cy = r.y + r.h * (0.1 + 0.2 * i) + 20 * hash(81 + side, i);
            const double cx = edgeX - sgn * (70 + 60 * hash(83 + side, i));
            std::vector<Vec2> spiral;
            // Thirty steps of 0.35 radians make about 1.7 turns while the radius grows from 3 to
            // 25.5.
            for (int k = 0; k <= 30; ++k) {
                const double a = k * 0.35;
                const double rr = 3 + k * 0.75;
                spiral.push_back({cx + sgn * std::cos(a) * rr, cy + std::sin(a) * rr});
            }
            p_.polyline(spiral, 2.2, rgb(226, 170, 90, 200));
        }
    }
    // Near full cover the middle is filled so no gap stays open.
    if (coverage > 0.85) {
        // The fill fades in over the last 0.15 of coverage: 0.925 gives half opacity, and 1 covers
        // the whole box.
        const double a = (coverage - 0.85) / 0.15;
        p_.fillGradient(r, body.withAlpha(static_cast<std::uint8_t>(255 * a)),
                        low.withAlpha(static_cast<std::uint8_t>(255 * a)));
    }
}

// --- drawn icons ---

void BackdropPainter::icon(Procedural which, Rect r) {
    // All proportions hang on the shorter side, so an icon keeps its shape and stays centred in a
    // box that is not square.
    const double s = std::min(r.w, r.h);
    const Vec2 c = r.center();
    const Color gold = rgb(255, 222, 130);
    const Color dark = rgb(60, 30, 10, 200);
    switch (which) {
        case Procedural::IconPause:
            for (double dx : {-0.16, 0.16}) {
                // The bars are 0.16 s wide and centred 0.16 s from the middle, which leaves a gap
                // exactly as wide as one bar.
                const Rect bar{c.x + dx * s - s * 0.08, c.y - s * 0.27, s * 0.16, s * 0.54};
                p_.fillRoundRect({bar.x + 1, bar.y + 1.5, bar.w, bar.h}, s * 0.05, dark);
                p_.fillRoundRect(bar, s * 0.05, rgb(255, 240, 190), gold);
            }
            break;
        case Procedural::IconClose:
            for (int k = 0; k < 2; ++k) {
                // The first pass draws the dark shadow, shifted by 1.5 units; the second lays the
                // light cross over it. Swapping them would put the shadow on top.
                const double o = k == 0 ? 1.5 : 0;
                const Color col = k == 0 ? dark : rgb(255, 240, 200);
                p_.line({c.x - s * 0.22 + o, c.y - s * 0.22 + o},
                        {c.x + s * 0.22 + o, c.y + s * 0.22 + o}, s * 0.12, col);
                p_.line({c.x + s * 0.22 + o, c.y - s * 0.22 + o},
                        {c.x - s * 0.22 + o, c.y + s * 0.22 + o}, s * 0.12, col);
            }
            break;
        case Procedural::IconBack:
            p_.fillConvex({{c.x - s * 0.3, c.y}, {c.x, c.y - s * 0.26}, {c.x, c.y + s * 0.26}},
                          gold);
            // The shaft starts 0.02 s inside the arrowhead, so no seam shows between the two
            // shapes.
            p_.fillRect({c.x - s * 0.02, c.y - s * 0.09, s * 0.3, s * 0.18}, gold);
            break;
        case Procedural::IconSpeed:
            // The unequal offsets centre the pair: the two shapes span -0.28 s to 0.02 s and -0.02
            // s to 0.28 s, overlapping slightly in the middle.
            for (double dx : {-0.14, 0.12}) {
                p_.fillConvex({{c.x + dx * s - s * 0.14, c.y - s * 0.24},
                               {c.x + dx * s + s * 0.16, c.y},
                               {c.x + dx * s - s * 0.14, c.y + s * 0.24}},
                              gold);
            }
            break;
        default:
            break;
    }
}

}  // namespace xiyou
