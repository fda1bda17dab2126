#pragma once
// A small builder for screens: one call per control with its name, position,
// size and text, so a screen's constructor reads like its layout.
#include <string>

#include "scene/Button.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou::ui {

Label& label(Node& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
             int fontSize = 16);
Button& button(Node& parent, const std::string& name, const std::string& text, Vec2 pos,
               Vec2 size, ButtonStyle style = ButtonStyle::Primary);
Panel& panel(Node& parent, const std::string& name, Vec2 pos, Vec2 size,
             PanelStyle style = PanelStyle::Frame);
Sprite& sprite(Node& parent, const std::string& name, const std::string& art, Vec2 center,
               Vec2 size);
// A full-frame background painted from the art table.
Sprite& backdrop(Node& parent, const std::string& art);
// A popup with a title and a close button named `closeName` that hides it.
Popup& popup(Node& parent, const std::string& name, const std::string& title, Vec2 size,
             const std::string& closeName);

}  // namespace xiyou::ui
