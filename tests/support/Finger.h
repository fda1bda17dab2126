#pragma once
// A finger on the screen, for the screen tests: it finds a control by name,
// presses and releases at the centre of its on-screen rectangle through the
// scene tree's input routing, and fails the test when something else would
// receive the press (a covering popup, a picture inside a button that takes
// the press, a control scrolled out of its list). Scrolling is a drag, a held
// button is a press that stays down while the loop runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scene/Button.h"
#include "scene/SceneTree.h"
#include "scene/Widgets.h"

namespace xiyou::testing {

class Finger {
public:
    explicit Finger(SceneTree& tree) : tree_(tree) {}

    // Where a tap on `c` lands: the centre of its rectangle.
    static Vec2 aim(const Control& c) { return c.Node::globalRect().center(); }

    // Whether a press at the control's centre reaches it, and if not, why.
    ::testing::AssertionResult reaches(Control& c) {
        if (!c.visibleInTree()) return ::testing::AssertionFailure() << c.name << " is not shown";
        const Vec2 at = aim(c);
        Control* got = tree_.hitTest(at);
        if (got == &c) return ::testing::AssertionSuccess();
        // A disabled control takes no press: the tap falls to what holds it.
        if (disabled(c) && got && isAncestor(*got, c)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "a tap at the centre of " << c.name << " (" << at.x << ", " << at.y
               << ") reaches "
               << (got ? (got->name.empty() ? "an unnamed control" : got->name)
                       : std::string("nothing"));
    }

    // Taps the named control of `in` (the first one of that name, depth first).
    ::testing::AssertionResult tap(Node& in, const std::string& name) {
        auto* c = dynamic_cast<Control*>(in.find(name));
        if (!c) return ::testing::AssertionFailure() << "no control named " << name;
        return tap(*c);
    }
    // A control in a scrolling list is dragged into view first, as a finger
    // scrolls to what it wants.
    ::testing::AssertionResult tap(Control& c) {
        bringIntoView(c);
        auto ok = reaches(c);
        if (!ok) return ok;
        const Vec2 at = aim(c);
        tree_.loop().handlerReturned();
        tree_.pointerDown(at);
        tree_.pointerUp(at);
        tree_.loop().handlerReturned();
        return ok;
    }

    // Presses the named control and keeps it down for `seconds` of loop time
    // (a hold-repeat button repeats meanwhile), then lets go.
    ::testing::AssertionResult hold(Node& in, const std::string& name, double seconds,
                                    double frame = 1.0 / 60) {
        auto* c = dynamic_cast<Control*>(in.find(name));
        if (!c) return ::testing::AssertionFailure() << "no control named " << name;
        auto ok = reaches(*c);
        if (!ok) return ok;
        const Vec2 at = aim(*c);
        tree_.pointerDown(at);
        for (double t = 0; t < seconds - 1e-9; t += frame) tree_.loop().advance(frame);
        tree_.pointerUp(at);
        tree_.loop().handlerReturned();
        return ok;
    }

    // Drags inside `box` by `dy` frame units (negative: the finger moves up,
    // the list moves on) in a few steps, as a finger scrolls a list.
    void drag(ScrollBox& box, double dy) {
        const Rect r = box.Node::globalRect();
        const Vec2 from{r.x + r.w / 2, dy < 0 ? r.y + r.h - 6 : r.y + 6};
        tree_.pointerDown(from);
        for (int i = 1; i <= 8; ++i) tree_.pointerDrag({from.x, from.y + dy * i / 8});
        tree_.pointerUp({from.x, from.y + dy});
        tree_.loop().handlerReturned();
    }
    // Drags the list that holds `c`, if any, until `c` is in its view.
    void bringIntoView(const Control& c) {
        for (Node* a = c.parent(); a; a = a->parent()) {
            if (auto* box = dynamic_cast<ScrollBox*>(a)) {
                scrollIntoView(*box, c);
                return;
            }
        }
    }
    // Drags the list until `c` lies whole inside its view (or the list ends).
    void scrollIntoView(ScrollBox& box, const Control& c) {
        for (int i = 0; i < 200; ++i) {
            const Rect view = box.Node::globalRect();
            const Rect r = c.Node::globalRect();
            if (r.y >= view.y && r.y + r.h <= view.y + view.h) return;
            const double before = box.scrollY;
            const double want = r.y < view.y ? view.y - r.y : (view.y + view.h) - (r.y + r.h);
            drag(box, std::clamp(want, -(view.h - 16), view.h - 16));
            if (box.scrollY == before) return;
        }
    }

private:
    static bool disabled(const Control& c) {
        if (const auto* b = dynamic_cast<const Button*>(&c)) return b->disabled;
        if (const auto* cb = dynamic_cast<const CheckBox*>(&c)) return cb->disabled;
        return false;
    }
    static bool isAncestor(const Node& a, const Node& n) {
        for (const Node* p = n.parent(); p; p = p->parent()) {
            if (p == &a) return true;
        }
        return false;
    }

    SceneTree& tree_;
};

}  // namespace xiyou::testing
