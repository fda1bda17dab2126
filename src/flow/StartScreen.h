#pragma once
// The start screen: the loading label's cycle, the two zone buttons (the pick
// fixes the zone's four save files, reads them and opens the main city) and
// the privacy-policy popup. A save that could not be read whole is told in
// the save notice before the city opens. The loading dots run for two rounds while the
// screen settles, then the label says the game is ready and stays still; a
// zone pick ends them at once.
#include <string>

#include "scene/Button.h"
#include "scene/SceneTree.h"

namespace xiyou {

class Game;

class StartScreen : public Screen {
public:
    static constexpr double kLoadingTick = 0.3;
    static constexpr int kLoadingTicks = 6;  // two rounds of the dots
    static constexpr const char* kLoadedText = "初始化完成，请选择区服";

    explicit StartScreen(Game& game);

    // The loading label's next text: one step along the cycle, or the text
    // itself when it is not one of the cycle's.
    static std::string nextLoadingText(const std::string& text);

    void _on_btnQu1_pressed() { pickZone(""); }
    void _on_btnQu2_pressed() { pickZone("1"); }
    void _on_btnYSCL_pressed();
    void _on_btnYSCLClose_pressed();

    bool loadingFinished() const { return loaded_; }

private:
    void tickLoading();
    void finishLoading();
    void pickZone(const std::string& suffix);

    Game& game_;
    TaskId loadingTimer_ = 0;
    int loadingTicks_ = 0;
    bool loaded_ = false;
};

}  // namespace xiyou
