/*
 * Holds the state changes and geometry behind the controls. Pointer handlers feed one changing
 * method per control, such as toggle, scrollTo or pick, which code can also call directly. Where a
 * signal announces a change, the field is written first, so a listener reads the new value. Grid
 * and ScrollBox measure only children that are visible and not freed. Positions are not kept up to
 * date by themselves: layout or scrollTo has to run again after the children change.
 */
#include "scene/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"
#include "scene/SceneTree.h"

namespace xiyou {

Label::Label(std::string n, std::string t, int fs)
    : Control(std::move(n)), text(std::move(t)), fontSize(fs) {}

// These values repeat the member initialisers in Widgets.h; a field added there needs a line here
// too, or a reused label keeps its last owner's value.
void Label::resetForReuse() {
    Control::resetForReuse();
    while (!children().empty()) removeChild(*children().back());
    text.clear();
    fontSize = 16;
    color = Color::white();
    align = Align::Left;
    vcenter = true;
    wrap = false;
    outline = true;
    outlineWidth = 0;
    outlineColor = Color{40, 22, 10, 230};
    bold = false;
}

Panel::Panel(std::string n, Vec2 s, PanelStyle st) : Control(std::move(n)), style(st) {
    size = s;
    // A panel without a frame lets presses through to what lies behind it.
    mouseFilterStop = st != PanelStyle::None;
}

Popup::Popup(std::string n, Vec2 s) : Panel(std::move(n), s, PanelStyle::Frame) { visible = false; }

void Popup::popupCentered() {
    const Vec2 s = globalScale();
    Vec2 parentPos = parent() ? parent()->globalPosition() : Vec2{};
    // The popup covers size times scale on the frame, so one 400 wide at scale 0.5 is centred as
    // 200 wide. The parent's global position comes off because position is relative to the parent.
    position = {(SceneTree::kWidth - size.x * s.x) / 2 - parentPos.x,
                (SceneTree::kHeight - size.y * s.y) / 2 - parentPos.y};
    visible = true;
}

void Popup::popup() { visible = true; }

void Popup::hidePopup() {
    // Hiding a hidden popup emits nothing, so listeners hear one signal per closing.
    if (!visible) return;
    visible = false;
    signalHidden.emit();
}

Rect Popup::globalRect() const {
    // A dimming popup covers the frame: presses outside it go nowhere.
    if (dim) return {0, 0, SceneTree::kWidth, SceneTree::kHeight};
    return Node::globalRect();
}

ProgressBar::ProgressBar(std::string n, Vec2 s) : Control(std::move(n)) { size = s; }

double ProgressBar::ratio() const {
    // An empty or reversed range reads as an empty bar and avoids a division by zero.
    if (maxValue <= minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0, 1.0);
}

CheckBox::CheckBox(std::string n, std::string t) : Control(std::move(n)), text(std::move(t)) {
    size = {120, 28};
}

void CheckBox::toggle() {
    if (disabled) return;
    checked = !checked;
    signalToggled.emit(checked);
}

void CheckBox::pointerUp(Vec2, bool inside) {
    if (inside) toggle();
}

TextField::TextField(std::string n, Vec2 s) : Control(std::move(n)) { size = s; }

void TextField::insertText(const std::string& utf8) {
    // Works on a copy so that a whole pasted string emits one change signal, and none if nothing
    // was accepted.
    std::string next = text;
    for (char32_t cp : utf8::decode(utf8)) {
        if (cp < 0x20 || cp == 0x7F) continue;  // no control characters
        // The limit counts characters, not bytes, and keeps what fits: with a limit of 5 and 3
        // present, inserting 4 adds the first 2.
        if (maxLength > 0 && utf8::length(next) >= maxLength) break;
        next += utf8::encode(cp);
    }
    if (next != text) setText(std::move(next));
}

void TextField::backspace() {
    if (!text.empty()) setText(utf8::dropLast(text));
}

void TextField::setText(std::string t) {
    text = std::move(t);
    signalTextChanged.emit(text);
}

void TextField::pointerUp(Vec2, bool inside) {
    if (inside && tree()) tree()->focus(this);
}

// At least one column, because layout and contentSize divide by it; code that sets columns later
// must keep it positive.
Grid::Grid(std::string n, int cols, Vec2 c, Vec2 sp)
    : Control(std::move(n)), columns(std::max(1, cols)), cell(c), spacing(sp) {}

void Grid::layout() {
    int i = 0;
    for (const auto& ch : children()) {
        // Skipped children use up no cell, so the rest close the gap.
        if (!ch->visible || ch->freed()) continue;
        const int col = i % columns;
        const int row = i / columns;
        ch->position = {col * (cell.x + spacing.x), row * (cell.y + spacing.y)};
        ++i;
    }
    size = contentSize();
}

Vec2 Grid::contentSize() const {
    int n = 0;
    for (const auto& ch : children()) n += (ch->visible && !ch->freed()) ? 1 : 0;
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (n + columns - 1) / columns;
    const int cols = std::min(n, columns);
    return {cols * cell.x + std::max(0, cols - 1) * spacing.x,
            rows * cell.y + std::max(0, rows - 1) * spacing.y};
}

ScrollBox::ScrollBox(std::string n, Vec2 s) : Control(std::move(n)) {
    size = s;
    content_ = &add<Node>("content");
}

double ScrollBox::maxScroll() const {
    // The set height is a minimum, not a cap: with contentHeight 300, a child ending at 420 and a
    // box 200 high, the limit is 220.
    double h = contentHeight > 0 ? contentHeight : content_->size.y;
    for (const auto& ch : content_->children()) {
        if (ch->visible && !ch->freed()) h = std::max(h, ch->position.y + ch->size.y);
    }
    return std::max(0.0, h - size.y);
}

void ScrollBox::scrollTo(double y) {
    scrollY = std::clamp(y, 0.0, maxScroll());
    content_->position.y = -scrollY;
}

bool ScrollBox::scrollBy(double dy) {
    const double before = scrollY;
    scrollTo(scrollY + dy);
    // Compared after clamping, so a push against either end reports false.
    return scrollY != before;
}

void ScrollBox::pointerDown(Vec2 p) {
    dragStartY_ = p.y;
    scrollStart_ = scrollY;
}

void ScrollBox::pointerDrag(Vec2 p) {
    const double s = globalScale().y;
    // Measured from the press point, not the last drag, so clamping at an end loses no travel.
    // Dividing by the scale keeps the content under the finger: 30 frame units at scale 0.5 scroll
    // by 60.
    scrollTo(scrollStart_ - (p.y - dragStartY_) / (s > 0 ? s : 1));
}

ColorPicker::ColorPicker(std::string n, Vec2 s) : Control(std::move(n)) { size = s; }

Color ColorPicker::swatch(int column, int row) {
    // Columns walk the hue circle; rows go from pale to deep. The last column is grey.
    if (column == kColumns - 1) {
        // The four rows give 255, 170, 85 and 0.
        const auto v = static_cast<std::uint8_t>(255 - row * 255 / (kRows - 1));
        return {v, v, v, 255};
    }
    // Eleven hue columns sit 360 / 11 degrees apart, so the last stops near 327 and does not
    // repeat the red of column 0.
    const double h = column * 360.0 / (kColumns - 1);
    const double s = 0.35 + 0.65 * row / (kRows - 1);
    const double v = 1.0 - 0.45 * row / (kRows - 1);
    // HSV to RGB: c is the strongest channel's lead over the weakest, x the middle channel's, and
    // m is added to all three. Column 0 gives 255,166,166 in row 0 and 140,0,0 in row 3.
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) {
        r = c;
        g = x;
    } else if (h < 120) {
        r = x;
        g = c;
    } else if (h < 180) {
        g = c;
        b = x;
    } else if (h < 240) {
        g = x;
        b = c;
    } else if (h < 300) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    auto u8 = [&](double k) { return static_cast<std::uint8_t>(std::lround((k + m) * 255)); };
    return {u8(r), u8(g), u8(b), 255};
}

void ColorPicker::pick(Color c) {
    color = c;
    signalColorChanged.emit(c);
}

void ColorPicker::pickAt(Vec2 p) {
    const Rect r = globalRect();
    if (r.w <= 0 || r.h <= 0) return;
    // A point on the right edge computes column 12 and is clamped to 11; a drag beyond the control
    // likewise picks the nearest edge swatch.
    const int col = std::clamp(static_cast<int>((p.x - r.x) / r.w * kColumns), 0, kColumns - 1);
    const int row = std::clamp(static_cast<int>((p.y - r.y) / r.h * kRows), 0, kRows - 1);
    pick(swatch(col, row));
}

void ColorPicker::pointerDown(Vec2 p) { pickAt(p); }
void ColorPicker::pointerDrag(Vec2 p) { pickAt(p); }

}  // namespace xiyou
