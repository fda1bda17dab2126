// The six idle maps of the main city, seen from above. Each one is a ground
// with soft patches, a feature that crosses it (a path, a river, a band of
// stars), decorations scattered on a grid and something that moves. What
// stands still belongs to the still layer (the painter keeps it in a
// texture), what moves to the moving layer, drawn over it every frame; both
// layers together are the whole picture in the original order.
#include <algorithm>
#include <cmath>
#include <string>

#include "render/BackdropPainter.h"
#include "render/Painter.h"

namespace xiyou {

namespace {
// Channels are narrowed to eight bits without clamping, so a computed alpha must already lie
// within 0..255; the ripples' 180 * (1 - ph), for example, stays between 0 and 180.
constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}

// A band that winds down the map: its centre x for a height y.
double windX(Rect r, double y, double phase, double amp) {
    // The height is measured from r.y, so the curve belongs to the map and stays put while the
    // camera scrolls. The two waves together move the centre at most 1.25 * amp from the middle.
    // With phase 0.7 and amp 90, the top of the map gives about 58 + 22 = 80 units right of the
    // middle. Code that keeps decorations off a band must pass the same phase and amp as the band
    // itself.
    return r.x + r.w * 0.5 + std::sin((y - r.y) / 210.0 + phase) * amp +
           std::sin((y - r.y) / 83.0 + phase * 2) * amp * 0.25;
}

// The two edges of a winding band, sampled down the visible part.
void windingBand(Rect r, Rect clip, double phase, double amp, double halfWidth,
                 std::vector<Vec2>& left, std::vector<Vec2>& right) {
    // Both lists are refilled in step, so left[i] and right[i] are the two edges at one height;
    // callers rely on that pairing.
    left.clear();
    right.clear();
    // The extra 20 units put the cut ends of the band outside the clip. If the clip lies well away
    // from the box, y0 passes y1 and both lists stay empty.
    const double y0 = std::max(r.y, clip.y - 20), y1 = std::min(r.y + r.h, clip.y + clip.h + 20);
    // The loop goes up to one step past y1 and the next line pulls that sample back, so the band
    // ends exactly at y1. From 0 to 100 the samples are 0, 6, ... 96, 100; from 0 to 96 the last
    // one is simply doubled.
    for (double y = y0; y <= y1 + 6; y += 6) {
        const double yy = std::min(y, y1);
        const double x = windX(r, yy, phase, amp);
        // The width breathes by 15 percent: a half-width of 46 runs from 39.1 to 52.9. Clearances
        // around a band have to allow for the wider figure.
        const double w = halfWidth * (1 + 0.15 * std::sin((yy - r.y) / 57.0 + phase));
        left.push_back({x - w, yy});
        right.push_back({x + w, yy});
    }
}
}  // namespace

