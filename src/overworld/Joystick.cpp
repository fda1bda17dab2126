/*
 * Draws the stick and turns touches into a knob offset. Presses and drags both go through follow,
 * which records the touch's index and limits the knob to the radius; a release counts only for
 * that index. A host polls get_now_pos and may pass the result through snap.
 */
#include "overworld/Joystick.h"

#include "scene/Theme.h"

namespace xiyou {

Joystick::Joystick(std::string n, double baseScale) : Control(std::move(n)) {
    // A translucent disc with a golden rim, and the knob on it.
    base_ = &add<Shape>("base", ShapeType::Circle, Vec2{2 * kReach, 2 * kReach});
    base_->scale = {baseScale, baseScale};
    base_->fill = {20, 16, 30, 255};
    base_->alpha = 0.35;
    auto& rim = base_->add<Shape>("rim", ShapeType::Ring, Vec2{2 * kReach, 2 * kReach});
    rim.fill = theme::kGold;
    rim.alpha = 0.7;
    rim.thickness = 5;
    point_ = &add<Shape>("point", ShapeType::Circle, Vec2{44, 44});
    point_->fill = {255, 236, 180, 255};
    point_->alpha = 0.85;
    point_->softness = 0.25;
}

Vec2 Joystick::get_now_pos() const { return point_->position.normalized(); }

// The axes are judged separately: (0.96, 0.28) becomes (1, 0), while (0.8, 0.6) becomes the
// diagonal (1, 1), which is longer than a unit vector.
Vec2 Joystick::snap(Vec2 v) {
    auto axis = [](double a) { return a > kSnap ? 1.0 : (a < -kSnap ? -1.0 : 0.0); };
    return {axis(v.x), axis(v.y)};
}

Rect Joystick::globalRect() const {
    const Vec2 c = globalPosition();
    const double r = maxLen();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

void Joystick::follow(int index, Vec2 p) {
    const Vec2 local = p - globalPosition();
    if (local.length() > maxLen() && index != dragIndex_) return;
    dragIndex_ = index;
    Vec2 knob = local;
    // At the default scale of 0.6 the radius is 54, so an offset of (100, 0) is drawn back to (54,
    // 0).
    if (knob.length() > maxLen()) knob = knob.normalized() * maxLen();
    point_->position = knob;
}

void Joystick::touchDown(int index, Vec2 p) { follow(index, p); }

void Joystick::touchDrag(int index, Vec2 p) { follow(index, p); }

void Joystick::touchUp(int index) {
    if (index != dragIndex_) return;
    dragIndex_ = -1;
    point_->position = {0, 0};
}

}  // namespace xiyou
