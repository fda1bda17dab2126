#pragma once
// PictureCache: vector drawings kept as textures. A drawing that looks the
// same frame after frame (a button's body, a bar at one fill) is drawn once
// into a texture at the device's pixel scale and copied after that; the
// triangles of its soft edges are then no longer sent every frame.
//
// A key names everything a picture shows: a caption, a state or a size that
// changes makes another picture, never a stale copy of the old one. A
// renderer that cannot draw into textures gets `false` and the caller draws
// directly.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "render/BakedTexture.h"
#include "scene/Types.h"

namespace xiyou {

class Painter;

class PictureCache {
public:
    // Entries unused for this many frames are let go.
    static constexpr std::uint64_t kKeepFrames = 300;
    static constexpr std::size_t kMaxEntries = 512;

    explicit PictureCache(Painter& painter);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Draws a picture of `size` frame units (plus `margin` all round for
    // shadows) into `dest`, the box the size takes on screen (the picture is
    // stretched with it). `paint` draws the picture into the box it is given
    // and is called only when the picture is not cached yet. The key names
    // everything the picture depends on besides its size and the pixel scale.
    // With `findSolid` a new picture measures its solid part (solidOnScreen).
    bool draw(const std::string& key, Vec2 size, double margin, Rect dest,
              const std::function<void(Rect box)>& paint, bool findSolid = false);
    // The device pixels a draw() of the same arguments would cover with
    // exactly opaque texels, when that picture is kept already (made with
    // `findSolid`) and lands texel for texel; false otherwise. Nothing is made.
    bool solidOnScreen(const std::string& key, Vec2 size, double margin, Rect dest,
                       SDL_Rect& out) const;

    // Called once per frame: forgets what was not drawn for a while.
    void endFrame();
    // The device lost its textures: everything goes.
    void dropTextures();
    std::size_t size() const { return entries_.size(); }
    // Off: draw() refuses and callers draw directly (tests compare both ways).
    void setEnabled(bool on) {
        enabled_ = on;
        if (!on) dropTextures();
    }

private:
    struct Entry {
        BakedTexture baked;
        std::uint64_t lastUsed = 0;
    };
    BakedTexture make(Vec2 size, double margin, const std::function<void(Rect)>& paint,
                      bool findSolid);
    std::string fullKey(const std::string& key, Vec2 size, double margin) const;
    // Where the picture (margin included) goes for `dest`.
    static Rect placed(Vec2 size, double margin, Rect dest);

    Painter& p_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
    bool unsupported_ = false;
    bool enabled_ = true;
};

}  // namespace xiyou
