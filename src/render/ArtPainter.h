#pragma once
// ArtPainter: draws one art entry into a box. Glyph art is the emoji texture
// with its extras (aura behind, weapon in hand, shadow under the feet) and a
// procedural pose taken from the sprite's current animation and progress:
//   creatures: idle bob ("站立"), attack wind-up, lunge and squash ("攻击",
//   "攻击1".."攻击3"), hurt flash and shake ("受伤"), death tilt and fade
//   ("死亡"), walking hop; English names (idle, attack, hurt, death, walk) too.
//   effects: burst, spin, flicker, rain, slash or rise over the animation.
// Procedural pictures go to the BackdropPainter. A creature lunges to the
// right; a flipped sprite (flipH) faces and lunges to the left.
#include <cmath>
#include <string>

#include "render/ArtTable.h"
#include "scene/Sprite.h"
#include "scene/Types.h"

namespace xiyou {

class Painter;
class EmojiAtlas;
class BackdropPainter;

// What the sprite tells about its state.
struct ArtState {
    std::string animation;  // current animation name; empty: none
    double progress = 0;    // 0..1 through it
    bool animated = false;  // an AnimatedSprite (else a still Sprite)
    bool playing = false;
    double rotation = 0;  // the node's own rotation, radians
    bool flipH = false;
    Color tint = Color::white();  // the node's inherited tint
    double time = 0;              // seconds, for ambient motion
};

// The pose of a glyph: offsets in shares of the box, scale, angle, extras.
struct ArtPose {
    double dx = 0, dy = 0;
    double sx = 1, sy = 1;
    double angleDeg = 0;
    double alpha = 1;
    double flash = 0;  // 0..1 white flash added on top
    Color tint = Color::white();
    double weaponAngle = 0;  // degrees added to the weapon's rest angle
    double slash = 0;        // 0..1 strength of the slash arc
    double auraPulse = 1;
    double shadow = 1;  // shadow strength (smaller while airborne)
};

enum class PoseKind { Idle, Attack, Hurt, Death, Walk, None };

// How a drawn piece of art changes with the time alone (the frame skipper
// asks): not at all, at the ambient rate (backdrops' twinkles, glows and
// clouds, the placeholder's pulse), or every frame (a creature's idle bob or
// aura, a flickering effect).
enum class ArtMotionRate { Still, Ambient, EveryFrame };

class ArtPainter {
public:
    ArtPainter(Painter& painter, EmojiAtlas& emoji, BackdropPainter& backdrops);

    void draw(const ArtEntry& entry, Rect box, const ArtState& state);

    // Which pose an animation name asks for.
    static PoseKind poseKind(const std::string& animation);
    // The pose of an entry in a state (pure: tests read it).
    static ArtPose pose(const ArtEntry& entry, const ArtState& state);
    static ArtMotionRate motionRate(const ArtEntry& entry, const ArtState& state);

    // Ambient motion steps `rate` times a second (the tree's ambient rate):
    // the time it is drawn with is rounded down to a step, so a still screen
    // changes only then.
    void setAmbientRate(double rate) { ambientRate_ = rate > 0 ? rate : kDecorationStepRate; }
    double ambientTime(double time) const { return std::floor(time * ambientRate_) / ambientRate_; }

private:
    void drawGlyph(const ArtEntry& e, Rect box, const ArtState& s);
    void drawWeapon(const ArtEntry& e, Vec2 hand, double h, double angleDeg, bool flip);
    void drawPlaceholder(Rect box, double time);

    Painter& p_;
    EmojiAtlas& emoji_;
    BackdropPainter& backdrops_;
    double ambientRate_ = kDecorationStepRate;
};

}  // namespace xiyou
