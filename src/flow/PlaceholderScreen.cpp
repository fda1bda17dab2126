/*
 * Fills the whole screen with a backdrop and a small panel holding the given line of text, plus a
 * button to the main city when asked for.
 */
#include "flow/PlaceholderScreen.h"

#include "flow/Game.h"
#include "scene/UiBuilder.h"

namespace xiyou {

PlaceholderScreen::PlaceholderScreen(Game& game, const std::string& n, const std::string& what,
                                     bool backToCity)
    : Screen(n) {
    size = {SceneTree::kWidth, SceneTree::kHeight};
    ui::backdrop(*this, "bg-city");
    auto& panel = ui::panel(*this, "pnlSoon", {30, 250}, {300, 140});
    auto& l = ui::label(panel, "lblSoon", what, {10, 20}, {280, 60}, 18);
    l.align = Align::Center;
    l.wrap = true;
    if (backToCity) {
        auto& b = ui::button(panel, "btnBack", "返回主城", {90, 86}, {120, 40});
        // The handler keeps this pointer, so the Game must outlive the screen.
        Game* g = &game;
        b.signalPressed.connect(guard(), [g] { g->gameGlobal.MainGameScene(); });
    }
}

}  // namespace xiyou