// 东海龙宫: the sea floor under deep blue water.
void BackdropPainter::dongHai(Rect r, double t) {
    if (still()) {
        // The opaque gradient fills the whole box, so it has to come before everything else in the
        // pass.
        p_.fillGradient(r, rgb(18, 82, 140), rgb(8, 36, 88));
        patches(r, 140, 101, rgb(70, 130, 150, 70), 70);
        patches(r, 110, 102, rgb(4, 30, 70, 90), 50);
        // Sand channel down the middle.
        std::vector<Vec2> left, right;
        windingBand(r, p_.currentClip(), 0.7, 90, 46, left, right);
        // The band is translucent, so the ground patches drawn before it still show through the
        // sand.
        p_.fillBand(left, right, rgb(120, 150, 150, 120), rgb(120, 150, 150, 120));
    }
    if (moving()) {
        // Light from the surface: caustic patches that drift.
        const bool add = p_.additive();
        // Additive blending brightens what is already there. The mode belongs to the shared
        // painter, so the previous one is saved first and put back after the scatter; otherwise
        // the seaweed would be added as light too.
        p_.setAdditive(true);
        scatter(r, 120, 103, [&](Vec2 pos, double a, double b, int) {
            // The hashes shift each patch's phase so that they do not drift in unison. A patch
            // strays at most 14 units sideways and 10 up or down from its fixed point.
            const Vec2 c{pos.x + std::sin(t * 0.5 + a * 6) * 14,
                         pos.y + std::cos(t * 0.4 + b * 6) * 10};
            p_.glow(c, 40 + 20 * a, 26 + 12 * b, rgb(110, 200, 255, 40));
        });
        p_.setAdditive(add);
    }
    // Seaweed swaying.
    if (moving())
        scatter(r, 95, 104, [&](Vec2 pos, double a, double b, int) {
            // Dropping cells by their hash thins the grid the same way every frame, so no plant
            // appears or vanishes over time.
            if (a > 0.45) return;
            for (int k = 0; k < 3; ++k) {
                std::vector<Vec2> blade;
                const double len = 26 + 20 * b;
                for (int j = 0; j <= 8; ++j) {
                    const double f = j / 8.0;
                    // f runs from 0 at the root to 1 at the tip and scales the sway, so the root
                    // stays fixed while the tip moves up to 5 units. The f * 3 inside the sine
                    // delays the motion along the blade, which makes it bend rather than tilt.
                    blade.push_back({pos.x + (k - 1) * 6 + std::sin(t * 1.6 + f * 3 + k) * 5 * f,
                                     pos.y - f * len});
                }
                p_.polyline(blade, 3.2 - k * 0.5, rgb(40, 150 + k * 20, 110, 230));
            }
        });
    // Entries listed twice are picked twice as often, so the table sets the mix as well as the
    // choice.
    static constexpr char32_t kFloor[] = {U'\U0001FAB8', U'\U0001F41A', U'\U0001FAA8',
                                          U'\U0001F980', U'\U0001FAB8', U'\U0001F41A'};
    if (still())
        scatter(r, 78, 105, [&](Vec2 pos, double a, double b, int idx) {
            if (a < 0.35) return;
            // b = 0.5 picks entry 3. The remainder matters at b = 1, where the product is 6 and
            // would otherwise index past the end.
            const char32_t cp = kFloor[static_cast<int>(b * 6) % 6];
            const double size = cp == U'\U0001FAB8' ? 34 + 12 * a : 20 + 8 * a;
            // The shadow goes down before the emoji so that the emoji covers its upper part.
            p_.fillEllipse({pos.x + 2, pos.y + size * 0.35}, size * 0.45, size * 0.14,
                           rgb(0, 10, 30, 70));
            emoji(cp, pos, size, (b - 0.5) * 30, Color::white(), idx % 2 == 0);
        });
    if (!moving()) return;
    // Fish swimming across and bubbles rising.
    scatter(r, 170, 106, [&](Vec2 pos, double a, double b, int idx) {
        // The fish crosses exactly one cell, from -85 to 85, then starts again; b spreads the
        // starting points. With t = 10 and a = b = 0.5 the sum is 120 + 50 + 85 = 255, which wraps
        // to 85 and puts the fish at the centre.
        const double swim = std::fmod(t * (12 + 10 * a) + b * 170, 170.0) - 85;
        const bool leftward = idx % 2 != 0;
        const Vec2 c{pos.x + (leftward ? -swim : swim), pos.y + std::sin(t * 1.5 + a * 9) * 5};
        // Only fish that swim right are flipped, so picture and direction of travel agree.
        emoji(a > 0.5 ? U'\U0001F420' : U'\U0001F41F', c, 20 + 6 * b, 0, Color::white(), !leftward);
    });
    scatter(r, 90, 107, [&](Vec2 pos, double a, double b, int) {
        if (a > 0.5) return;
        // A bubble climbs one cell height of 90 and fades as it goes: halfway up its alpha is 115,
        // near the top almost 0. That hides the jump back to the bottom.
        const double rise = std::fmod(t * (16 + 12 * b) + a * 90, 90.0);
        emoji(U'\U0001FAE7', {pos.x + std::sin(t * 2 + b * 7) * 4, pos.y - rise}, 12 + 8 * b, 0,
              Color{255, 255, 255, static_cast<std::uint8_t>(230 * (1 - rise / 90))});
    });
}

