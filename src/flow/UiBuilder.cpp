/*
 * Creates widgets under a given parent, sets their place and look and returns a reference to the
 * node in the tree, so the caller can go on adjusting it. popup() is put together from label() and
 * button().
 */
#include "flow/UiBuilder.h"

#include "scene/SceneTree.h"

namespace xiyou::ui {

Label& label(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
             int fontSize) {
    auto& l = parent.add<Label>(name, text, fontSize);
    l.position = pos;
    l.size = size;
    return l;
}

Button& button(Node& parent, const std::string& name, const std::string& text, Vec2 pos,
               Vec2 size, ButtonStyle style) {
    auto& b = parent.add<Button>(name, text, size);
    b.position = pos;
    b.style = style;
    return b;
}

Panel& panel(Node& parent, const std::string& name, Vec2 pos, Vec2 size, PanelStyle style) {
    auto& p = parent.add<Panel>(name, size, style);
    p.position = pos;
    return p;
}

Sprite& sprite(Node& parent, const std::string& name, const std::string& art, Vec2 center,
               Vec2 size) {
    auto& s = parent.add<Sprite>(name, art, size);
    s.position = center;
    return s;
}

Sprite& backdrop(Node& parent, const std::string& art) {
    auto& s = parent.add<Sprite>("bg", art, Vec2{SceneTree::kWidth, SceneTree::kHeight});
    // A sprite is placed by its center, so half the frame's size makes the picture cover the
    // frame.
    s.position = {SceneTree::kWidth / 2, SceneTree::kHeight / 2};
    s.zIndex = -100;
    return s;
}

Popup& popup(Node& parent, const std::string& name, const std::string& title, Vec2 size,
             const std::string& closeName) {
    auto& p = parent.add<Popup>(name, size);
    p.zIndex = 50;
    auto& t = label(p, name + "Title", title, {0, 10}, {size.x, 30}, 20);
    t.align = Align::Center;
    t.color = {255, 214, 102, 255};
    // The button is 34 wide and starts 40 from the right edge, which leaves a margin of 6 there as
    // at the top.
    auto& close = button(p, closeName, "✖", {size.x - 40, 6}, {34, 34}, ButtonStyle::Icon);
    Popup* pp = &p;
    // Tied to the popup's own guard, so the raw pointer is not used once the popup is gone.
    close.signalPressed.connect(p.guard(), [pp] { pp->hidePopup(); });
    return p;
}

}  // namespace xiyou::ui
