#pragma once
// Painter: the drawing primitives of the front-end on top of SDL_Renderer, in
// frame units (the 360x640 logical frame; the renderer's scale maps them to
// pixels). Shapes are triangle geometry with per-vertex colours, so vertical
// gradients come out exact; their edges get a one-pixel feather that fades
// to transparent, which keeps curves smooth without multisampling.
#include <SDL2/SDL.h>

#include <vector>

#include "scene/Types.h"

namespace xiyou {

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);

    SDL_Renderer* sdl() const { return r_; }
    // Device pixels per frame unit (set from the renderer's scale each frame).
    void setPixelScale(double s) { scale_ = s > 0 ? s : 1; }
    double pixelScale() const { return scale_; }
    // Multiplies the alpha of everything drawn (a node's inherited tint).
    void setOpacity(double a) { opacity_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    double opacity() const { return opacity_; }
    void setAdditive(bool add) { additive_ = add; }
    bool additive() const { return additive_; }
    // Vertices sent since the last reset (benchmarks, tests).
    std::size_t vertexCount() const { return vertices_; }
    void resetCounters() {
        vertices_ = 0;
        filled_ = 0;
    }
    // Counting the area filled (benchmarks, tests; off in the game, it costs
    // a little per triangle): every copy, triangle and clear adds the part of
    // it inside the clip, in frame units squared (a pixel filled twice counts
    // twice). Over the frame's area it is the frame's overdraw.
    void setCountingFill(bool on) { countFill_ = on; }
    bool countingFill() const { return countFill_; }
    double filledArea() const { return filled_; }
    // A clear of the whole target (the renderer's own SDL_RenderClear), and a
    // copy made around the painter (a baked picture's).
    void countClear();
    void countCopy(const SDL_FRect& d) {
        if (countFill_) countRect(d);
    }

    // --- rectangles ---
    void fillRect(Rect r, Color c);
    void fillGradient(Rect r, Color top, Color bottom);
    void fillHGradient(Rect r, Color left, Color right);
    void fillRoundRect(Rect r, double radius, Color top, Color bottom);
    void fillRoundRect(Rect r, double radius, Color c) { fillRoundRect(r, radius, c, c); }
    void strokeRoundRect(Rect r, double radius, double width, Color c);

    // --- ellipses: a radial gradient from inner to outer; glow fades to clear ---
    void fillEllipse(Vec2 center, double rx, double ry, Color inner, Color outer);
    void fillEllipse(Vec2 center, double rx, double ry, Color c) {
        fillEllipse(center, rx, ry, c, c);
    }
    void glow(Vec2 center, double rx, double ry, Color inner);
    void ring(Vec2 center, double rx, double ry, double width, Color c);
    // The band between two concentric ellipses, `inner` colour on the inner
    // edge fading to `outer` on the outer one (soft edges, shock waves).
    void annulus(Vec2 center, double rx0, double ry0, double rx1, double ry1, Color inner,
                 Color outer);
    // A ring whose edges fade out over `soft` of its width each side.
    void softRing(Vec2 center, double rx, double ry, double width, Color c);

    // --- lines and polygons ---
    void line(Vec2 a, Vec2 b, double width, Color c);
    void line(Vec2 a, Vec2 b, double width, Color ca, Color cb);
    void polyline(const std::vector<Vec2>& pts, double width, Color c);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // A convex polygon (a fan from its first point).
    void fillConvex(const std::vector<Vec2>& pts, Color c);
    // The area under a ridge line down to `bottom`, with a vertical gradient
    // (mountains, waves, roofs). The ridge runs left to right.
    void fillUnder(const std::vector<Vec2>& ridge, double bottom, Color top, Color low);
    // The area between two polylines of the same length (roofs, rivers, paths),
    // coloured from `top` along the first to `low` along the second.
    void fillBand(const std::vector<Vec2>& upper, const std::vector<Vec2>& lower, Color top,
                  Color low);
    // An arc band (a slash trail): from angle a0 to a1 (radians), thickest in the middle.
    void crescent(Vec2 center, double radius, double width, double a0, double a1, Color c);

    // --- textures ---
    void texture(SDL_Texture* tex, Rect dst, double angleDeg = 0, bool flipH = false,
                 Color mod = Color::white());
    void texture(SDL_Texture* tex, const SDL_Rect& src, Rect dst, double angleDeg, bool flipH,
                 Color mod);
    // Rotated about `pivot` (relative to the destination's top-left).
    void texturePivot(SDL_Texture* tex, Rect dst, double angleDeg, Vec2 pivot, bool flipH,
                      Color mod);
    // Raw textured triangles (particles): vertices in frame units.
    void geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v);

    // --- clipping (nested clips intersect) ---
    void pushClip(Rect r);
    void popClip();
    bool clipped(Rect r) const;  // entirely outside the current clip
    Rect currentClip() const;    // the frame when nothing clips
    // Lifts every clip (drawing into a texture) and puts them back.
    std::vector<Rect> suspendClips();
    void resumeClips(std::vector<Rect> clips);

    static SDL_Color sdlColor(Color c, double opacity = 1);
    static Color mix(Color a, Color b, double t);
    static Color scaleAlpha(Color c, double k);
    // Channel by channel product (tints on tints).
    static Color multiply(Color a, Color b);

private:
    SDL_Vertex vtx(double x, double y, Color c) const;
    // Sets a texture's colour, alpha and blend for a copy into `dst`; false
    // when nothing would show.
    bool prepareCopy(SDL_Texture* tex, Rect dst, Color mod, SDL_FRect& out) const;
    void submit(const std::vector<SDL_Vertex>& v, SDL_Texture* tex = nullptr);
    // Outline of a rounded rectangle: points and outward normals, clockwise.
    void roundedOutline(Rect r, double radius, std::vector<Vec2>& pts,
                        std::vector<Vec2>& normals) const;
    // `detail`: segments per device pixel of radius (12 to 96 segments).
    void ellipseOutline(Vec2 c, double rx, double ry, std::vector<Vec2>& pts,
                        std::vector<Vec2>& normals, double detail = 0.9) const;
    // Fills the closed outline with colours by height, feathering its edge.
    void fillOutline(const std::vector<Vec2>& pts, const std::vector<Vec2>& normals, Vec2 center,
                     Color centerColor, const std::vector<Color>& edge);
    void strokeOutline(const std::vector<Vec2>& pts, const std::vector<Vec2>& normals, double width,
                       Color c, bool soft);
    double feather() const { return 1.0 / scale_; }
    // An ellipse (with `pad` around it) lies wholly outside the clip.
    bool ellipseOffClip(Vec2 c, double rx, double ry, double pad) const;

    SDL_Renderer* r_;
    double scale_ = 1;
    double opacity_ = 1;
    bool additive_ = false;
    std::size_t vertices_ = 0;
    bool countFill_ = false;
    double filled_ = 0;
    void countTriangles(const std::vector<SDL_Vertex>& v);
    void countRect(const SDL_FRect& d);
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace xiyou
