/*
 * Draws a scene tree through one Painter, parents before children, multiplying each node's tint
 * into what its children inherit. A whole frame starts with a walk that looks for opaque panels
 * already kept as pictures; their pixels go into hidden_, which the backdrops read through a
 * pointer, and each panel is taken out again once it is drawn. Text goes through drawText(), which
 * shrinks or cuts it to its box with the help of fitText(). The caches get their endFrame() after
 * the tree is drawn, so every drawSubtree() call counts as one frame for them.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "battle/ReplayView.h"
#include "engine/Utf8.h"
#include "scene/Button.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

Renderer::Renderer(SDL_Renderer* sdl)
    : sdl_(sdl),
      emoji_(sdl, fonts_),
      text_(sdl, fonts_, emoji_),
      painter_(sdl),
      backdrops_(painter_, emoji_),
      artPainter_(painter_, emoji_, backdrops_),
      pictures_(painter_) {
    backdrops_.setPieces(&pictures_);
    // The list is shared by address: refilling hidden_ during a frame reaches the backdrops
    // without another call.
    backdrops_.setHidden(&hidden_);
}

Renderer::~Renderer() {
    text_.clear();
    if (dot_) SDL_DestroyTexture(dot_);
}

std::string Renderer::open() { return fonts_.open(); }

void Renderer::dropTextures() {
    text_.clear();
    emoji_.dropTextures();
    backdrops_.dropTextures();
    pictures_.dropTextures();
    if (dot_) SDL_DestroyTexture(dot_);
    // Cleared because the destructor would otherwise destroy the same texture again.
    dot_ = nullptr;
}

// With pictures off, solidOnScreen() refuses as well, so findOccluders() finds nothing and hidden_
// stays empty.
void Renderer::setLayerCaching(bool on) {
    backdrops_.setCaching(on);
    pictures_.setEnabled(on);
}

void Renderer::updateScale() {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    // One scale serves both axes, so the smaller is taken; a zero scale falls back to 1.
    painter_.setPixelScale(std::min(sx, sy) > 0 ? std::min(sx, sy) : 1.0);
}

void Renderer::draw(SceneTree& tree, double time) {
    SDL_SetRenderDrawColor(sdl_, 12, 8, 6, 255);
    SDL_RenderClear(sdl_);
    artPainter_.setAmbientRate(tree.ambientRate());
    drawSubtree(tree.root(), time, true);
}

void Renderer::drawSubtree(Node& node, double time) { drawSubtree(node, time, false); }

void Renderer::drawSubtree(Node& node, double time, bool cleared) {
    // Has to come before findOccluders(): the pixel scale is part of the picture keys it looks up.
    updateScale();
    time_ = time;
    stats_ = {};
    painter_.resetCounters();
    if (cleared) painter_.countClear();
    occluders_.clear();
    hidden_.clear();
    // Only a whole frame: a subtree drawn alone may be drawn over anything.
    if (cleared && occlusion_) {
        findOccluders(node, Color::white());
        for (const Occluder& o : occluders_) hidden_.push_back(o.pixels);
    }
    painter_.setOpacity(1);
    painter_.setAdditive(false);
    Color inherited = Color::white();
    // The subtree's ancestors' tints apply to it too.
    for (Node* a = node.parent(); a; a = a->parent())
        inherited = Painter::multiply(inherited, a->tint);
    drawNode(node, inherited);
    painter_.setOpacity(1);
    painter_.setAdditive(false);
    stats_.vertices = painter_.vertexCount();
    stats_.overdraw = painter_.filledArea() / (SceneTree::kWidth * SceneTree::kHeight);
    // Emptied so that nothing drawn outside this call leaves holes for panels of a finished frame.
    occluders_.clear();
    hidden_.clear();
    text_.endFrame();
    emoji_.endFrame();
    pictures_.endFrame();
    backdrops_.endFrame();
}

void Renderer::drawNode(Node& n, Color inherited) {
    if (!n.visible || n.freed()) return;
    ++stats_.nodesVisited;
    const Color tint = Painter::multiply(inherited, n.tint);
    // Alpha multiplies down the tree, so a clear node ends the walk for its whole subtree. A node
    // culled in drawOwn() does not: its children may lie outside its rect and are still visited.
    if (tint.a == 0) return;
    drawOwn(n, tint);
    const bool clip = n.kind() == NodeKind::ScrollBox;
    if (clip) painter_.pushClip(n.globalRect());
    for (Node* child : n.drawOrder()) drawNode(*child, tint);
    if (clip) {
        // The bar is drawn after the clip is lifted, so it lies over the content. The children
        // have left their own opacity in the painter, so it is set again first.
        painter_.popClip();
        painter_.setOpacity(tint.a / 255.0);
        drawScrollBar(static_cast<const ScrollBox&>(n));
    }
}

void Renderer::drawOwn(Node& n, Color tint) {
    painter_.setOpacity(tint.a / 255.0);
    painter_.setAdditive(false);
    const NodeKind kind = n.kind();
    // These kinds show nothing themselves and are counted neither as drawn nor as culled.
    if (kind == NodeKind::Node || kind == NodeKind::Camera || kind == NodeKind::Grid) return;
    // Popups dim the whole frame, so only their own box decides culling.
    const Rect r = kind == NodeKind::Popup ? n.Node::globalRect() : n.globalRect();
    if (kind != NodeKind::Popup && kind != NodeKind::Custom && kind != NodeKind::Particles &&
        painter_.clipped(r)) {
        ++stats_.nodesCulled;
        return;
    }
    ++stats_.nodesDrawn;
    switch (kind) {
        case NodeKind::Label:
            drawLabel(static_cast<const Label&>(n), tint);
            break;
        case NodeKind::Button:
            drawButton(static_cast<const Button&>(n), tint);
            break;
        case NodeKind::CheckBox:
            drawCheckBox(static_cast<const CheckBox&>(n), tint);
            break;
        case NodeKind::TextField:
            drawTextField(static_cast<const TextField&>(n), tint);
            break;
        case NodeKind::ProgressBar:
            drawProgressBar(static_cast<const ProgressBar&>(n), tint);
            break;
        case NodeKind::Panel: {
            const auto& p = static_cast<const Panel&>(n);
            drawPanel(p, r, tint);
            // From here on the panel is on screen, and a backdrop drawn later would lie over it,
            // so its pixels must no longer be left out.
            if (!occluders_.empty()) occluderDrawn(n);
            break;
        }
        case NodeKind::Popup:
            drawPopup(static_cast<const Popup&>(n), tint);
            break;
        case NodeKind::ColorPicker:
            drawColorPicker(static_cast<const ColorPicker&>(n), tint);
            break;
        case NodeKind::Sprite:
        case NodeKind::AnimatedSprite:
            drawSprite(static_cast<const Sprite&>(n), tint);
            break;
        case NodeKind::Shape:
            drawShape(static_cast<const Shape&>(n), tint);
            break;
        case NodeKind::Particles:
            drawParticles(static_cast<const Particles&>(n), tint);
            break;
        case NodeKind::Custom:
            if (auto* view = dynamic_cast<const ReplayView*>(&n)) {
                // The source's tree is drawn in place of this node, under its tint.
                if (view->source) drawNode(*view->source, tint);
                break;
            }
            for (auto& drawer : custom_) {
                // The first drawer that returns true takes the node, so the order in custom_
                // matters.
                if (drawer(n, *this)) break;
            }
            break;
        case NodeKind::ScrollBox:
        case NodeKind::Grid:
        case NodeKind::Node:
        case NodeKind::Camera:
            break;
    }
    // Drawers may change opacity and blending; both are put back for whatever follows.
    painter_.setOpacity(tint.a / 255.0);
    painter_.setAdditive(false);
}

// Walks the tree as drawNode() will and notes every framed panel that will
// be copied at full opacity, texel for texel, from a picture whose solid part
// is known. Nothing under a scroll box (its clip may cut the panel) and
// nothing a custom drawer draws is taken: a hole no picture fills would show.
void Renderer::findOccluders(const Node& n, Color inherited) {
    if (!n.visible || n.freed()) return;
    const Color tint = Painter::multiply(inherited, n.tint);
    if (tint.a == 0) return;
    // Anything below full alpha lets the backdrop show through, so such a panel cannot hide it.
    // Its children are still searched.
    if (n.kind() == NodeKind::Panel && tint.a == 255) {
        const auto& pn = static_cast<const Panel&>(n);
        const Rect r = pn.globalRect();
        if (!painter_.clipped(r) && r.w > 0 && r.h > 0 && pn.style != PanelStyle::None) {
            const PanelPicture pic = panelPicture(pn, r);
            SDL_Rect px;
            // Small parts save less than the copies they split the backdrop into.
            if (!pic.key.empty() && pictures_.solidOnScreen(pic.key, pic.size, pic.margin, r, px) &&
                px.w >= 16 && px.h >= 16)
                occluders_.push_back({&n, px, false});
        }
    }
    if (n.kind() == NodeKind::ScrollBox) return;
    for (const Node* child : n.drawOrder()) findOccluders(*child, tint);
}

void Renderer::occluderDrawn(const Node& n) {
    bool changed = false;
    for (Occluder& o : occluders_) {
        if (o.node == &n && !o.drawn) {
            o.drawn = true;
            changed = true;
        }
    }
    if (!changed) return;
    // Rebuilt from the panels still to come, because the rectangles in hidden_ do not say which
    // node they belong to.
    hidden_.clear();
    for (const Occluder& o : occluders_) {
        if (!o.drawn) hidden_.push_back(o.pixels);
    }
}

// Finds the size, and if need be the shortened text, that fits a room given in device pixels.
// Results are kept by text, measurements and room rounded to whole pixels; colour and alignment
// are not in the key, as they change no size.
Renderer::Fitted Renderer::fitText(const std::string& str, const TextStyle& st, double roomW,
                                   double roomH) {
    std::string key = str;
    key += '|';
    key += std::to_string(st.px) + '|' + std::to_string(st.bold) + '|' + std::to_string(st.wrapPx) +
           '|' + std::to_string(st.outlinePx) + '|' + std::to_string(std::lround(roomW)) + '|' +
           std::to_string(std::lround(roomH));
    if (fittedFonts_ != fonts_.generation()) {
        fitted_.clear();  // a text file joined the fonts: widths may have changed
        fittedFonts_ = fonts_.generation();
    }
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    // The whole table is dropped at the limit; results are returned by value, so no caller holds a
    // reference into it.
    if (fitted_.size() > 4096) fitted_.clear();

    const int pad = 2 * st.outlinePx;
    const int minPx = std::max(1, static_cast<int>(std::floor(st.px * kMinFit)));
    auto widest = [&](const std::string& t, int px) {
        TextStyle probe = st;
        probe.px = px;
        int w = 0;
        for (const std::string& line : text_.layoutLines(t, probe)) {
            w = std::max(w, text_.measure(line, px, st.bold));
        }
        return w + pad;
    };
    auto height = [&](const std::string& t, int px) {
        TextStyle probe = st;
        probe.px = px;
        const auto lines = static_cast<int>(text_.layoutLines(t, probe).size());
        return lines * text_.lineSkip(px, st.bold) + pad;
    };
    // Unwrapped text is held to the width only, wrapped text to the height only, and a room of 0
    // sets no limit. The half pixel of tolerance is the same as in drawText().
    auto fits = [&](const std::string& t, int px) {
        if (roomW > 0 && st.wrapPx == 0 && widest(t, px) > roomW + 0.5) return false;
        if (roomH > 0 && st.wrapPx > 0 && height(t, px) > roomH + 0.5) return false;
        return true;
    };
    Fitted f{st.px, str};
    if (!fits(str, st.px)) {
        // Smaller first: one step below the size that would fit it on the
        // widest line, then down a pixel at a time.
        int px = st.px;
        if (roomW > 0 && st.wrapPx == 0) {
            // At 40 px, a widest line of 200 in a room of 150 gives 40 * 150 / 200 = 30 as the
            // start. The px - 1 makes sure of at least one step down, and minPx is the floor.
            // Wrapped text skips the estimate and steps down from its full size.
            px = std::max(
                minPx,
                std::min(px - 1, static_cast<int>(std::floor(st.px * roomW / widest(str, st.px)))));
        }
        while (px > minPx && !fits(str, px)) --px;
        f.px = std::max(px, minPx);
        if (!fits(str, f.px)) {
            // Still too long: the longest beginning that fits, and "…".
            const std::vector<char32_t> cps = utf8::decode(str);
            auto head = [&cps](std::size_t n) {
                return utf8::encode(std::vector<char32_t>(cps.begin(), cps.begin() + n));
            };
            std::size_t lo = 0, hi = cps.size();
            while (lo < hi) {
                // Rounded up so that lo = mid always moves on: with lo 3 and hi 4 a mid of 3 would
                // repeat forever. If no beginning fits, lo ends at 0 and only "…" is left.
                const std::size_t mid = (lo + hi + 1) / 2;
                if (fits(head(mid) + "\u2026", f.px)) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            f.text = head(lo) + "\u2026";
        }
    }
    fitted_.emplace(std::move(key), f);
    return f;
}

// Returns the drawn width in frame units without the outline's padding, or 0 when nothing was
// drawn.
double Renderer::drawText(const std::string& str, Rect box, const TextOptions& o) {
    // Reset before the early returns, so logText() cannot log the previous text for a node that
    // drew none.
    lastText_ = {};
    if (str.empty() || o.fontSize <= 0) return 0;
    const double ps = painter_.pixelScale();
    TextStyle st;
    st.px = std::max(1, static_cast<int>(std::lround(o.fontSize * ps)));
    // The image is made opaque and the colour's alpha is applied in the copy, so a fading text
    // keeps the same style from frame to frame.
    st.color = o.color.withAlpha(255);
    st.bold = o.bold;
    const double outlineWidth =
        o.outlineWidth > 0 ? o.outlineWidth : std::clamp(o.fontSize * 0.085, 1.0, 2.5);
    // A font size of 20 gives a default width of 1.7 units; at 2 pixels per unit that is 3.4,
    // rounded to 3. An outline never gets thinner than one pixel.
    st.outlinePx = o.outline ? std::max(1, static_cast<int>(std::lround(ps * outlineWidth))) : 0;
    st.outlineColor = o.outlineColor;
    st.align = o.align;
    const double sx = o.scale.x > 0 ? o.scale.x : 1, sy = o.scale.y > 0 ? o.scale.y : 1;
    if (o.wrap && box.w > 0) st.wrapPx = static_cast<int>(std::floor(box.w / sx * ps));
    const std::string* shown = &str;
    const TextImage* img = text_.get(str, st);
    if (!img) return 0;
    // A text that fits as it is costs nothing more; one that does not is
    // fitted once (the result is kept) and drawn smaller or cut.
    Fitted fitted;
    // The room is measured before the text's own scale: a box of 200 at scale 2 and 3 pixels per
    // unit holds 300 pixels.
    const double roomW = box.w / sx * ps;
    const double roomH = box.h > 0 ? box.h / sy * ps : 0;
    const bool tooWide = st.wrapPx == 0 && img->w > roomW + 0.5;
    const bool tooTall = st.wrapPx > 0 && roomH > 0 && img->h > roomH + 0.5;
    if (o.fit && box.w > 0 && (tooWide || tooTall)) {
        fitted = fitText(str, st, roomW, roomH);
        st.px = fitted.px;
        // Points into fitted, which is declared outside this block so that it is still alive when
        // the text is logged.
        shown = &fitted.text;
        img = text_.get(*shown, st);
        if (!img) return 0;
    }
    const double w = img->w / ps * sx, h = img->h / ps * sy;
    const double padX = img->padding / ps * sx, padY = img->padding / ps * sy;
    // The image carries padding on each side, so it is shifted for the glyphs themselves to meet
    // the box edge. With a box at 10, 100 wide, an image of 44 and padding of 2, x is 8 for left,
    // 38 for centre and 68 for right, where the glyphs end at 110.
    double x = box.x - padX;
    if (o.align == Align::Center) x = box.x + (box.w - w) / 2;
    if (o.align == Align::Right) x = box.x + box.w - w + padX;
    double y = (o.vcenter && box.h > 0) ? box.y + (box.h - h) / 2 : box.y - padY;
    const bool unscaled = sx == 1 && sy == 1;
    if (unscaled) {
        // On whole device pixels the cached texture is copied 1:1, crisp
        // (and sampled nearest, the cheapest copy).
        x = std::round(x * ps) / ps;
        y = std::round(y * ps) / ps;
    }
    // Set for each copy, since the same cached texture may be drawn scaled one time and unscaled
    // the next.
    SDL_SetTextureScaleMode(img->texture, unscaled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    painter_.texture(img->texture, {x, y, w, h}, 0, false, Color{255, 255, 255, o.color.a});
    if (textLog_)
        lastText_ = {nullptr, *shown, box, {x + padX, y + padY, w - 2 * padX, h - 2 * padY}};
    return w - 2 * padX;
}

// Belongs right after the drawText() call for n: it files whatever text was drawn last under this
// node.
void Renderer::logText(const Node& n) {
    if (!textLog_ || lastText_.text.empty()) return;
    lastText_.node = &n;
    textLog_->push_back(lastText_);
}

}  // namespace xiyou
