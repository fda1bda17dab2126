/*
 * Draws shapes and textures through SDL in frame units. A shape method builds a triangle list in
 * the shared buffer scratch_, with vtx() applying opacity_, and hands it to submit(), which sets
 * the blend mode and sends it; texture copies go through prepareCopy() instead. Smooth edges are
 * strips of geometry that fade to alpha zero across feather(). Because scratch_ is shared, a
 * method must submit its list before calling another that draws. The clip stack limits drawing,
 * lets ellipses and lines outside it be skipped, and bounds the filled area summed while
 * countFill_ is set.
 */
#include "render/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace xiyou {

namespace {
constexpr double kPi = std::numbers::pi;

std::uint8_t lerp8(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : r_(renderer) {}

SDL_Color Painter::sdlColor(Color c, double opacity) {
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(c.a * opacity, 0.0, 255.0)));
    return SDL_Color{c.r, c.g, c.b, a};
}

Color Painter::mix(Color a, Color b, double t) {
    return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

Color Painter::scaleAlpha(Color c, double k) {
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(c.a * k, 0.0, 255.0)));
    return c;
}

Color Painter::multiply(Color a, Color b) {
    // Adding 127 before dividing rounds to the nearest value, so 255 is neutral: 255 * 200 gives
    // 51127 / 255 = 200.
    auto m = [](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((static_cast<unsigned>(x) * y + 127) / 255);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Callers pass colours without opacity_, which is applied here once; scaling it beforehand would
// fade a shape twice.
SDL_Vertex Painter::vtx(double x, double y, Color c) const {
    SDL_Vertex v;
    v.position = {static_cast<float>(x), static_cast<float>(y)};
    v.color = sdlColor(c, opacity_);
    v.tex_coord = {0, 0};
    return v;
}

// Takes a plain triangle list, three vertices a triangle, since no indices go to SDL. The counters
// grow after the early returns, so skipped geometry is not counted.
void Painter::submit(const std::vector<SDL_Vertex>& v, SDL_Texture* tex) {
    if (v.empty() || opacity_ <= 0) return;
    // Wholly transparent geometry changes no pixel (blended or added): a
    // twinkle at its dark moment is not sent at all.
    if (std::none_of(v.begin(), v.end(), [](const SDL_Vertex& x) { return x.color.a != 0; }))
        return;
    vertices_ += v.size();
    if (countFill_) countTriangles(v);
    // SDL reads the blend mode from the texture when there is one and from the renderer's draw
    // state otherwise.
    if (tex) {
        SDL_SetTextureBlendMode(tex, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(r_, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(r_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// --- rectangles ---

void Painter::fillRect(Rect r, Color c) { fillGradient(r, c, c); }

void Painter::fillGradient(Rect r, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    auto& v = scratch_;
    v.clear();
    const SDL_Vertex a = vtx(r.x, r.y, top), b = vtx(r.x + r.w, r.y, top);
    const SDL_Vertex c = vtx(r.x + r.w, r.y + r.h, bottom), d = vtx(r.x, r.y + r.h, bottom);
    v.insert(v.end(), {a, b, c, a, c, d});
    submit(v);
}

void Painter::fillHGradient(Rect r, Color left, Color right) {
    if (r.w <= 0 || r.h <= 0) return;
    auto& v = scratch_;
    v.clear();
    const SDL_Vertex a = vtx(r.x, r.y, left), b = vtx(r.x + r.w, r.y, right);
    const SDL_Vertex c = vtx(r.x + r.w, r.y + r.h, right), d = vtx(r.x, r.y + r.h, left);
    v.insert(v.end(), {a, b, c, a, c, d});
    submit(v);
}

void Painter::roundedOutline(Rect r, double radius, std::vector<Vec2>& pts,
                             std::vector<Vec2>& normals) const {
    pts.clear();
    normals.clear();
    radius = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
    // Corners get seg + 1 points: a scaled radius of 10 gives 10 / 2.5 = 4 steps, so 5 points a
    // corner. With no radius seg is 1 and the corner's two points coincide.
    const int seg = radius <= 0 ? 1 : std::clamp(static_cast<int>(radius * scale_ / 2.5), 3, 14);
    // Corner centres clockwise from the top-left, each with its start angle.
    const Vec2 centers[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    const double starts[4] = {kPi, 1.5 * kPi, 0, 0.5 * kPi};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= seg; ++i) {
            const double a = starts[k] + (kPi / 2) * i / seg;
            const Vec2 n{std::cos(a), std::sin(a)};
            pts.push_back(centers[k] + n * radius);
            // A sharp corner has no arc to take directions from, so both its points use the
            // outward diagonal; feathers and strokes then spread to both sides of the corner.
            normals.push_back(
                radius <= 0
                    ? Vec2{(k == 1 || k == 2) ? 1.0 : -1.0, (k >= 2) ? 1.0 : -1.0}.normalized()
                    : n);
        }
    }
}

void Painter::ellipseOutline(Vec2 c, double rx, double ry, std::vector<Vec2>& pts,
                             std::vector<Vec2>& normals, double detail) const {
    pts.clear();
    normals.clear();
    const double rmax = std::max(rx, ry) * scale_;
    // Larger shapes get more points: a scaled radius of 100 at detail 0.3 gives 30. The first
    // point is not repeated at the end, so users of the outline wrap from the last back to it.
    const int seg = std::clamp(static_cast<int>(rmax * detail), 12, 96);
    for (int i = 0; i < seg; ++i) {
        const double a = 2 * kPi * i / seg;
        const double ca = std::cos(a), sa = std::sin(a);
        pts.push_back({c.x + ca * rx, c.y + sa * ry});
        // With unequal rx and ry the true normal is not the direction from the centre; dividing by
        // the radii gives it. The tiny floor avoids a division by zero.
        normals.push_back(Vec2{ca / std::max(rx, 1e-6), sa / std::max(ry, 1e-6)}.normalized());
    }
}

// Fans the inside out from center, so straight lines from there to the outline must stay inside
// the shape. edge is read by the index of pts and needs at least as many entries.
void Painter::fillOutline(const std::vector<Vec2>& pts, const std::vector<Vec2>& normals,
                          Vec2 center, Color centerColor, const std::vector<Color>& edge) {
    const std::size_t n = pts.size();
    if (n < 3) return;
    auto& v = scratch_;
    v.clear();
    v.reserve(n * 9);
    // Half the feather goes inward and half outward, so the fade straddles the given outline and
    // the shape keeps its apparent size.
    const double f = feather() / 2;
    const SDL_Vertex cv = vtx(center.x, center.y, centerColor);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vec2 pi = pts[i] - normals[i] * f, pj = pts[j] - normals[j] * f;
        const SDL_Vertex a = vtx(pi.x, pi.y, edge[i]), b = vtx(pj.x, pj.y, edge[j]);
        v.insert(v.end(), {cv, a, b});
        // Feather strip: the inner edge at full colour, the outer one clear.
        const Vec2 qi = pts[i] + normals[i] * f, qj = pts[j] + normals[j] * f;
        const SDL_Vertex c = vtx(qi.x, qi.y, edge[i].withAlpha(0));
        const SDL_Vertex d = vtx(qj.x, qj.y, edge[j].withAlpha(0));
        v.insert(v.end(), {a, c, d, a, d, b});
    }
    submit(v);
}

void Painter::strokeOutline(const std::vector<Vec2>& pts, const std::vector<Vec2>& normals,
                            double width, Color c, bool soft) {
    const std::size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    auto& v = scratch_;
    v.clear();
    const double h = width / 2;
    const double f = feather() / 2;
    const Color clear = c.withAlpha(0);
    // Rings of points across the stroke: crisp strokes have a feather each
    // side of a solid core; soft ones fade from the middle out to both edges.
    const double crisp[4] = {h + f, h - f, -h + f, -h - f};
    // For width 4 and feather 1 the crisp offsets are 2.5, 1.5, -1.5 and -2.5: a solid core of 3
    // with a fade of 1 on both sides. The soft offsets are 2, 0 and -2.
    const double gentle[3] = {h, 0, -h};
    const double* offs = soft ? gentle : crisp;
    const int rings = soft ? 3 : 4;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        SDL_Vertex a[4], b[4];
        for (int k = 0; k < rings; ++k) {
            const Color col = (k == 0 || k == rings - 1) ? clear : c;
            const Vec2 pi = pts[i] + normals[i] * offs[k], pj = pts[j] + normals[j] * offs[k];
            a[k] = vtx(pi.x, pi.y, col);
            b[k] = vtx(pj.x, pj.y, col);
        }
        for (int k = 0; k + 1 < rings; ++k) {
            v.insert(v.end(), {a[k], b[k], b[k + 1], a[k], b[k + 1], a[k + 1]});
        }
    }
    submit(v);
}

void Painter::fillRoundRect(Rect r, double radius, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<Vec2> pts, normals;
    roundedOutline(r, radius, pts, normals);
    // Colour follows height: a vertex a quarter of the way down is a quarter of the way from top
    // to bottom. The centre takes the half-way mix, so the fan shows one even gradient.
    std::vector<Color> edge(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) edge[i] = mix(top, bottom, (pts[i].y - r.y) / r.h);
    fillOutline(pts, normals, r.center(), mix(top, bottom, 0.5), edge);
}

// The stroke stays inside r apart from half a feather: width 2 insets the outline by 1 and cuts a
// radius of 8 to 7, which keeps the outer corner at 8.
void Painter::strokeRoundRect(Rect r, double radius, double width, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<Vec2> pts, normals;
    // The stroke is centred on an outline inset by half its width.
    const double h = width / 2;
    roundedOutline({r.x + h, r.y + h, r.w - width, r.h - width}, std::max(0.0, radius - h), pts,
                   normals);
    strokeOutline(pts, normals, width, c, false);
}

// --- ellipses ---

bool Painter::ellipseOffClip(Vec2 c, double rx, double ry, double pad) const {
    pad += 2 * feather();
    return clipped({c.x - rx - pad, c.y - ry - pad, 2 * (rx + pad), 2 * (ry + pad)});
}

void Painter::fillEllipse(Vec2 center, double rx, double ry, Color inner, Color outer) {
    if (rx <= 0 || ry <= 0 || ellipseOffClip(center, rx, ry, 0)) return;
    std::vector<Vec2> pts, normals;
    ellipseOutline(center, rx, ry, pts, normals);
    std::vector<Color> edge(pts.size(), outer);
    fillOutline(pts, normals, center, inner, edge);
}

void Painter::glow(Vec2 center, double rx, double ry, Color inner) {
    if (rx <= 0 || ry <= 0 || ellipseOffClip(center, rx, ry, 0)) return;
    std::vector<Vec2> pts, normals;
    // A glow has no edge to keep round: a coarser outline does.
    ellipseOutline(center, rx, ry, pts, normals, 0.3);
    auto& v = scratch_;
    v.clear();
    // Two bands: a bright core that falls off quickly, then a long faint tail.
    const Color mid = scaleAlpha(inner, 0.35);
    const Color clear = inner.withAlpha(0);
    const SDL_Vertex cv = vtx(center.x, center.y, inner);
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // With alpha 200, the glow has 200 at the centre, 70 at 45 percent of the radius and 0 at
        // the outline. Ending at zero makes a feather needless.
        const Vec2 mi = center + (pts[i] - center) * 0.45, mj = center + (pts[j] - center) * 0.45;
        const SDL_Vertex a = vtx(mi.x, mi.y, mid), b = vtx(mj.x, mj.y, mid);
        const SDL_Vertex c = vtx(pts[i].x, pts[i].y, clear), d = vtx(pts[j].x, pts[j].y, clear);
        v.insert(v.end(), {cv, a, b, a, c, d, a, d, b});
    }
    submit(v);
}

void Painter::ring(Vec2 center, double rx, double ry, double width, Color c) {
    if (ellipseOffClip(center, rx, ry, width)) return;
    std::vector<Vec2> pts, normals;
    ellipseOutline(center, rx, ry, pts, normals);
    strokeOutline(pts, normals, width, c, false);
}

void Painter::annulus(Vec2 center, double rx0, double ry0, double rx1, double ry1, Color inner,
                      Color outer) {
    if (rx1 <= 0 || ry1 <= 0 || ellipseOffClip(center, std::max(rx0, rx1), std::max(ry0, ry1), 0)) {
        return;
    }
    std::vector<Vec2> a, an, b, bn;
    ellipseOutline(center, std::max(rx1, 1e-3), std::max(ry1, 1e-3), b, bn);
    const std::size_t n = b.size();
    auto& v = scratch_;
    v.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // The first edge has to use the same angles as ellipseOutline(), 2 pi i / n, so that point
        // i of one edge pairs with point i of the other; otherwise the band would twist.
        const double ai = 2 * kPi * i / n, aj = 2 * kPi * j / n;
        const Vec2 pi{center.x + std::cos(ai) * rx0, center.y + std::sin(ai) * ry0};
        const Vec2 pj{center.x + std::cos(aj) * rx0, center.y + std::sin(aj) * ry0};
        const SDL_Vertex A = vtx(pi.x, pi.y, inner), B = vtx(pj.x, pj.y, inner);
        const SDL_Vertex C = vtx(b[j].x, b[j].y, outer), D = vtx(b[i].x, b[i].y, outer);
        v.insert(v.end(), {A, B, C, A, C, D});
    }
    submit(v);
}

void Painter::softRing(Vec2 center, double rx, double ry, double width, Color c) {
    if (ellipseOffClip(center, rx, ry, width)) return;
    std::vector<Vec2> pts, normals;
    ellipseOutline(center, rx, ry, pts, normals);
    strokeOutline(pts, normals, width, c, true);
}

// --- lines and polygons ---

void Painter::line(Vec2 a, Vec2 b, double width, Color c) { line(a, b, width, c, c); }

void Painter::line(Vec2 a, Vec2 b, double width, Color ca, Color cb) {
    const Vec2 d = (b - a).normalized();
    if (d == Vec2{}) return;
    const double pad = width + 2 * feather();
    if (clipped({std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::fabs(b.x - a.x) + 2 * pad,
                 std::fabs(b.y - a.y) + 2 * pad})) {
        return;
    }
    const Vec2 n{-d.y, d.x};
    // A line is at least one feather wide, so h - f cannot go negative and the rings keep their
    // order: width 0.5 with feather 1 gives offsets 1, 0, 0 and -1, a fade with no core.
    const double h = std::max(width, feather()) / 2;
    const double f = feather() / 2;
    auto& v = scratch_;
    v.clear();
    const double offs[4] = {h + f, h - f, -h + f, -h - f};
    SDL_Vertex pa[4], pb[4];
    for (int k = 0; k < 4; ++k) {
        const bool edge = k == 0 || k == 3;
        const Vec2 p = a + n * offs[k], q = b + n * offs[k];
        pa[k] = vtx(p.x, p.y, edge ? ca.withAlpha(0) : ca);
        pb[k] = vtx(q.x, q.y, edge ? cb.withAlpha(0) : cb);
    }
    for (int k = 0; k < 3; ++k) {
        v.insert(v.end(), {pa[k], pb[k], pb[k + 1], pa[k], pb[k + 1], pa[k + 1]});
    }
    submit(v);
}

void Painter::polyline(const std::vector<Vec2>& pts, double width, Color c) {
    for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], width, c);
}

