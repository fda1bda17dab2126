// The fingerprint of a frame: what draw() would show, hashed, so that a frame
// in which nothing visible changed need not be drawn or presented. It walks
// the tree as drawing does and takes every field a node is drawn from; art
// that moves by itself adds the time (every frame, or rounded to the ambient
// step).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "render/Renderer.h"
#include "scene/Button.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

namespace {

// FNV-1a over the bytes of each value.
class Hasher {
public:
    // Each byte is XORed in before the multiply, so the hash depends on the order of the values as
    // well as on the values: two fields added in swapped order give another result. The product
    // wraps at 64 bits, which unsigned arithmetic defines.
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001B3ull;
        }
    }
    void add(std::uint64_t v) { bytes(&v, sizeof v); }
    // Widened through a signed type so that a negative number keeps its sign bits: -1 becomes all
    // ones in 64 bits. The casts in these overloads also pick the 64-bit one by name; a size type
    // that differs from it would be ambiguous.
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    void add(double v) {
        v += 0.0;  // -0 and 0 alike
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);  // the browser's library lacks std::bit_cast
        add(bits);
    }
    // The length goes in first, so neighbouring strings cannot run together: "ab" then "c" and "a"
    // then "bc" have the same bytes but hash differently. An empty string still adds its zero
    // length.
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Packs the four channels into one number, red in the lowest byte and alpha in the fourth, so
    // a colour costs one add. The casts come before the shifts, which keeps the alpha shift out of
    // signed int.
    void add(Color c) {
        add(static_cast<std::uint64_t>(c.r) | static_cast<std::uint64_t>(c.g) << 8 |
            static_cast<std::uint64_t>(c.b) << 16 | static_cast<std::uint64_t>(c.a) << 24);
    }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    // Taken field by field through the double overload, so -0 and 0 agree here too and no padding
    // bytes can enter the hash.
    void add(Rect r) {
        add(r.x);
        add(r.y);
        add(r.w);
        add(r.h);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// One pass over the tree. It feeds the shared hasher and, beside it, keeps the strongest motion
// met so far; signature() decides from that after the walk whether the time belongs in the hash.
struct Walk {
    Hasher& h;
    const ArtTable& art;
    double time;
    ArtMotionRate motion = ArtMotionRate::Still;

    // Only ever raises the rate, so one moving picture decides for the whole frame. The comparison
    // relies on the enum's values rising from Still through Ambient to EveryFrame.
    void moves(ArtMotionRate r) {
        if (static_cast<int>(r) > static_cast<int>(motion)) motion = r;
    }
    // The key is hashed for what the picture is, and its entry is asked how it moves in this
    // state. Callers skip empty keys, as the drawing code does.
    void artOf(const std::string& key, const ArtState& st) {
        h.add(key);
        moves(ArtPainter::motionRate(art.find(key), st));
    }

    void node(const Node& n, Color inherited) {
        // A hidden, freed or fully transparent node ends the walk of its subtree, so changes
        // inside it leave the signature alone.
        if (!n.visible || n.freed()) return;
        const Color tint = Painter::multiply(inherited, n.tint);
        if (tint.a == 0) return;
        const NodeKind kind = n.kind();
        h.add(static_cast<int>(kind));
        h.add(tint);
        // These kinds add no geometry of their own. When one of them moves, the change shows in
        // the global rectangles of the children below it.
        if (kind != NodeKind::Node && kind != NodeKind::Camera && kind != NodeKind::Grid) {
            // The qualified call goes past any override to the plain node rectangle, the same one
            // drawPopup() uses for its frame.
            h.add(kind == NodeKind::Popup ? n.Node::globalRect() : n.globalRect());
            // The rectangle alone is not enough: rims, corner radii and text follow the scale, so
            // equal boxes at different scales look different.
            h.add(n.globalScale());
            h.add(n.rotation);
            own(n);
        }
        // Hidden children are counted as well, and the count marks where one node's list ends. The
        // visiting order matters: two overlapping siblings that swap places give a new signature.
        h.add(static_cast<std::uint64_t>(n.children().size()));
        for (const Node* child : n.drawOrder()) node(*child, tint);
    }

    // Must keep step with the draw methods: a field that changes a node's picture but is not added
    // here would let a changed frame pass as the same one.
    void own(const Node& n) {
        switch (n.kind()) {
            case NodeKind::Label: {
                const auto& l = static_cast<const Label&>(n);
                h.add(l.text);
                h.add(l.fontSize);
                h.add(l.color);
                h.add(static_cast<int>(l.align));
                h.add(l.vcenter);
                h.add(l.wrap);
                h.add(l.outline);
                h.add(l.outlineWidth);
                h.add(l.outlineColor);
                h.add(l.bold);
                break;
            }
            case NodeKind::Button: {
                const auto& b = static_cast<const Button&>(n);
                h.add(b.text);
                h.add(b.fontSize);
                h.add(static_cast<int>(b.style));
                h.add(b.disabled);
                h.add(b.isDown());
                h.add(b.toggleMode);
                h.add(b.buttonPressedState);
                if (!b.icon.empty()) artOf(b.icon, {});
                break;
            }
            case NodeKind::CheckBox: {
                const auto& c = static_cast<const CheckBox&>(n);
                h.add(c.text);
                h.add(c.checked);
                h.add(c.disabled);
                break;
            }
            case NodeKind::TextField: {
                const auto& f = static_cast<const TextField&>(n);
                h.add(f.text);
                h.add(f.composing);
                h.add(f.placeholder);
                h.add(f.secret);
                h.add(f.focused);
                // The caret blinks (as drawTextField shows it).
                if (f.focused) h.add(std::fmod(time, 1.0) < 0.6);
                break;
            }
            case NodeKind::ProgressBar: {
                const auto& b = static_cast<const ProgressBar&>(n);
                h.add(b.minValue);
                h.add(b.maxValue);
                h.add(b.value);
                h.add(b.fillColor);
                h.add(b.showText);
                break;
            }
            case NodeKind::Popup:
                h.add(static_cast<const Popup&>(n).dim);
                [[fallthrough]];
            case NodeKind::Panel: {
                const auto& p = static_cast<const Panel&>(n);
                h.add(static_cast<int>(p.style));
                h.add(p.fill);
                h.add(p.radius);
                break;
            }
            case NodeKind::ScrollBox: {
                const auto& s = static_cast<const ScrollBox&>(n);
                h.add(s.scrollY);
                h.add(s.maxScroll());
                break;
            }
            case NodeKind::ColorPicker:
                h.add(static_cast<const ColorPicker&>(n).color);
                break;
            case NodeKind::Sprite:
            case NodeKind::AnimatedSprite: {
                const auto& s = static_cast<const Sprite&>(n);
                h.add(s.flipH);
                // This state serves only to ask for the motion rate, so it carries no time.
                // Rotation was already added in node().
                ArtState st;
                if (s.kind() == NodeKind::AnimatedSprite) {
                    const auto& a = static_cast<const AnimatedSprite&>(s);
                    st.animated = true;
                    st.animation = a.animation();
                    st.progress = a.progress();
                    st.playing = a.playing();
                    h.add(st.animation);
                    h.add(st.progress);
                    h.add(st.playing);
                }
                if (!s.art.empty()) artOf(s.art, st);
                break;
            }
            case NodeKind::Shape: {
                const auto& s = static_cast<const Shape&>(n);
                h.add(static_cast<int>(s.type));
                h.add(s.fill);
                h.add(s.alpha);
                h.add(s.thickness);
                h.add(s.cornerRadius);
                h.add(s.lineEnd);
                h.add(s.softness);
                h.add(s.additive);
                break;
            }
            case NodeKind::Particles: {
                const auto& p = static_cast<const Particles&>(n);
                // Living particles move every step.
                if (!p.particles().empty() || p.emitting) moves(ArtMotionRate::EveryFrame);
                break;
            }
            case NodeKind::Custom:
                // Drawn by hooks the tree knows nothing of: assumed to move.
                moves(ArtMotionRate::EveryFrame);
                break;
            case NodeKind::Grid:
            case NodeKind::Node:
            case NodeKind::Camera:
                break;
        }
    }
};

}  // namespace

// Hashes the target's size and scale, then the tree, then as much of the time as the art needs.
// With only still art, times 1.0 and 2.0 give the same value, so the caller can tell that nothing
// changed.
std::uint64_t Renderer::signature(SceneTree& tree, double time) {
    // Set before ambientTime() is asked below, so that the time is rounded with this tree's rate.
    artPainter_.setAmbientRate(tree.ambientRate());
    Hasher h;
    // The window's size and scale: a resized window draws again.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    h.add(ow);
    h.add(oh);
    h.add(static_cast<double>(sx));
    h.add(static_cast<double>(sy));
    Walk walk{h, art_, time};
    walk.node(tree.root(), Color::white());
    switch (walk.motion) {
        case ArtMotionRate::Still:
            break;
        case ArtMotionRate::Ambient:
            h.add(artPainter_.ambientTime(time));
            break;
        case ArtMotionRate::EveryFrame:
            h.add(time);
            break;
    }
    return h.value();
}

}  // namespace xiyou
