/*
 * Plays named sprite animations by time, drives two endless decorations and keeps a camera's view
 * within limits. play() copies the chosen entry, the loop's frame callback adds time through
 * step(), and progress() turns that time into a position from 0 to 1. Each decoration keeps its
 * clock in state held by its own callback. The camera needs no stepping: its view is worked out
 * from the current fields on every call.
 */
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/SceneTree.h"

namespace xiyou {

Sprite::Sprite(std::string n, std::string a, Vec2 s) : Node(std::move(n)), art(std::move(a)) {
    size = s;
}

void Sprite::resetForReuse() {
    Node::resetForReuse();
    size = {64, 64};
    art.clear();
    flipH = false;
}

Rect Sprite::globalRect() const {
    const Vec2 p = globalPosition();
    const Vec2 s = globalScale();
    const double w = size.x * std::fabs(s.x);
    const double h = size.y * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

AnimatedSprite::AnimatedSprite(std::string n, std::string a, Vec2 s)
    : Sprite(std::move(n), std::move(a), s) {}

void AnimatedSprite::resetForReuse() {
    Sprite::resetForReuse();
    animations.clear();
    speedScale = 1;
    signalAnimationFinished.disconnectAll();
    current_.clear();
    anim_ = Animation{};
    elapsed_ = 0;
    playing_ = false;
    backwards_ = false;
    hooked_ = false;
}

void AnimatedSprite::enteredTree() {
    // Hooking twice would advance the animation twice a frame.
    if (hooked_ || !tree()) return;
    hooked_ = true;
    tree()->loop().onFrame(guard(), [this](double dt) { step(dt); });
}

void AnimatedSprite::play(const std::string& a) {
    const auto it = animations.find(a);
    // An unknown name leaves whatever is playing untouched.
    if (it == animations.end()) return;
    // Remembered: the steps do not look the name up again.
    anim_ = it->second;
    current_ = a;
    elapsed_ = 0;
    playing_ = true;
    backwards_ = false;
}

void AnimatedSprite::playBackwards(const std::string& a) {
    play(a);
    backwards_ = playing_;
}

void AnimatedSprite::stop() { playing_ = false; }

double AnimatedSprite::progress() const {
    if (anim_.duration <= 0) return 0;
    double p = elapsed_ / anim_.duration;
    // With a duration of 2 and 5 seconds elapsed, a loop gives 0.5 and a one-shot stays at 1;
    // played backwards, a finished one-shot therefore rests at 0.
    p = anim_.loop ? std::fmod(p, 1.0) : std::min(1.0, p);
    return backwards_ ? 1.0 - p : p;
}

void AnimatedSprite::step(double dt) {
    if (!playing_) return;
    // A negative scale holds the animation still rather than running it in reverse.
    elapsed_ += dt * std::max(0.0, speedScale);
    if (!anim_.loop && elapsed_ >= anim_.duration) {
        // Time and state are settled before the signal, so a handler that calls play() is not
        // overwritten afterwards.
        elapsed_ = anim_.duration;
        playing_ = false;
        const std::string finished = current_;  // a handler may start another
        signalAnimationFinished.emit(finished);
    }
}

double wrapAngle(double a) {
    const double twoPi = 2 * std::numbers::pi;
    a = std::fmod(a + std::numbers::pi, twoPi);
    // fmod keeps the sign of its input, so a negative remainder is lifted into range. For example,
    // 1.5 pi comes out as -0.5 pi, and pi itself as -pi.
    if (a < 0) a += twoPi;
    return a - std::numbers::pi;
}

void attachRotation(Node& node, Loop& loop, double speed) {
    auto time = std::make_shared<double>(0);
    Node* n = &node;
    loop.onFrame(node.guard(), [n, time, speed](double dt) {
        *time += dt;
        n->rotation = wrapAngle(*time * speed);
    });
}

void attachWiggle(Node& node, Loop& loop, double power, double speed) {
    struct State {
        double time = 0;
        long long step = -1;
    };
    auto st = std::make_shared<State>();
    // The scale at attach time stays the base, so a later change to the node's scale is
    // overwritten at the next step.
    const Vec2 original = node.scale;
    Node* n = &node;
    Loop* l = &loop;
    const auto rate = [n] { return n->tree() ? n->tree()->ambientRate() : kDecorationStepRate; };
    // Begins at the current step number, so the first move waits for the next boundary: at rate 12
    // and clock 1.05 this is step 12, and step 13 starts near 1.083.
    st->step = static_cast<long long>(std::floor(loop.now() * rate()));
    loop.onFrame(node.guard(), [n, l, st, original, power, speed, rate](double dt) {
        // Time adds up on skipped frames too, or the sine would lag behind the clock.
        st->time += dt;
        // Moves only when the loop's clock enters a new decoration step.
        const auto step = static_cast<long long>(std::floor(l->now() * rate()));
        if (step == st->step) return;
        st->step = step;
        const double d = std::sin(st->time * speed) * power;
        n->scale = {original.x + d, original.y + d};
    });
}

Camera::Camera(std::string n) : Node(std::move(n)) {}

Vec2 Camera::clampPoint(Vec2 p) const {
    const double hw = viewSize.x / 2;
    const double hh = viewSize.y / 2;
    Vec2 out = p;
    // Limits closer together than the view would hand std::clamp a low bound above its high one,
    // which it does not allow, so the view is centred between them.
    if (limitRight - limitLeft <= viewSize.x) {
        out.x = (limitLeft + limitRight) / 2;
    } else {
        // Limits 0 and 1000 with a view 360 wide hold the centre to 180..820.
        out.x = std::clamp(p.x, limitLeft + hw, limitRight - hw);
    }
    if (limitBottom - limitTop <= viewSize.y) {
        out.y = (limitTop + limitBottom) / 2;
    } else {
        out.y = std::clamp(p.y, limitTop + hh, limitBottom - hh);
    }
    return out;
}

Vec2 Camera::clampedCenter() const { return clampPoint(center); }

Vec2 Camera::viewOrigin() const {
    const Vec2 c = clampedCenter();
    return {c.x - viewSize.x / 2 + offset.x, c.y - viewSize.y / 2 + offset.y};
}

}  // namespace xiyou
