#pragma once
// Joystick: the virtual stick of the touch screen. A base with a movable knob
// `point`; a touch that goes down within `maxLen` of the base's centre (or the
// touch already dragging) takes the knob, which follows it but never leaves
// the radius; lifting that touch recentres the knob. The node's position is
// the base's centre.
//
// Touches carry an index so that a second finger elsewhere on the screen
// cannot take over a drag in progress; the scene tree's single pointer is
// touch 0.
#include "scene/Shapes.h"
#include "scene/Widgets.h"

namespace xiyou {

class Joystick : public Control {
public:
    // The knob's reach at base scale 1.
    static constexpr double kReach = 90;
    // Each snapped axis: above this gives 1, below its negative -1.
    static constexpr double kSnap = 0.3;

    explicit Joystick(std::string name = "Joystick", double baseScale = 0.6);

    Shape& base() { return *base_; }
    Shape& point() { return *point_; }
    double maxLen() const { return kReach * base_->scale.x; }
    int dragIndex() const { return dragIndex_; }

    // The knob's direction as a unit vector; (0, 0) when centred.
    Vec2 get_now_pos() const;
    // A direction snapped per axis to -1, 0 or 1 (for a host driving a walker).
    static Vec2 snap(Vec2 v);

    // Touch input in frame coordinates.
    void touchDown(int index, Vec2 p);
    void touchDrag(int index, Vec2 p);
    void touchUp(int index);

    // The scene tree's pointer (touch 0).
    bool wantsPointer() const override { return visible; }
    bool handlesPress() const override { return true; }
    Rect globalRect() const override;
    void pointerDown(Vec2 p) override { touchDown(0, p); }
    void pointerDrag(Vec2 p) override { touchDrag(0, p); }
    void pointerUp(Vec2, bool) override { touchUp(0); }
    void pointerCancel() override { touchUp(0); }

private:
    void follow(int index, Vec2 p);

    Shape* base_;
    Shape* point_;
    int dragIndex_ = -1;
};

}  // namespace xiyou