void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    auto& v = scratch_;
    v.clear();
    v.insert(v.end(), {vtx(a.x, a.y, color), vtx(b.x, b.y, color), vtx(c.x, c.y, color)});
    submit(v);
}

// A fan from the first point: 5 points give 3 triangles. The points must run round a convex
// outline, or triangles would spill outside it. The edges are not feathered.
void Painter::fillConvex(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    auto& v = scratch_;
    v.clear();
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        v.insert(v.end(), {vtx(pts[0].x, pts[0].y, c), vtx(pts[i].x, pts[i].y, c),
                           vtx(pts[i + 1].x, pts[i + 1].y, c)});
    }
    submit(v);
}

void Painter::fillUnder(const std::vector<Vec2>& ridge, double bottom, Color top, Color low) {
    if (ridge.size() < 2) return;
    // The smallest y is the ridge's highest point and anchors one gradient for the whole width:
    // with the peak at 400 and bottom at 600, a ridge point at 450 is a quarter of the way to low.
    double ymin = bottom;
    for (const Vec2& p : ridge) ymin = std::min(ymin, p.y);
    const double span = std::max(1e-6, bottom - ymin);
    auto colorAt = [&](double y) { return mix(top, low, (y - ymin) / span); };
    auto& v = scratch_;
    v.clear();
    // Here the whole feather lies above the ridge, unlike the outlines, where it straddles the
    // edge; the fill keeps its full colour right up to the line.
    const double f = feather();
    for (std::size_t i = 1; i < ridge.size(); ++i) {
        const Vec2 p = ridge[i - 1], q = ridge[i];
        const SDL_Vertex a = vtx(p.x, p.y, colorAt(p.y)), b = vtx(q.x, q.y, colorAt(q.y));
        const SDL_Vertex c = vtx(q.x, bottom, low), d = vtx(p.x, bottom, low);
        v.insert(v.end(), {a, b, c, a, c, d});
        // A feather above the ridge.
        const SDL_Vertex e = vtx(p.x, p.y - f, colorAt(p.y).withAlpha(0));
        const SDL_Vertex g = vtx(q.x, q.y - f, colorAt(q.y).withAlpha(0));
        v.insert(v.end(), {e, g, b, e, b, a});
    }
    submit(v);
}

