// Sprites from the art table, drawn shapes and particle systems.
#include <algorithm>
#include <cmath>

#include "render/PixelOps.h"
#include "render/Renderer.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"

namespace xiyou {

// Gathers the sprite's state for the art painter, with the time of the current draw. The tint
// travels in the state and is not applied here. A field added here that changes the picture must
// also be hashed in Walk::own().
void Renderer::drawSprite(const Sprite& s, Color tint) {
    if (s.art.empty()) return;  // a sprite with no picture (an empty slot)
    ArtState st;
    st.time = time_;
    st.rotation = s.rotation;
    st.flipH = s.flipH;
    st.tint = tint;
    if (s.kind() == NodeKind::AnimatedSprite) {
        const auto& a = static_cast<const AnimatedSprite&>(s);
        st.animated = true;
        st.animation = a.animation();
        st.progress = a.progress();
        st.playing = a.playing();
    }
    artPainter_.draw(art_.find(s.art), s.globalRect(), st);
}

// Draws one geometric shape from its global rectangle, apart from lines, which run from the node's
// position.
void Renderer::drawShape(const Shape& s, Color tint) {
    Painter& p = painter_;
    const double alpha = std::clamp(s.alpha, 0.0, 1.0);
    if (alpha <= 0) return;
    // Only the tint's colour is applied; its alpha is replaced by 255. The shape's alpha then
    // comes from its own two values: a fill alpha of 200 at alpha 0.5 gives 100.
    Color c = Painter::multiply(s.fill, tint.withAlpha(255));
    c.a = static_cast<std::uint8_t>(std::lround(s.fill.a * alpha));
    // The painter is shared, so the mode is switched back at the end. A return added inside the
    // switch would leave later nodes drawn additively.
    p.setAdditive(s.additive);
    const Vec2 sc = s.globalScale();
    // Absolute values keep thickness and corner radius positive on a mirrored node: a scale of
    // (-2, 1) gives 2.
    const double u = std::max(std::fabs(sc.x), std::fabs(sc.y));
    const double soft = std::clamp(s.softness, 0.0, 1.0);
    const Rect r = s.globalRect();
    const Vec2 center = r.center();
    const double rx = r.w / 2, ry = r.h / 2;
    switch (s.type) {
        case ShapeType::Circle:
            if (soft <= 0) {
                p.fillEllipse(center, rx, ry, c);
            } else {
                // The solid core shrinks as softness grows, and the rest fades to transparent at
                // the rim. With softness 0.25 and radius 40 the core reaches 30 and the fade runs
                // from 30 to 40. At full softness there is no core.
                const double k = 1 - soft;
                if (k > 0.01) p.fillEllipse(center, rx * k, ry * k, c);
                p.annulus(center, rx * k, ry * k, rx, ry, c, c.withAlpha(0));
            }
            break;
        case ShapeType::Ring: {
            // The thickness is held to the smaller radius, and the radii are pulled in by half of
            // it: radius 20 with thickness 6 passes 17.
            const double th = std::min(s.thickness * u, std::min(rx, ry));
            if (soft <= 0) {
                p.ring(center, rx - th / 2, ry - th / 2, th, c);
            } else {
                p.softRing(center, rx - th / 2, ry - th / 2, th, c);
            }
            break;
        }
        case ShapeType::RoundedRect:
            p.fillRoundRect(r, s.cornerRadius * u, c);
            break;
        case ShapeType::Line: {
            const Vec2 a = s.globalPosition();
            // The end is an offset scaled per axis: from (100, 50), an offset of (30, 0) at scale
            // 2 ends at (160, 50).
            const Vec2 b{a.x + s.lineEnd.x * sc.x, a.y + s.lineEnd.y * sc.y};
            p.line(a, b, s.thickness * u, c);
            break;
        }
    }
    p.setAdditive(false);
}

// Made on first use and kept. After a failure the member stays null, so the next call tries again.
SDL_Texture* Renderer::dotTexture() {
    if (dot_) return dot_;
    // A soft white dot: full in the middle, falling smoothly to the rim.
    constexpr int kSize = 64;
    SDL_Surface* s = PixelOps::makeSurface(kSize, kSize);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < kSize; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres mapped to -1..1, so the dot is symmetric: x = 0 gives -0.984
            // and x = 63 gives 0.984.
            const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The test for 1 also guards the power, which is not a number for a negative base.
            // Halfway out, 0.5 to the 1.6 is about 0.33, an alpha of 84.
            const double a = d >= 1 ? 0 : std::pow(1 - d, 1.6);
            // Colour stays white even where alpha is 0, so vertex colours tint the dot and linear
            // filtering brings no dark fringe to its edge.
            row[x] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | 0xFFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    dot_ = SDL_CreateTextureFromSurface(sdl_, s);
    SDL_FreeSurface(s);
    if (dot_) SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    return dot_;
}

// Collects every visible particle into one triangle list and hands it over in one call, which
// works because they all share one texture.
void Renderer::drawParticles(const Particles& ps, Color tint) {
    if (ps.particles().empty()) return;
    Painter& p = painter_;
    const Vec2 origin = ps.globalPosition();
    const Vec2 sc = ps.globalScale();
    const double u = std::max(std::fabs(sc.x), std::fabs(sc.y));
    SDL_Texture* tex = nullptr;
    // Art particles share one glyph texture; plain ones the soft dot.
    const ArtEntry* art = ps.params.art.empty() ? nullptr : &art_.find(ps.params.art);
    if (art && art->glyph) {
        // The largest size a particle starts or ends with, in device pixels: sizes 10 and 24 at
        // scale 1 and pixel scale 2 ask for 48.
        double biggest = std::max(ps.params.sizeStart, ps.params.sizeEnd) * u * p.pixelScale();
        tex = emoji_.texture(art->glyph, biggest);
    }
    const bool glyphs = tex != nullptr;
    if (!tex) tex = dotTexture();
    if (!tex) return;
    std::vector<SDL_Vertex> v;
    v.reserve(ps.particles().size() * 6);
    const Color artTint = art ? art->tint : Color::white();
    for (const Particle& q : ps.particles()) {
        const double size = ps.sizeAt(q) * u;
        if (size <= 0.05) continue;
        // A glyph has its own colours, so it takes the art's tint and only the fade from the
        // particle. A dot takes the particle's whole colour.
        Color c = glyphs ? artTint : ps.colorAt(q);
        if (glyphs) c.a = ps.colorAt(q).a;
        c = Painter::multiply(c, tint.withAlpha(255));
        if (c.a == 0) continue;
        const SDL_Color col = Painter::sdlColor(c, p.opacity());
        const Vec2 at{origin.x + q.position.x * sc.x, origin.y + q.position.y * sc.y};
        const double h = size / 2;
        const double cs = std::cos(q.rotation), sn = std::sin(q.rotation);
        // Turns a corner about the particle's centre, then moves it into place. Positions follow
        // each axis's scale but the size uses one factor, so particles stay square on an unevenly
        // scaled node.
        auto corner = [&](double x, double y, float tu, float tv) {
            SDL_Vertex vx;
            vx.position = {static_cast<float>(at.x + x * cs - y * sn),
                           static_cast<float>(at.y + x * sn + y * cs)};
            vx.color = col;
            vx.tex_coord = {tu, tv};
            return vx;
        };
        const SDL_Vertex a = corner(-h, -h, 0, 0), b = corner(h, -h, 1, 0);
        const SDL_Vertex c2 = corner(h, h, 1, 1), d = corner(-h, h, 0, 1);
        // Two triangles sharing the diagonal from the first to the third corner, six vertices as
        // reserved above.
        v.insert(v.end(), {a, b, c2, a, c2, d});
    }
    p.setAdditive(ps.params.additive && !glyphs);
    const double saved = p.opacity();
    p.setOpacity(1);  // the opacity is already in the vertex colours
    p.geometry(tex, v);
    p.setOpacity(saved);
    p.setAdditive(false);
}

}  // namespace xiyou