// 花果山: green slopes, a dirt path, trees, peaches and the water-curtain pool.
void BackdropPainter::huaGuoShan(Rect r, double t) {
    if (still()) {
        p_.fillGradient(r, rgb(104, 176, 78), rgb(72, 140, 60));
        patches(r, 120, 201, rgb(140, 200, 90, 90), 60);
        patches(r, 100, 202, rgb(50, 110, 50, 80), 45);
        std::vector<Vec2> left, right;
        windingBand(r, p_.currentClip(), 2.1, 100, 24, left, right);
        std::vector<Vec2> l2, r2;
        // A copy of the path widened by 5 units on each side is filled first; the path then covers
        // its middle and leaves a darker rim.
        for (std::size_t i = 0; i < left.size(); ++i) {
            l2.push_back(left[i] - Vec2{5, 0});
            r2.push_back(right[i] + Vec2{5, 0});
        }
        p_.fillBand(l2, r2, rgb(150, 120, 70, 160), rgb(150, 120, 70, 160));
        p_.fillBand(left, right, rgb(214, 184, 126), rgb(200, 166, 110));
        // Grass tufts.
        scatter(r, 34, 203, [&](Vec2 pos, double a, double b, int) {
            // The three blades of a tuft share the lean taken from b, so they tilt together by at
            // most one unit.
            if (a < 0.5) return;
            for (int k = -1; k <= 1; ++k) {
                p_.line(pos, {pos.x + k * 3 + (b - 0.5) * 2, pos.y - 6 - 3 * a}, 1.3,
                        rgb(46, 110, 40, 200));
            }
        });
    }
    // A pool with ripples.
    scatter(r, 420, 204, [&](Vec2 pos, double a, double, int) {
        // Both passes run this scatter with the same seed, so the moving ripples find the same
        // centre and radii as the pool in the still layer.
        const double rx = 60 + 20 * a, ry = 38 + 12 * a;
        if (still()) {
            p_.fillEllipse(pos, rx + 6, ry + 6, rgb(120, 110, 90), rgb(90, 90, 80));
            p_.fillEllipse(pos, rx, ry, rgb(80, 170, 220), rgb(40, 120, 180));
        }
        if (!moving()) return;
        for (int k = 0; k < 3; ++k) {
            // The three rings are a third of a cycle apart and each takes 2 units of t to grow. At
            // ph = 0.5 a ring has half the pool's radii and alpha 90; it reaches the rim fully
            // faded, so its restart is not seen.
            const double ph = std::fmod(t * 0.5 + k / 3.0, 1.0);
            p_.ring(pos, rx * ph, ry * ph, 1.2,
                    rgb(220, 245, 255, static_cast<int>(180 * (1 - ph))));
        }
    });
    static constexpr char32_t kDeco[] = {U'\U0001F333', U'\U0001F333', U'\U0001FAA8',
                                         U'\U0001F33C', U'\U0001F412', U'\U0001F344',
                                         U'\U0001F333', U'\U0001F351'};
    // Trees stand still in the still layer and sway gently otherwise.
    if (still())
        scatter(r, 82, 205, [&](Vec2 pos, double a, double b, int idx) {
            // Phase 2.1 and amp 100 repeat the path's values and must change with them. The path
            // is at most 24 * 1.15 + 5 = 32.6 units from its centre to the rim, so 40 keeps the
            // centres of these decorations off it.
            if (a < 0.25 || std::fabs(pos.x - windX(r, pos.y, 2.1, 100)) < 40) return;
            const char32_t cp = kDeco[static_cast<int>(b * 8) % 8];
            const bool tree = cp == U'\U0001F333';
            const double size = tree ? 46 + 16 * a : 20 + 8 * a;
            p_.fillEllipse({pos.x + 3, pos.y + size * 0.4}, size * 0.42, size * 0.14,
                           rgb(20, 50, 10, 80));
            // This code runs only when still() holds, so moving() is true here just for a pass
            // that draws everything. In a still-only pass the angle is 0 and the tree is kept
            // upright.
            const double sway = tree && moving() ? std::sin(t * 0.9 + a * 10) * 2 : 0;
            emoji(cp, pos, size, sway, Color::white(), idx % 2 == 0);
        });
    if (!moving()) return;
    // Butterflies.
    scatter(r, 200, 206, [&](Vec2 pos, double a, double b, int) {
        // Sideways and vertical motion run at different rates, which gives a wandering loop
        // instead of a straight line to and fro.
        const Vec2 c{pos.x + std::sin(t * 0.7 + a * 8) * 40,
                     pos.y + std::cos(t * 0.9 + b * 8) * 26};
        emoji(U'\U0001F98B', c, 14, std::sin(t * 9 + a * 3) * 20);
    });
}

