#pragma once
// Sprites: art drawn centred on the node's position. `art` is a key of the
// art table (an emoji glyph with extras); `size` is the drawn box. An
// AnimatedSprite plays named animations; the renderer reads the current
// animation and its progress to pose the art (bob, lunge, flash, tilt).
#include <map>
#include <string>

#include "engine/Loop.h"
#include "engine/Signal.h"
#include "scene/Node.h"

namespace xiyou {

class Sprite : public Node {
public:
    Sprite(std::string name = {}, std::string art = {}, Vec2 size = {64, 64});
    NodeKind kind() const override { return NodeKind::Sprite; }
    // No art, the default size, not flipped.
    void resetForReuse() override;
    std::string art;
    bool flipH = false;
    Rect globalRect() const override;  // centred
};

struct Animation {
    double duration = 1;  // seconds at speed scale 1
    bool loop = false;
};

class AnimatedSprite : public Sprite {
public:
    AnimatedSprite(std::string name = {}, std::string art = {}, Vec2 size = {64, 64});
    NodeKind kind() const override { return NodeKind::AnimatedSprite; }
    // No animations, none playing, nothing connected; stepped again once it
    // is back in a tree.
    void resetForReuse() override;

    // Read when one is played: a change to its entry applies from the next play.
    std::map<std::string, Animation> animations;
    double speedScale = 1;

    // Starts an animation from its beginning (an unknown name does nothing).
    void play(const std::string& animation);
    // Plays an animation from its end back to its beginning.
    void playBackwards(const std::string& animation);
    void stop();
    bool backwards() const { return backwards_; }
    const std::string& animation() const { return current_; }
    bool playing() const { return playing_; }
    // 0..1 through the current animation.
    double progress() const;

    // Emitted with the animation's name at the end of a non-looping animation.
    Signal<const std::string&> signalAnimationFinished;

    // Advances the animation: called by the tree's frame step.
    void step(double dt);

protected:
    void enteredTree() override;

private:
    std::string current_;
    Animation anim_;  // the current one, as it was when played
    double elapsed_ = 0;
    bool playing_ = false;
    bool backwards_ = false;
    bool hooked_ = false;
};

// The two decorative behaviours: a continuous rotation (angle = time x speed,
// wrapped to -pi..pi) and a scale wiggle (scale = original + sin(time x speed)
// x power on both axes). The wiggle steps at the tree's ambient rate
// (kDecorationStepRate times a second of the loop's clock, half that while the
// game rests), all wiggles at the same instants, so a screen whose only
// motion is decoration changes (and is drawn) only then.
constexpr double kDecorationStepRate = 12;
void attachRotation(Node& node, Loop& loop, double speed = 1);
void attachWiggle(Node& node, Loop& loop, double power = 0, double speed = 1);
double wrapAngle(double a);

// A camera: the view of its parent's children is centred on `center`, kept
// within the limits. `offset` moves the view without the limits (shake).
class Camera : public Node {
public:
    explicit Camera(std::string name = {});
    NodeKind kind() const override { return NodeKind::Camera; }
    Vec2 center;
    Vec2 offset;
    Vec2 viewSize{360, 640};
    double limitLeft = -1e7, limitTop = -1e7, limitRight = 1e7, limitBottom = 1e7;
    bool current = true;
    // The view centre after the limits.
    Vec2 clampedCenter() const;
    // Top-left of the view in the parent's coordinates.
    Vec2 viewOrigin() const;
    // Clamps a point so that the view centred on it stays within the limits.
    Vec2 clampPoint(Vec2 p) const;
};

}  // namespace xiyou
