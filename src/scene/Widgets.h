#pragma once
// The widgets of the scene tree. Each is a Node whose rectangle is
// (position, size); the renderer draws them, the tree routes input to them.
#include <functional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "scene/Node.h"

namespace xiyou {

enum class Align { Left, Center, Right };

// A node that takes pointer input. The tree calls these with frame coordinates.
//
// Two kinds take the pointer: controls that handle a press (buttons, boxes,
// fields, scroll boxes, pickers: `handlesPress`), and the rest, which only stop
// a press from reaching what lies behind them (a panel's frame, a label that
// asked for it). A press lands on the deepest control that handles presses:
// the art and frames inside a button never take its press.
class Control : public Node {
public:
    using Node::Node;
    virtual bool wantsPointer() const { return mouseFilterStop; }
    virtual bool handlesPress() const { return false; }
    virtual void pointerDown(Vec2 /*p*/) {}
    virtual void pointerDrag(Vec2 /*p*/) {}
    // `inside`: released over the control.
    virtual void pointerUp(Vec2 /*p*/, bool /*inside*/) {}
    // The press went to a scroll container instead.
    virtual void pointerCancel() {}
    // The secondary press (the desktop's right button); true when taken.
    virtual bool contextPress(Vec2 /*p*/) { return false; }
};

class Label : public Control {
public:
    Label(std::string name = {}, std::string text = {}, int fontSize = 16);
    NodeKind kind() const override { return NodeKind::Label; }
    // A label of no text in the default look, with no children.
    void resetForReuse() override;

    std::string text;
    int fontSize = 16;
    Color color = Color::white();
    Align align = Align::Left;
    bool vcenter = true;  // centred vertically in its size
    bool wrap = false;    // wrap at size.x
    bool outline = true;  // a dark outline keeps text legible on any art
    // The outline's width in frame units (0: a width that suits the font
    // size) and colour; texts over busy art (the battle's floating numbers)
    // ask for a wider, darker one.
    double outlineWidth = 0;
    Color outlineColor{40, 22, 10, 230};
    bool bold = false;
};

// Panels: rounded frames. The style picks the look.
enum class PanelStyle { Frame, Dark, Paper, Flat, None };

class Panel : public Control {
public:
    Panel(std::string name = {}, Vec2 size = {}, PanelStyle style = PanelStyle::Frame);
    NodeKind kind() const override { return NodeKind::Panel; }
    PanelStyle style = PanelStyle::Frame;
    Color fill{0, 0, 0, 0};  // alpha 0: the style's own fill
    double radius = 10;
};

// A panel shown over the screen. Centred popups dim what is behind them and
// take every press while shown.
class Popup : public Panel {
public:
    Popup(std::string name = {}, Vec2 size = {});
    NodeKind kind() const override { return NodeKind::Popup; }

    void popupCentered();
    void popup();  // shown where it stands
    bool dim = true;
    bool wantsPointer() const override { return true; }
    Rect globalRect() const override;

    Signal<> signalHidden;
    void hidePopup();
};

class ProgressBar : public Control {
public:
    ProgressBar(std::string name = {}, Vec2 size = {});
    NodeKind kind() const override { return NodeKind::ProgressBar; }
    double minValue = 0;
    double maxValue = 100;
    double value = 0;
    Color fillColor{90, 200, 90, 255};
    bool showText = false;  // "value/max" over the bar
    double ratio() const;
};

class CheckBox : public Control {
public:
    CheckBox(std::string name = {}, std::string text = {});
    NodeKind kind() const override { return NodeKind::CheckBox; }
    std::string text;
    bool checked = false;
    bool disabled = false;
    Signal<bool> signalToggled;
    void toggle();  // as a tap does

    bool wantsPointer() const override { return !disabled; }
    bool handlesPress() const override { return true; }
    void pointerUp(Vec2 p, bool inside) override;
};

class TextField : public Control {
public:
    TextField(std::string name = {}, Vec2 size = {});
    NodeKind kind() const override { return NodeKind::TextField; }
    std::string text;
    std::string placeholder;
    std::size_t maxLength = 0;  // characters; 0: no limit
    bool secret = false;        // shown as dots
    bool focused = false;
    // The word the keyboard is still composing (pinyin, or a candidate not yet
    // chosen): drawn after the text and underlined, not part of `text` until
    // the keyboard commits it; emptied by the commit and when the focus leaves.
    std::string composing;
    Signal<const std::string&> signalTextChanged;
    Signal<const std::string&> signalSubmitted;

    void insertText(const std::string& utf8);
    void backspace();
    void setText(std::string t);

    bool wantsPointer() const override { return true; }
    bool handlesPress() const override { return true; }
    void pointerUp(Vec2 p, bool inside) override;
};

// Lays out its visible children in rows of `columns` cells.
class Grid : public Control {
public:
    Grid(std::string name = {}, int columns = 1, Vec2 cell = {}, Vec2 spacing = {});
    NodeKind kind() const override { return NodeKind::Grid; }
    int columns = 1;
    Vec2 cell;
    Vec2 spacing;
    void layout();
    Vec2 contentSize() const;
};

// A clipped view of one content node, scrolled by dragging (vertical).
class ScrollBox : public Control {
public:
    ScrollBox(std::string name = {}, Vec2 size = {});
    NodeKind kind() const override { return NodeKind::ScrollBox; }
    Node& content() { return *content_; }
    double scrollY = 0;
    double contentHeight = 0;  // 0: taken from the content's size
    void scrollTo(double y);
    // Scrolls by `dy` (positive: further down the content), within the
    // limits; false when it could not move that way.
    bool scrollBy(double dy);
    double maxScroll() const;

    bool wantsPointer() const override { return true; }
    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;

private:
    Node* content_;
    double dragStartY_ = 0;
    double scrollStart_ = 0;
};

// A palette of swatches plus a brightness row; picks one colour.
class ColorPicker : public Control {
public:
    ColorPicker(std::string name = {}, Vec2 size = {300, 120});
    NodeKind kind() const override { return NodeKind::ColorPicker; }
    Color color = Color::white();
    Signal<Color> signalColorChanged;
    static constexpr int kColumns = 12;
    static constexpr int kRows = 4;
    // The swatch colour at column, row.
    static Color swatch(int column, int row);
    void pick(Color c);

    bool wantsPointer() const override { return true; }
    bool handlesPress() const override { return true; }
    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;

private:
    void pickAt(Vec2 p);
};

}  // namespace xiyou
