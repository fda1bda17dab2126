#pragma once
// A screen's layout as a table of rows, read by one loop. Each row names its
// control, says what kind it is and in which control it stands (one of an
// earlier row, or one already under the root; none: the root), gives its rectangle in that parent,
// its text and its look, and for a button what a press does; a few flags and a button's text size
// cover what screens commonly change after the builder's call. Rows are built in order, so a later
// row draws over an earlier one. What a row cannot say (a scroll box, a grid of cells, a connection
// to a box's toggle) the screen adds around its table, finding the table's controls by name.
#include <functional>
#include <span>
#include <string>
#include <variant>

#include "engine/Lifetime.h"
#include "scene/Button.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace xiyou::ui {

enum class Kind {
    Text,       // a label in a text style (`ui::text`)
    Paragraph,  // a wrapped, top-aligned label (`ui::paragraph`)
    Button,     // a button in a button style; `pressed` on each press
    Panel,      // a frame in a panel style
    Sprite,     // art from the table; `text` is its key, the rectangle its box
    CheckBox,   // a box with `text` beside it
    Scroll,     // a vertical scroll box; rows in it go into its content
    Field,      // a text field; `text` is its placeholder
};

// A row's look: a text style for texts, a button or panel style for those;
// nothing for sprites and boxes (a text or button row without one takes the
// paper body text or the primary button).
using Look = std::variant<std::monostate, theme::TextStyle, ButtonStyle, PanelStyle>;

enum Flag : unsigned {
    kCentered = 1u << 0,  // a text centred in its box
    kRight = 1u << 1,     // a text against its box's right side
    kHidden = 1u << 2,    // built invisible; the screen shows it when due
    kBold = 1u << 3,      // a text in bold whatever its style
    kHold = 1u << 4,      // a button that repeats while held
};

struct Row {
    Kind kind = Kind::Text;
    std::string name;
    std::string in;  // the parent, by name; "" for the root
    Rect rect;       // in the parent
    std::string text;
    Look look;
    unsigned flags = 0;
    int fontSize = 0;  // a button's text size; 0 for its own
    std::function<void()> pressed;
};

// Builds `rows` in order under `root`. A button's press reaches its handler
// while `guard` lives. A row's `in` is looked up among the table's rows
// first, then under the root; naming nothing is a fault of the table and
// throws std::logic_error, as `Node::get` does.
void build(Node& root, std::span<const Row> rows, const Guard& guard);

}  // namespace xiyou::ui