// 阴曹地府: dark ground, glowing cracks, the river of forgetting and ghost fires.
void BackdropPainter::yinCao(Rect r, double t) {
    if (still()) {
        p_.fillGradient(r, rgb(48, 30, 58), rgb(26, 16, 34));
        patches(r, 120, 301, rgb(80, 50, 90, 80), 60);
        patches(r, 100, 302, rgb(10, 4, 14, 110), 50);
    }
    // The mode is read once, before any crack switches it, so each crack can restore the caller's
    // mode for the next one.
    const bool add = p_.additive();
    // Cracks of fire, pulsing.
    if (moving())
        scatter(r, 130, 303, [&](Vec2 pos, double a, double b, int) {
            if (a < 0.4) return;
            std::vector<Vec2> crack{pos};
            Vec2 q = pos;
            for (int k = 0; k < 5; ++k) {
                // Each step goes 8 to 18 units down and at most 15 sideways. The offsets come from
                // the cell's own hash, so a crack keeps its shape from frame to frame while only
                // its brightness changes.
                q += Vec2{(hash(304, static_cast<int>(a * 1000) + k) - 0.5) * 30, 8 + 10 * b};
                crack.push_back(q);
            }
            // The pulse stays between 0.2 and 1, so the core's alpha runs from 44 to 220 and a
            // crack never goes out entirely.
            const double pulse = 0.6 + 0.4 * std::sin(t * 2 + a * 10);
            p_.polyline(crack, 2.4, rgb(255, 110, 40, static_cast<int>(220 * pulse)));
            p_.setAdditive(true);
            // The same line again, wider, fainter and additive, forms a glow around the core.
            p_.polyline(crack, 7, rgb(255, 80, 20, static_cast<int>(50 * pulse)));
            p_.setAdditive(add);
        });
    // The river and its bridge.
    std::vector<Vec2> left, right;
    // The edges are computed in either pass: the still one fills the river between them, the
    // moving one lays the streaks across it.
    windingBand(r, p_.currentClip(), 4.0, 70, 40, left, right);
    if (still()) p_.fillBand(left, right, rgb(110, 20, 36), rgb(76, 10, 26));
    // Testing moving() in the condition makes the loop empty in a still-only pass. Writing i + 1 <
    // size avoids size - 1, which would wrap to a huge number for an empty band. Every third
    // sample means one streak per 18 units.
    for (std::size_t i = 0; moving() && i + 1 < left.size(); i += 3) {
        const double f = std::fmod(t * 0.6 + i * 0.37, 1.0);
        // Each streak travels from 20 to 80 percent of the river's width, so it starts and ends
        // inside the banks.
        const Vec2 a = left[i].lerp(right[i], 0.2 + 0.6 * f);
        p_.line(a, a + Vec2{0, 10}, 1.5, rgb(220, 90, 100, 120));
    }
    // The bridges and decorations that follow are still, so a moving-only pass draws its spirits
    // and leaves. A full pass goes on and draws the spirits at the end, above the decorations.
    if (!still()) {
        yinCaoSpirits(r, t);
        return;
    }
    scatter(r, 360, 305, [&](Vec2 pos, double, double, int) {
        // The grid point supplies only the height; x comes from the river's own curve, so the
        // bridge sits on its centre. The river is at most 92 units wide there and the deck is 120,
        // which leaves room to reach both banks.
        const double x = windX(r, pos.y, 4.0, 70);
        const Rect deck{x - 60, pos.y - 14, 120, 28};
        if (p_.clipped(deck)) return;
        p_.fillRoundRect({deck.x, deck.y + 3, deck.w, deck.h}, 6, rgb(20, 8, 10, 140));
        p_.fillRoundRect(deck, 6, rgb(140, 96, 70), rgb(100, 66, 48));
        for (double px = deck.x + 8; px < deck.x + deck.w; px += 10) {
            p_.line({px, deck.y + 2}, {px, deck.y + deck.h - 2}, 1, rgb(70, 44, 30));
        }
        p_.line({deck.x, deck.y + 2}, {deck.x + deck.w, deck.y + 2}, 2.5, rgb(200, 60, 50));
        p_.line({deck.x, deck.y + deck.h - 2}, {deck.x + deck.w, deck.y + deck.h - 2}, 2.5,
                rgb(200, 60, 50));
    });
    static constexpr char32_t kDeco[] = {U'\U0001FAA6', U'\U0001F480', U'\U0001F33A',
                                         U'\U0001F56F', U'\U0001F33A', U'\U0001FAA6'};
    scatter(r, 84, 306, [&](Vec2 pos, double a, double b, int idx) {
        // The same curve as the river, with 60 against its greatest half-width of 46, keeps the
        // centres of the decorations out of the water.
        if (a < 0.3 || std::fabs(pos.x - windX(r, pos.y, 4.0, 70)) < 60) return;
        const char32_t cp = kDeco[static_cast<int>(b * 6) % 6];
        const double size = 22 + 10 * a;
        p_.fillEllipse({pos.x + 2, pos.y + size * 0.38}, size * 0.4, size * 0.12,
                       rgb(0, 0, 0, 110));
        emoji(cp, pos, size, 0, cp == U'\U0001F33A' ? Color{255, 140, 140, 255} : Color::white(),
              idx % 2 == 0);
    });
    if (moving()) yinCaoSpirits(r, t);
}

