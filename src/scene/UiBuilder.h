#pragma once
// A small builder for screens: one call per control with its name, position,
// size and text, so a screen's constructor reads like its layout.
#include <string>

#include "scene/Button.h"
#include "scene/Sprite.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace xiyou::ui {

Label& label(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
             int fontSize = 16);
// A label in one of the theme's text styles.
Label& text(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
            const theme::TextStyle& style);
// A wrapped block of text on paper, top-aligned.
Label& paragraph(Node& parent, const std::string& name, const std::string& text, Vec2 pos,
                 Vec2 size, const theme::TextStyle& style = theme::kPaperBody);
void applyStyle(Label& label, const theme::TextStyle& style);
Button& button(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
               ButtonStyle style = ButtonStyle::Primary);
Panel& panel(Node& parent, const std::string& name, Vec2 pos, Vec2 size,
             PanelStyle style = PanelStyle::Frame);
Sprite& sprite(Node& parent, const std::string& name, const std::string& art, Vec2 center,
               Vec2 size);
// A full-frame background painted from the art table.
Sprite& backdrop(Node& parent, const std::string& art);
// A vertical scroll box holding one wrapped text; the content height follows
// the text's line count so long texts scroll instead of running out.
ScrollBox& scrollText(Node& parent, const std::string& name, const std::string& labelName,
                      const std::string& text, Vec2 pos, Vec2 size,
                      const theme::TextStyle& style = theme::kPaperBody);
// After the label of a scrollText changed its text: the content height
// follows, and the view goes back to the top.
void refitScrollText(ScrollBox& box, Label& label);
// The height a wrapped text needs in a box `width` wide (an estimate good for
// CJK text: every character one em, ASCII half an em).
double wrappedHeight(const std::string& text, double width, int fontSize);

}  // namespace xiyou::ui