// Points pair up by index, and extra ones on the longer side are ignored. Colour belongs to the
// edge, not to height, so top follows upper wherever it dips.
void Painter::fillBand(const std::vector<Vec2>& upper, const std::vector<Vec2>& lower, Color top,
                       Color low) {
    const std::size_t n = std::min(upper.size(), lower.size());
    if (n < 2) return;
    auto& v = scratch_;
    v.clear();
    for (std::size_t i = 1; i < n; ++i) {
        const SDL_Vertex a = vtx(upper[i - 1].x, upper[i - 1].y, top);
        const SDL_Vertex b = vtx(upper[i].x, upper[i].y, top);
        const SDL_Vertex c = vtx(lower[i].x, lower[i].y, low);
        const SDL_Vertex d = vtx(lower[i - 1].x, lower[i - 1].y, low);
        v.insert(v.end(), {a, b, c, a, c, d});
    }
    submit(v);
}

// Sweeps from a0 to a1, which may run either way. The sine makes the width zero at both tips and
// full in the middle, while opacity climbs from a fifth at a0 to full at a1: half-way, the alpha
// is at 0.6. The outer arc is sharp and the inner one fades out.
void Painter::crescent(Vec2 center, double radius, double width, double a0, double a1, Color c) {
    const int seg = 24;
    auto& v = scratch_;
    v.clear();
    for (int i = 0; i < seg; ++i) {
        const double t0 = static_cast<double>(i) / seg, t1 = static_cast<double>(i + 1) / seg;
        const double w0 = width * std::sin(kPi * t0), w1 = width * std::sin(kPi * t1);
        const double ang0 = a0 + (a1 - a0) * t0, ang1 = a0 + (a1 - a0) * t1;
        const Vec2 d0{std::cos(ang0), std::sin(ang0)}, d1{std::cos(ang1), std::sin(ang1)};
        const Color c0 = scaleAlpha(c, 0.2 + 0.8 * t0), c1 = scaleAlpha(c, 0.2 + 0.8 * t1);
        const Vec2 o0 = center + d0 * radius, o1 = center + d1 * radius;
        const Vec2 i0 = center + d0 * (radius - w0), i1 = center + d1 * (radius - w1);
        const SDL_Vertex A = vtx(o0.x, o0.y, c0), B = vtx(o1.x, o1.y, c1);
        const SDL_Vertex C = vtx(i1.x, i1.y, c1.withAlpha(0)), D = vtx(i0.x, i0.y, c0.withAlpha(0));
        v.insert(v.end(), {A, B, C, A, C, D});
    }
    submit(v);
}