// Ghost fires and drifting ghosts.
void BackdropPainter::yinCaoSpirits(Rect r, double t) {
    const bool add = p_.additive();
    scatter(r, 110, 307, [&](Vec2 pos, double a, double b, int) {
        if (a > 0.55) return;
        const Vec2 c{pos.x + std::sin(t * 0.8 + b * 9) * 10, pos.y + std::sin(t * 1.1 + a * 9) * 8};
        // Flicker between 0.4 and 1 scales the glow and the flame's height together, so the two
        // shrink and grow as one.
        const double flick = 0.7 + 0.3 * std::sin(t * 9 + a * 20);
        p_.setAdditive(true);
        p_.glow(c, 22 * flick, 26 * flick, rgb(80, 255, 200, 110));
        p_.fillEllipse(c, 4, 6 * flick, rgb(200, 255, 240, 220));
        p_.setAdditive(add);
    });
    scatter(r, 260, 308, [&](Vec2 pos, double a, double b, int) {
        const Vec2 c{pos.x + std::sin(t * 0.3 + a * 6) * 50,
                     pos.y + std::cos(t * 0.25 + b * 6) * 30};
        // The value stays between 30 and 150, so it fits the byte and a ghost never disappears
        // completely.
        const auto alpha = static_cast<std::uint8_t>(90 + 60 * std::sin(t * 0.8 + a * 5));
        emoji(U'\U0001F47B', c, 26, std::sin(t + a) * 8, Color{220, 230, 255, alpha});
    });
}

// 南天门: a sea of clouds, a jade road lined with golden pillars, the gate.
void BackdropPainter::nanTianMen(Rect r, double t) {
    if (still()) nanTianMenStill(r, t);
    if (!moving()) return;
    const bool add = p_.additive();
    p_.setAdditive(true);
    scatter(r, 70, 404, [&](Vec2 pos, double a, double, int) {
        // Cutting off the negative half of the sine leaves each glint dark for half its cycle. The
        // + 1 in the radii below keeps them above zero in that time.
        const double tw = std::max(0.0, std::sin(t * 2 + a * 20));
        p_.glow(pos, 10 * tw + 1, 10 * tw + 1, rgb(255, 230, 150, static_cast<int>(150 * tw)));
    });
    p_.setAdditive(add);
}

