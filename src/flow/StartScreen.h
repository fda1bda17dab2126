#pragma once
// The start screen: the loading label's cycle, the two zone buttons (the pick
// fixes the zone's four save files, reads them and opens the main city) and
// the privacy-policy popup.
#include <string>

#include "scene/Button.h"
#include "scene/SceneTree.h"

namespace xiyou {

class Game;

class StartScreen : public Screen {
public:
    static constexpr double kLoadingTick = 0.3;

    explicit StartScreen(Game& game);

    // The loading label's next text: one step along the cycle, or the text
    // itself when it is not one of the cycle's.
    static std::string nextLoadingText(const std::string& text);

    void _on_btnQu1_pressed() { pickZone(""); }
    void _on_btnQu2_pressed() { pickZone("1"); }
    void _on_btnYSCL_pressed();
    void _on_btnYSCLClose_pressed();

private:
    void tickLoading();
    void pickZone(const std::string& suffix);

    Game& game_;
};

}  // namespace xiyou