// --- textures ---

bool Painter::prepareCopy(SDL_Texture* tex, Rect dst, Color mod, SDL_FRect& out) const {
    if (!tex || dst.w <= 0 || dst.h <= 0) return false;
    const SDL_Color c = sdlColor(mod, opacity_);
    if (c.a == 0) return false;
    // Tint, alpha and blend mode stay on the texture after a copy, so they are set anew here; a
    // texture used twice would otherwise keep its last look.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, additive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    out = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
           static_cast<float>(dst.h)};
    return true;
}

void Painter::texture(SDL_Texture* tex, Rect dst, double angleDeg, bool flipH, Color mod) {
    if (!tex || dst.w <= 0 || dst.h <= 0) return;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    texture(tex, SDL_Rect{0, 0, w, h}, dst, angleDeg, flipH, mod);
}

void Painter::texture(SDL_Texture* tex, const SDL_Rect& src, Rect dst, double angleDeg, bool flipH,
                      Color mod) {
    SDL_FRect d;
    if (!prepareCopy(tex, dst, mod, d)) return;
    vertices_ += 4;
    if (countFill_) countRect(d);
    // The plain copy serves when nothing turns or flips. Otherwise SDL turns clockwise in degrees
    // about the centre of d, as no pivot is given.
    if (angleDeg == 0 && !flipH) {
        SDL_RenderCopyF(r_, tex, &src, &d);
    } else {
        SDL_RenderCopyExF(r_, tex, &src, &d, angleDeg, nullptr,
                          flipH ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

void Painter::texturePivot(SDL_Texture* tex, Rect dst, double angleDeg, Vec2 pivot, bool flipH,
                           Color mod) {
    SDL_FRect d;
    if (!prepareCopy(tex, dst, mod, d)) return;
    // SDL measures the pivot from the top-left corner of dst, not of the frame.
    const SDL_FPoint centre{static_cast<float>(pivot.x), static_cast<float>(pivot.y)};
    vertices_ += 4;
    if (countFill_) countRect(d);
    SDL_RenderCopyExF(r_, tex, nullptr, &d, angleDeg, &centre,
                      flipH ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// The vertices are sent as given: their colours do not pass through vtx(), so a partial opacity_
// does not dim them. A caller that wants a fade must put it into the colours.
void Painter::geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v) { submit(v, tex); }

// --- the filled area ---

void Painter::countClear() {
    if (countFill_) filled_ += 360.0 * 640.0;
}

// A turned copy counts as its unturned box.
void Painter::countRect(const SDL_FRect& d) {
    const Rect c = currentClip();
    const double w = std::min<double>(d.x + d.w, c.x + c.w) - std::max<double>(d.x, c.x);
    const double h = std::min<double>(d.y + d.h, c.y + c.h) - std::max<double>(d.y, c.y);
    // Both sides are tested because two negative ones would multiply to a positive area. A box
    // from x 350 to 370 under a clip ending at 360 counts 10 wide.
    if (w > 0 && h > 0) filled_ += w * h;
}

// Each triangle cut to the clip (one half-plane after the other), then measured.
void Painter::countTriangles(const std::vector<SDL_Vertex>& v) {
    const Rect c = currentClip();
    const double x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
    // A triangle has 3 corners and a cut by one half-plane adds at most one, so four cuts end at 7
    // and 8 places suffice.
    Vec2 a[8], b[8];
    // Overlapping triangles are counted again, so the sum measures the filling done, not the area
    // covered.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        int n = 3;
        for (int k = 0; k < 3; ++k) a[k] = {v[i + k].position.x, v[i + k].position.y};
        // Cuts the polygon in `a` by inside(p) >= 0 into `b`, then back.
        auto cut = [&](auto inside, auto cross) {
            int m = 0;
            for (int k = 0; k < n; ++k) {
                const Vec2 p = a[k], q = a[(k + 1) % n];
                const double dp = inside(p), dq = inside(q);
                if (dp >= 0) b[m++] = p;
                // The signs differ here, so dp - dq is not zero: dp 3 and dq -1 put the crossing
                // at 0.75 of the way to q.
                if ((dp >= 0) != (dq >= 0) && m < 8) b[m++] = cross(p, q, dp / (dp - dq));
            }
            n = m;
            for (int k = 0; k < n; ++k) a[k] = b[k];
        };
        auto at = [](Vec2 p, Vec2 q, double t) {
            return Vec2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        };
        cut([&](Vec2 p) { return p.x - x0; }, at);
        if (n) cut([&](Vec2 p) { return x1 - p.x; }, at);
        if (n) cut([&](Vec2 p) { return p.y - y0; }, at);
        if (n) cut([&](Vec2 p) { return y1 - p.y; }, at);
        // The shoelace sum is twice the area, negative for one winding; the absolute value makes
        // the vertex order irrelevant.
        double area2 = 0;
        for (int k = 0; k < n; ++k) {
            const Vec2 p = a[k], q = a[(k + 1) % n];
            area2 += p.x * q.y - q.x * p.y;
        }
        filled_ += std::abs(area2) / 2;
    }
}

// --- clipping ---

void Painter::pushClip(Rect r) {
    // A nested clip can shrink the area, not widen it. Rectangles that do not meet give a width or
    // height of zero rather than a negative one.
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const double x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const double x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
    }
    clips_.push_back(r);
    // clips_ keeps the exact rectangle, while SDL takes whole numbers rounded outward so partly
    // covered edges are not lost: 10.4 to 30.6 becomes 10 to 31.
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)),
              y1 = static_cast<int>(std::ceil(r.y + r.h));
    const SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(r_, &c);
}