// Builds the scene from the ground up: road, pillars, gate, then clouds over them. The time
// matters only to the clouds, and only when the moving part is drawn in the same pass.
void BackdropPainter::nanTianMenStill(Rect r, double t) {
    p_.fillGradient(r, rgb(255, 240, 214), rgb(236, 214, 222));
    patches(r, 110, 401, rgb(255, 214, 150, 90), 60);
    patches(r, 130, 402, rgb(200, 180, 230, 70), 70);
    // The jade road.
    const Rect clip = p_.currentClip();
    const double roadL = r.x + r.w * 0.5 - 44, roadR = r.x + r.w * 0.5 + 44;
    // Only the visible stretch of the road is drawn, with 10 units to spare at each end; if none
    // of it is in view, y1 does not exceed y0 and the road is skipped.
    const double y0 = std::max(r.y, clip.y - 10), y1 = std::min(r.y + r.h, clip.y + clip.h + 10);
    if (y1 > y0) {
        p_.fillRect({roadL - 5, y0, 98, y1 - y0}, rgb(214, 180, 110));
        p_.fillHGradient({roadL, y0, 88, y1 - y0}, rgb(196, 236, 210), rgb(170, 220, 196));
        // The joints are counted from the top of the map, not of the clip, so they do not slide
        // when the camera scrolls. If y0 is 100 below the top, the first joint is at 88, the last
        // multiple of 22 before it.
        const double start = r.y + std::floor((y0 - r.y) / 22) * 22;
        for (double y = start; y < y1; y += 22) {
            p_.line({roadL, y}, {roadR, y}, 1, rgb(120, 180, 150, 150));
        }
        p_.line({r.x + r.w * 0.5, y0}, {r.x + r.w * 0.5, y1}, 1, rgb(120, 180, 150, 120));
    }
    // Pillars by the road, seen from above: gold rings with red tops.
    for (double y = r.y + 60; y < r.y + r.h; y += 150) {
        for (double side : {-1.0, 1.0}) {
            // At 74 from the middle, a pillar of radius 16 begins 58 units out, clear of the
            // road's border at 49.
            const Vec2 c{r.x + r.w * 0.5 + side * 74, y};
            if (p_.clipped({c.x - 20, c.y - 20, 40, 40})) continue;
            p_.fillEllipse({c.x + 4, c.y + 6}, 17, 12, rgb(120, 90, 90, 80));
            p_.fillEllipse(c, 16, 16, rgb(250, 210, 100), rgb(200, 140, 40));
            p_.fillEllipse(c, 10, 10, rgb(220, 60, 50), rgb(170, 30, 30));
            p_.ring(c, 16, 16, 2, rgb(255, 240, 170));
        }
    }
    // The gate at the top of the map.
    {
        const Rect gate{r.x + r.w * 0.5 - 110, r.y + 10, 220, 120};
        if (!p_.clipped(gate)) {
            p_.fillRect({gate.x + 20, gate.y + 40, 24, 80}, rgb(190, 40, 34));
            p_.fillRect({gate.x + gate.w - 44, gate.y + 40, 24, 80}, rgb(190, 40, 34));
            p_.fillRect({gate.x + 10, gate.y + 36, gate.w - 20, 14}, rgb(170, 30, 28));
            p_.fillConvex({{gate.x - 10, gate.y + 38},
                           {gate.x + 30, gate.y},
                           {gate.x + gate.w - 30, gate.y},
                           {gate.x + gate.w + 10, gate.y + 38}},
                          rgb(240, 186, 60));
            p_.triangle({gate.x - 10, gate.y + 38}, {gate.x - 18, gate.y + 22},
                        {gate.x + 6, gate.y + 30}, rgb(240, 186, 60));
            p_.triangle({gate.x + gate.w + 10, gate.y + 38}, {gate.x + gate.w + 18, gate.y + 22},
                        {gate.x + gate.w - 6, gate.y + 30}, rgb(240, 186, 60));
            p_.fillRoundRect({gate.x + gate.w / 2 - 30, gate.y + 54, 60, 26}, 3, rgb(30, 50, 110));
            p_.strokeRoundRect({gate.x + gate.w / 2 - 30, gate.y + 54, 60, 26}, 3, 2.5,
                               rgb(250, 210, 110));
        }
    }
    // Clouds over everything but the road; they drift only when the whole
    // picture is drawn each frame (they are the bulk of it).
    scatter(r, 120, 403, [&](Vec2 pos, double a, double b, int idx) {
        // Without the moving part the time term is 0, and the hash alone gives each cloud a fixed
        // offset of up to 26 units.
        const double drift = std::sin((moving() ? t * 0.2 : 0) + a * 6) * 26;
        Vec2 c{pos.x + drift, pos.y};
        // A cloud near the road is pushed a further 60 units to the side it is already on: one 50
        // right of the middle ends at 110. The test uses the drifted position, so it applies to
        // where the cloud is really drawn.
        if (std::fabs(c.x - (r.x + r.w * 0.5)) < 90) c.x += c.x < r.x + r.w * 0.5 ? -60 : 60;
        cloud(c, 36 + 20 * b, rgb(255, 255, 255, 220), rgb(214, 200, 236, 200), idx);
    });
}

