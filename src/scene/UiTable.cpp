/*
 * Turns a table of rows into live controls in one pass. For each row build finds the parent, lets
 * buildRow create and adjust the control, then records the node by name so that later rows can
 * stand in it. Order therefore matters: a row can only name a parent that an earlier row built or
 * that already exists under the root.
 */
#include "scene/UiTable.h"

#include <stdexcept>
#include <unordered_map>

#include "scene/Sprite.h"
#include "scene/UiBuilder.h"

namespace xiyou::ui {

namespace {

// A look holding some other alternative yields the fallback instead of throwing: a Text row given
// a ButtonStyle is drawn in paper body text.
template <class T>
T lookOr(const Look& look, T fallback) {
    if (const T* own = std::get_if<T>(&look)) return *own;
    return fallback;
}

Node& buildRow(Node& parent, const Row& row, const Guard& guard) {
    const Vec2 pos{row.rect.x, row.rect.y};
    const Vec2 size{row.rect.w, row.rect.h};
    switch (row.kind) {
        case Kind::Text:
        case Kind::Paragraph: {
            const theme::TextStyle style = lookOr(row.look, theme::kPaperBody);
            Label& l = row.kind == Kind::Text
                           ? ui::text(parent, row.name, row.text, pos, size, style)
                           : ui::paragraph(parent, row.name, row.text, pos, size, style);
            // Flags are applied after the style so that they override it. With both alignment
            // flags set, kRight wins because it is tested last.
            if (row.flags & kCentered) l.align = Align::Center;
            if (row.flags & kRight) l.align = Align::Right;
            if (row.flags & kBold) l.bold = true;
            return l;
        }
        case Kind::Button: {
            Button& b = ui::button(parent, row.name, row.text, pos, size,
                                   lookOr(row.look, ButtonStyle::Primary));
            if (row.fontSize > 0) b.fontSize = row.fontSize;
            if (row.flags & kHold) b.holdRepeat = true;
            // Rows without a handler stay unconnected, so a press never calls an empty
            // std::function.
            if (row.pressed) b.signalPressed.connect(guard, row.pressed);
            return b;
        }
        case Kind::Panel:
            return ui::panel(parent, row.name, pos, size, lookOr(row.look, PanelStyle::Frame));
        case Kind::Sprite:
            // Sprites are placed by centre, rows by top-left corner: a rectangle at 10,20 of 100
            // by 40 gives the centre 60,40.
            return ui::sprite(parent, row.name, row.text, {pos.x + size.x / 2, pos.y + size.y / 2},
                              size);
        case Kind::Scroll: {
            auto& box = parent.add<ScrollBox>(row.name, size);
            box.position = pos;
            return box;
        }
        case Kind::Field: {
            auto& field = parent.add<TextField>(row.name, size);
            field.position = pos;
            field.placeholder = row.text;
            return field;
        }
        case Kind::CheckBox: {
            auto& box = parent.add<CheckBox>(row.name, row.text);
            box.position = pos;
            box.size = size;
            return box;
        }
    }
    // Each listed kind returns above, so this is reached only by a value outside them.
    throw std::logic_error("unknown kind of control " + row.name);
}

}  // namespace

void build(Node& root, std::span<const Row> rows, const Guard& guard) {
    std::unordered_map<std::string, Node*> built;
    for (const Row& row : rows) {
        Node* parent = &root;
        if (!row.in.empty()) {
            auto it = built.find(row.in);
            parent = it != built.end() ? it->second : root.find(row.in);
            if (!parent) throw std::logic_error("control " + row.name + " in " + row.in + ": none");
            // A scroll box holds its rows in its content.
            if (auto* box = dynamic_cast<ScrollBox*>(parent)) parent = &box->content();
        }
        Node& node = buildRow(*parent, row, guard);
        if (row.flags & kHidden) node.visible = false;
        // A repeated name overwrites the earlier entry, so later rows go into the newest control
        // of that name.
        built[row.name] = &node;
    }
}

}  // namespace xiyou::ui