void Painter::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    // SDL has to be told the outer clip again. It is popped first so that pushClip() does not
    // stack it twice; lying inside its own parent already, it comes out unchanged.
    const Rect r = clips_.back();
    clips_.pop_back();
    pushClip(r);
}

std::vector<Rect> Painter::suspendClips() {
    std::vector<Rect> out = std::move(clips_);
    // A moved-from vector has no guaranteed contents, hence the clear. The caller holds the stack
    // until it hands it to resumeClips().
    clips_.clear();
    SDL_RenderSetClipRect(r_, nullptr);
    return out;
}

void Painter::resumeClips(std::vector<Rect> clips) {
    // Whatever was pushed meanwhile is dropped in favour of the saved stack.
    clips_ = std::move(clips);
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    // The top clip is already the intersection of those below it.
    const Rect top = clips_.back();
    clips_.pop_back();
    pushClip(top);
}

// With no clip set the bounds are the 360 by 640 frame, the same size countClear() adds.
Rect Painter::currentClip() const { return clips_.empty() ? Rect{0, 0, 360, 640} : clips_.back(); }

bool Painter::clipped(Rect r) const {
    const Rect c = currentClip();
    // Strict comparisons keep a box that just touches the clip.
    return r.x + r.w < c.x || r.y + r.h < c.y || r.x > c.x + c.w || r.y > c.y + c.h;
}

}  // namespace xiyou