// 天河: the river of stars across a night sky, with floating cloud isles.
void BackdropPainter::tianHe(Rect r, double t) {
    if (still()) {
        p_.fillGradient(r, rgb(22, 18, 58), rgb(38, 24, 84));
        patches(r, 150, 501, rgb(90, 50, 150, 60), 80);
    }
    const Rect clip = p_.currentClip();
    // Only the corner of this rectangle is used; vw and vh hold the visible size, and the stars
    // are skipped when either is not positive.
    const Rect vis{std::max(r.x, clip.x), std::max(r.y, clip.y), 0, 0};
    const double vw = std::min(r.x + r.w, clip.x + clip.w) - vis.x;
    const double vh = std::min(r.y + r.h, clip.y + clip.h) - vis.y;
    if (moving() && vw > 0 && vh > 0) {
        // Stars of the visible part only, seeded by where it is so they stay put.
        scatter(r, 40, 502, [&](Vec2 pos, double a, double b, int) {
            // Sizes in quarter units: a few pictures, copied at the twinkle's strength.
            const double sz = std::round((0.5 + 1.6 * a * a * a) * 4) / 4;
            // The twinkle runs from half to full strength, and b and a give each star its own
            // speed and phase.
            const double tw = 0.5 + 0.5 * std::fabs(std::sin(t * (0.5 + b) + a * 30));
            const double opacity = p_.opacity();
            // The twinkle multiplies the current opacity, so a fade set by the caller still
            // applies, and the old value is restored after each star so that the factors do not
            // pile up.
            p_.setOpacity(opacity * tw);
            // The key must name everything that changes the picture, here the size in quarters. a
            // = 0.5 gives 0.7, rounded to 0.75 and named "tianhe-star-3"; sizes from 0.5 to 2 need
            // just seven pictures.
            piece("tianhe-star-" + std::to_string(static_cast<int>(sz * 4)),
                  {pos.x - sz, pos.y - sz, 2 * sz, 2 * sz}, 1.5,
                  [&](Rect box) { p_.fillEllipse(box.center(), sz, sz, rgb(255, 250, 230, 220)); });
            p_.setOpacity(opacity);
        });
    }
    // The river: a wide glowing band with sparkles flowing along it.
    std::vector<Vec2> left, right;
    windingBand(r, clip, 5.2, 110, 70, left, right);
    const bool add = p_.additive();
    p_.setAdditive(true);
    if (still()) {
        p_.fillBand(left, right, rgb(90, 130, 255, 50), rgb(150, 100, 255, 50));
        std::vector<Vec2> il, ir;
        for (std::size_t i = 0; i < left.size(); ++i) {
            // The inner band covers the middle half of the width. Added on top of the outer one,
            // it makes the river brightest along its centre.
            il.push_back(left[i].lerp(right[i], 0.25));
            ir.push_back(left[i].lerp(right[i], 0.75));
        }
        p_.fillBand(il, ir, rgb(160, 200, 255, 60), rgb(200, 170, 255, 60));
    }
    for (std::size_t i = 0; moving() && i < left.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            // Using i * 2 + k gives the two sparkles of a sample separate numbers: sample 3 takes
            // 6 and 7. f then sets the place across the river as well as the phase of flow and
            // twinkle.
            const double f = hash(503, static_cast<int>(i) * 2 + k);
            const double flow = std::fmod(t * 20 + f * 60, 60.0);
            // A sparkle moves down 60 units, from 30 above its sample to 30 below, and starts
            // over.
            const Vec2 c = left[i].lerp(right[i], f) + Vec2{0, flow - 30};
            const double tw = 0.5 + 0.5 * std::sin(t * 3 + f * 40);
            p_.glow(c, 4 + 3 * tw, 4 + 3 * tw, rgb(220, 230, 255, static_cast<int>(200 * tw)));
        }
    }
    // The mode is put back before the early return below, so a moving-only pass does not leave the
    // painter in additive mode.
    p_.setAdditive(add);
    if (!still()) return;
    // Cloud isles and a few bright stars (bobbing when drawn each frame).
    const double bob = moving() ? t : 0;
    scatter(r, 230, 504, [&](Vec2 pos, double a, double b, int idx) {
        // The river reaches at most 70 * 1.15 = 80.5 from its centre, so isles start no nearer
        // than 100.
        if (std::fabs(pos.x - windX(r, pos.y, 5.2, 110)) < 100) return;
        const Vec2 c{pos.x, pos.y + std::sin(bob * 0.6 + a * 7) * 4};
        cloud(c, 40 + 14 * a, rgb(190, 180, 240, 210), rgb(110, 90, 180, 200), idx);
        // The star takes its position from the isle's bobbing centre, so the two move together.
        if (b > 0.5) emoji(U'\U0001F31F', {c.x, c.y - 26}, 20 + 6 * b, std::sin(bob + a) * 10);
    });
    scatter(r, 300, 505, [&](Vec2 pos, double a, double, int) {
        if (a > 0.3) return;
        emoji(U'\U0001F319', pos, 34, -20);
    });
}

// 蟠桃园: the peach garden: paths, peach trees heavy with fruit, a lotus pond.
void BackdropPainter::panTaoYuan(Rect r, double t) {
    // A still-only pass hands over time 0, which fixes the lotus flowers' angle; a full pass hands
    // over the real time and they sway.
    if (still()) panTaoYuanStill(r, moving() ? t : 0);
    if (!moving()) return;
    // Petals drifting and butterflies.
    scatter(r, 60, 611, [&](Vec2 pos, double a, double b, int) {
        if (a > 0.45) return;
        // A petal falls one cell height, from 30 above its point to 30 below, and a staggers the
        // starts.
        const double fall = std::fmod(t * (10 + 8 * b) + a * 60, 60.0);
        const Vec2 c{pos.x + std::sin(t * 1.2 + b * 9) * 8, pos.y + fall - 30};
        // Size and colour are the same for every petal, so a single key serves them all and only
        // the box moves.
        piece("pantao-petal", {c.x - 2.6, c.y - 1.7, 5.2, 3.4}, 1.5,
              [&](Rect b) { p_.fillEllipse(b.center(), 2.6, 1.7, rgb(255, 196, 214, 230)); });
    });
    scatter(r, 220, 612, [&](Vec2 pos, double a, double b, int) {
        const Vec2 c{pos.x + std::sin(t * 0.6 + a * 8) * 40,
                     pos.y + std::cos(t * 0.8 + b * 8) * 30};
        emoji(U'\U0001F98B', c, 14, std::sin(t * 9 + a * 3) * 20);
    });
}

