#pragma once
// BackdropPainter: the pictures drawn entirely by code: the start screen's
// dusk sky, the main city's courtyard, the screen-change cloud wipe, the six
// idle maps and a few drawn icons. Every picture fills the box it is given;
// the idle maps are seen from above and may be much larger than the frame
// (a camera scrolls over them), so their details keep frame-unit sizes and
// only the part inside the clip is drawn. Decoration is placed by a fixed
// hash, never by the game's random generator: the same picture every frame.
// The still layer of the start screen, the main city and the idle maps is
// drawn once into a texture (when the renderer can draw into textures) and
// copied each frame; only what moves is drawn again, over it.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/ArtTable.h"
#include "render/BakedTexture.h"
#include "scene/Types.h"

namespace xiyou {

class Painter;
class EmojiAtlas;
class PictureCache;

class BackdropPainter {
public:
    BackdropPainter(Painter& painter, EmojiAtlas& emoji);
    ~BackdropPainter();
    BackdropPainter(const BackdropPainter&) = delete;
    BackdropPainter& operator=(const BackdropPainter&) = delete;

    // `coverage` is the cover's 0..1 (0 clear, 1 fully covered).
    void paint(Procedural which, Rect box, double time, double coverage, Color tint);

    // Where small still pieces that move about (clouds, lanterns, petals) are
    // kept as pictures; none: they are drawn each time.
    void setPieces(PictureCache* pictures) { pieces_ = pictures; }
    // Device pixels an opaque picture will cover later in the frame: the
    // still layers' copies leave them out (none: copied whole).
    void setHidden(const std::vector<SDL_Rect>* hidden) { hidden_ = hidden; }

    // A fixed pseudo-random number in 0..1 for a pair of integers.
    static double hash(int a, int b = 0);

    // The renderer lost its textures (device reset): the cache goes.
    void dropTextures();
    // Called once per frame: still layers not drawn for a while are let go.
    void endFrame();
    // Whether the last layered picture came from the cache (tests, benchmarks).
    bool lastPictureCached() const { return lastCached_; }
    // Off: every picture is drawn whole each frame (tests compare both ways).
    void setCaching(bool on) {
        caching_ = on;
        if (!on) dropTextures();
    }

    // Still layers unused for this many frames are let go; at most this many are kept.
    static constexpr std::uint64_t kKeepFrames = 240;
    static constexpr std::size_t kMaxLayers = 3;

private:
    // Which parts of a layered picture a pass draws.
    enum class Layer { All, Still, Moving };
    bool still() const { return layer_ != Layer::Moving; }
    bool moving() const { return layer_ != Layer::Still; }
    static bool layered(Procedural which);
    void paintLayered(Procedural which, Rect r, double t);
    // Copies the cached still layer and draws the moving one; false when no
    // cache can be made (then the whole picture is drawn directly).
    bool paintCached(Procedural which, Rect box, double t);

    // --- frame pictures (BackdropPainter.cpp) ---
    void start(Rect r, double t);
    void startStill(Rect r);
    void startMoving(Rect r, double t);
    void city(Rect r, double t);
    void cityStill(Rect r);
    void cityMoving(Rect r, double t);
    void cover(Rect r, double coverage, double t);
    void icon(Procedural which, Rect r);

    // --- idle maps (BackdropPainter_maps.cpp) ---
    void dongHai(Rect r, double t);
    void huaGuoShan(Rect r, double t);
    void yinCao(Rect r, double t);
    void nanTianMen(Rect r, double t);
    void tianHe(Rect r, double t);
    void panTaoYuan(Rect r, double t);
    void yinCaoSpirits(Rect r, double t);
    void nanTianMenStill(Rect r, double t);
    void panTaoYuanStill(Rect r, double t);

    // --- shared pieces ---
    // A mountain ridge from x0 to x1: peaks of `amp` above `base`, about `wavelength` apart.
    std::vector<Vec2> ridge(double x0, double x1, double base, double amp, double wavelength,
                            int seed) const;
    void cloud(Vec2 c, double size, Color body, Color shade, int seed);
    // A piece drawn once into a picture named `key` and copied into `box`
    // (with `margin` around it for soft edges) wherever it moves to.
    void piece(const std::string& key, Rect box, double margin,
               const std::function<void(Rect)>& paint);
    // A cloud (as cloud()) kept as a picture.
    void cloudPiece(const std::string& key, Vec2 c, double size, Color body, Color shade, int seed);
    void pagoda(Vec2 base, double height, Color body, Color lights, int tiers);
    void emoji(char32_t cp, Vec2 center, double size, double angleDeg = 0,
               Color mod = Color::white(), bool flip = false);
    void pineTree(Vec2 base, double height, Color c);
    void stars(Rect area, int count, int seed, double t, double maxSize);
    // Calls fn(position, hashA, hashB, index) for one jittered point per cell
    // of the grid over r, for the cells near the visible clip.
    void scatter(Rect r, double cell, int seed,
                 const std::function<void(Vec2, double, double, int)>& fn);
    // Soft ground patches of a colour (texture of the idle maps).
    void patches(Rect r, double cell, int seed, Color c, double size);

    Painter& p_;
    EmojiAtlas& emoji_;
    PictureCache* pieces_ = nullptr;
    const std::vector<SDL_Rect>* hidden_ = nullptr;
    Layer layer_ = Layer::All;
    struct StillLayer {
        BakedTexture baked;
        Procedural which = Procedural::None;
        double w = 0, h = 0;  // the picture's size in frame units
        double scale = 0;     // the pixel scale it was made for
        std::uint64_t lastUsed = 0;
    };
    std::vector<StillLayer> layers_;
    std::uint64_t frame_ = 0;
    bool cacheFailed_ = false;  // this renderer cannot draw into textures
    bool caching_ = true;
    bool lastCached_ = false;
};

}  // namespace xiyou
