/*
 * Builds common widgets under a parent and sizes text for scrolling. The builders add a child, set
 * its place and look, and return a reference for further changes. The text ones stack: paragraph()
 * extends text(), which extends label(). scrollText() and refitScrollText() both rely on the
 * estimate of wrappedHeight() for how far a box can scroll.
 */
#include "scene/UiBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"
#include "scene/SceneTree.h"

namespace xiyou::ui {

Label& label(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
             int fontSize) {
    auto& l = parent.add<Label>(name, text, fontSize);
    l.position = pos;
    l.size = size;
    return l;
}

void applyStyle(Label& l, const theme::TextStyle& style) {
    l.fontSize = style.size;
    l.color = style.color;
    l.bold = style.bold;
    l.outline = style.outline;
}

Label& text(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
            const theme::TextStyle& style) {
    Label& l = label(parent, name, text, pos, size, style.size);
    applyStyle(l, style);
    return l;
}

Label& paragraph(Node& parent, const std::string& name, const std::string& text, Vec2 pos,
                 Vec2 size, const theme::TextStyle& style) {
    // Qualified because the parameter `text` hides the function of that name.
    Label& l = ui::text(parent, name, text, pos, size, style);
    l.wrap = true;
    l.vcenter = false;
    return l;
}

Button& button(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
               ButtonStyle style) {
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
    // A sprite is centred on its position, so half the scene size makes it cover the whole scene.
    s.position = {SceneTree::kWidth / 2, SceneTree::kHeight / 2};
    s.zIndex = theme::kBandBackdrop;
    return s;
}

// Estimates without font metrics: ASCII counts as 0.55 em, the rest as a full em, and a line may
// break between any two characters. At size 16 and width 160, 15 full-width characters take 2
// lines of 24, which gives 54.
double wrappedHeight(const std::string& text, double width, int fontSize) {
    const double em = fontSize;
    const double lineHeight = std::ceil(fontSize * 1.45);
    int lines = 0;
    double x = 0;
    bool lineOpen = false;
    for (char32_t cp : utf8::decode(text)) {
        if (cp == U'\n') {
            ++lines;
            x = 0;
            lineOpen = false;
            continue;
        }
        if (cp == U'\r') continue;
        const double w = cp < 0x80 ? em * 0.55 : em;
        // The x > 0 test lets a character wider than the box take a line of its own without an
        // empty one before it.
        if (x + w > width && x > 0) {
            ++lines;
            x = 0;
        }
        x += w;
        lineOpen = true;
    }
    // A final newline adds no extra line, and empty text still counts as one below.
    if (lineOpen) ++lines;
    return std::max(1, lines) * lineHeight + 6;
}

ScrollBox& scrollText(Node& parent, const std::string& name, const std::string& labelName,
                      const std::string& text, Vec2 pos, Vec2 size, const theme::TextStyle& style) {
    auto& box = parent.add<ScrollBox>(name, size);
    box.position = pos;
    const double w = size.x - 8;
    // Measured at the width the label gets, so estimate and wrapping agree; short text still fills
    // the box.
    const double h = std::max(size.y, wrappedHeight(text, w, style.size));
    paragraph(box.content(), labelName, text, {0, 0}, {w, h}, style);
    box.contentHeight = h;
    return box;
}

// Call it after the label's text or font size changes, with the label that sits in this box.
void refitScrollText(ScrollBox& box, Label& label) {
    const double h = std::max(box.size.y, wrappedHeight(label.text, label.size.x, label.fontSize));
    label.size.y = h;
    box.contentHeight = h;
    // The old scroll position could lie past the end of a shorter text.
    box.scrollTo(0);
}

}  // namespace xiyou::ui