void BackdropPainter::panTaoYuanStill(Rect r, double t) {
    p_.fillGradient(r, rgb(128, 188, 96), rgb(100, 164, 80));
    patches(r, 110, 601, rgb(170, 214, 120, 90), 55);
    patches(r, 130, 602, rgb(255, 190, 210, 60), 60);
    std::vector<Vec2> left, right;
    windingBand(r, p_.currentClip(), 0.3, 80, 20, left, right);
    p_.fillBand(left, right, rgb(232, 220, 196), rgb(214, 200, 176));
    // Every third edge pair, 18 units apart, is joined by a thin line, which gives the path its
    // cross joints.
    for (std::size_t i = 0; i < left.size(); i += 3) {
        p_.line(left[i], right[i], 1, rgb(170, 150, 120, 150));
    }
    // A lotus pond.
    scatter(r, 460, 603, [&](Vec2 pos, double a, double, int) {
        if (std::fabs(pos.x - windX(r, pos.y, 0.3, 80)) < 110) pos.x += 140;
        const double rx = 70 + 20 * a, ry = 44 + 10 * a;
        p_.fillEllipse(pos, rx + 5, ry + 5, rgb(170, 160, 140), rgb(140, 130, 110));
        p_.fillEllipse(pos, rx, ry, rgb(110, 190, 200), rgb(60, 140, 170));
        for (int k = 0; k < 4; ++k) {
            // The offsets depend on k alone, so each pond has the same arrangement scaled to its
            // own radii. They reach at most 0.6 of rx and 0.5 of ry, which keeps the leaves'
            // centres inside the ellipse.
            const Vec2 c{pos.x + (hash(604, k) - 0.5) * rx * 1.2,
                         pos.y + (hash(605, k) - 0.5) * ry};
            p_.fillEllipse(c, 9, 7, rgb(70, 150, 70), rgb(50, 120, 50));
            if (k % 2 == 0) emoji(U'\U0001FAB7', c, 16, std::sin(t + k) * 5);
        }
    });
    // Peach trees: canopies with blossoms and fruit.
    scatter(r, 96, 606, [&](Vec2 pos, double a, double b, int idx) {
        if (a < 0.3 || std::fabs(pos.x - windX(r, pos.y, 0.3, 80)) < 50) return;
        const double rad = 26 + 10 * a;
        // The box reaches two radii each way, while the canopy reaches about 1.07, so a tree is
        // skipped only when it is wholly out of view.
        if (p_.clipped({pos.x - rad * 2, pos.y - rad * 2, rad * 4, rad * 4})) return;
        p_.fillEllipse({pos.x + 6, pos.y + 8}, rad * 1.1, rad * 0.8, rgb(40, 80, 30, 90));
        for (int k = 0; k < 5; ++k) {
            // 1.256 is about a fifth of a full turn, so the five blobs ring the centre evenly; b
            // turns the ring so that trees differ.
            const double ang = k * 1.256 + b * 3;
            const Vec2 c = pos + Vec2{std::cos(ang), std::sin(ang)} * (rad * 0.45);
            p_.fillEllipse(c, rad * 0.62, rad * 0.58, rgb(90, 170, 70), rgb(60, 130, 50));
        }
        for (int k = 0; k < 7; ++k) {
            // The cell index goes into the hash, so the blossoms vary between trees yet keep their
            // places from one drawing to the next.
            const Vec2 c = pos + Vec2{(hash(607, idx + k) - 0.5) * rad * 1.6,
                                      (hash(608, idx + k) - 0.5) * rad * 1.4};
            p_.fillEllipse(c, 3, 3, rgb(255, 210, 226), rgb(250, 160, 190));
        }
        for (int k = 0; k < 3; ++k) {
            const Vec2 c =
                pos + Vec2{(hash(609, idx + k) - 0.5) * rad, (hash(610, idx + k) - 0.5) * rad};
            // The fruit comes last, so neither canopy nor blossoms of its own tree cover it.
            emoji(U'\U0001F351', c, 14 + 4 * a);
        }
    });
}

}  // namespace xiyou
