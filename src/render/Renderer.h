#pragma once
// Renderer: draws a scene tree with SDL2. It walks the three layers in draw
// order, skips hidden subtrees, clips scroll boxes, dims behind popups and
// draws every node kind in one look (warm gold, lacquer red, jade). It holds
// no game state: the same tree draws the same picture.
//
// Coordinates are the 360x640 frame; the SDL renderer's logical size or
// scale maps them to pixels, and text is rendered at the real pixel size so
// it stays sharp in a big window. Ambient motion (clouds, twinkles, caret
// blink) follows the `time` given to draw(), so a picture is reproducible.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/ArtPainter.h"
#include "render/ArtTable.h"
#include "render/BackdropPainter.h"
#include "render/EmojiAtlas.h"
#include "render/FontLibrary.h"
#include "render/Painter.h"
#include "render/PictureCache.h"
#include "render/TextCache.h"
#include "scene/SceneTree.h"

namespace xiyou {

class Label;
class Button;
class Panel;
class Popup;
class ProgressBar;
class CheckBox;
class TextField;
class ScrollBox;
class ColorPicker;
class Sprite;
class Shape;
class Particles;

struct FrameStats {
    int nodesVisited = 0;
    int nodesDrawn = 0;
    int nodesCulled = 0;
    std::size_t vertices = 0;
    // The area filled over the frame's (a pixel filled twice counts twice),
    // counted while the painter counts it (Painter::setCountingFill).
    double overdraw = 0;
};

class Renderer {
public:
    // A draw hook for Custom nodes: returns true when it drew the node.
    using CustomDrawer = std::function<bool(const Node&, Renderer&)>;

    // The renderer is borrowed; it must outlive this object.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Finds and opens the fonts; an empty string when ready, else the one line
    // for the player that names the package to install.
    std::string open();

    // Clears the target and draws the whole tree.
    void draw(SceneTree& tree, double time);
    // A fingerprint of what draw(tree, time) would show: two frames with the
    // same signature look the same (the window's size, every visible node's
    // drawn state, and the time when something moves by itself: every frame,
    // or in ambient steps).
    std::uint64_t signature(SceneTree& tree, double time);
    // Draws one subtree (tools, tests); the target is not cleared.
    void drawSubtree(Node& node, double time);

    void addCustomDrawer(CustomDrawer drawer) { custom_.push_back(std::move(drawer)); }
    // Forgets every texture (after the graphics device lost them); they are
    // made again as they are drawn.
    void dropTextures();
    // Off: still layers (backdrops, button bodies, frames, bars) are drawn
    // whole every frame instead of copied from their textures (tests compare
    // both ways).
    void setLayerCaching(bool on);
    // Off: a still backdrop is copied whole even where an opaque picture
    // drawn later in the frame hides it (tests compare both ways).
    void setOcclusion(bool on) { occlusion_ = on; }

    SDL_Renderer* sdl() const { return sdl_; }
    Painter& painter() { return painter_; }
    FontLibrary& fonts() { return fonts_; }
    EmojiAtlas& emoji() { return emoji_; }
    BackdropPainter& backdrops() { return backdrops_; }
    TextCache& text() { return text_; }
    const ArtTable& art() const { return art_; }
    const FrameStats& lastFrame() const { return stats_; }

    // Draws a text into a box as a label would (tools and custom drawers).
    struct TextOptions {
        int fontSize = 16;
        Color color = Color::white();
        Align align = Align::Left;
        bool vcenter = true;
        bool wrap = false;
        bool outline = true;
        bool bold = false;
        Color outlineColor{40, 22, 10, 230};
        double outlineWidth = 0;  // frame units; 0: from the font size
        Vec2 scale{1, 1};
        // A text wider (or, wrapped, taller) than its box is drawn smaller,
        // down to kMinFit of its size, and cut with "…" past that. Off where
        // the caller places the text itself (a field's caret).
        bool fit = true;
    };
    static constexpr double kMinFit = 0.7;
    // Returns the drawn width in frame units (0 when nothing was drawn).
    double drawText(const std::string& text, Rect box, const TextOptions& o);

    // What a text was drawn as: the box it was given and the rectangle its
    // glyphs cover (without the outline's margin), in frame units. With a log set, every
    // label, caption and check-box text drawn is written to it (tests).
    struct TextExtent {
        const Node* node = nullptr;
        std::string text;  // as drawn (cut or not)
        Rect box;
        Rect drawn;
    };
    void setTextLog(std::vector<TextExtent>* log) { textLog_ = log; }

private:
    void drawSubtree(Node& node, double time, bool cleared);
    void updateScale();
    void drawNode(Node& n, Color inherited);
    void drawOwn(Node& n, Color tint);

    // --- widgets (Renderer_widgets.cpp) ---
    void drawLabel(const Label& l, Color tint);
    void drawButton(const Button& b, Color tint);
    void drawPanel(const Panel& p, Rect r, Color tint);
    // How a framed panel is kept as a picture (empty key: drawn directly).
    struct PanelPicture {
        std::string key;
        Vec2 size;
        double margin = 0;
    };
    static PanelPicture panelPicture(const Panel& p, Rect r);

    // --- occlusion (Renderer.cpp) ---
    // The solid parts of the pictures this frame will draw, in draw order;
    // what is not drawn yet hides the still backdrops drawn before it.
    struct Occluder {
        const Node* node = nullptr;
        SDL_Rect pixels{0, 0, 0, 0};
        bool drawn = false;
    };
    void findOccluders(const Node& n, Color inherited);
    void occluderDrawn(const Node& n);
    std::vector<Occluder> occluders_;
    std::vector<SDL_Rect> hidden_;  // the solid parts of the occluders not drawn yet
    bool occlusion_ = true;
    void drawPopup(const Popup& p, Color tint);
    void drawProgressBar(const ProgressBar& b, Color tint);
    void drawCheckBox(const CheckBox& c, Color tint);
    void drawTextField(const TextField& f, Color tint);
    void drawScrollBar(const ScrollBox& s);
    void drawColorPicker(const ColorPicker& c, Color tint);

    // --- sprites and effects (Renderer_sprites.cpp) ---
    void drawSprite(const Sprite& s, Color tint);
    void drawShape(const Shape& s, Color tint);
    void drawParticles(const Particles& p, Color tint);
    SDL_Texture* dotTexture();

    SDL_Renderer* sdl_;
    FontLibrary fonts_;
    EmojiAtlas emoji_;
    TextCache text_;
    Painter painter_;
    ArtTable art_;
    BackdropPainter backdrops_;
    ArtPainter artPainter_;
    PictureCache pictures_;
    std::vector<CustomDrawer> custom_;
    // Fitting results by text, style and room, so a fitted text is measured once.
    struct Fitted {
        int px = 0;
        std::string text;
    };
    std::unordered_map<std::string, Fitted> fitted_;
    int fittedFonts_ = 0;  // the fonts' generation the fits were measured with
    Fitted fitText(const std::string& text, const TextStyle& st, double roomW, double roomH);
    std::vector<TextExtent>* textLog_ = nullptr;
    TextExtent lastText_;
    void logText(const Node& n);
    SDL_Texture* dot_ = nullptr;
    double time_ = 0;
    FrameStats stats_;
};

}  // namespace xiyou
