#pragma once
// The main-city overlay: one button (`TextureButton`) that opens the pause
// menu. While the menu is shown the whole game is paused. The Back key closes
// the top-most open popup; with none open it opens the pause menu.
// The menu also exports the zone's saves as one text (clipboard and a file in
// the data directory, or the page's download) and imports such a text (the
// clipboard's, a dropped file's, or what the page was given) after a
// confirmation. Resume, quit (offline time is worked out again on the next
// entry), the settings screen and the about popup.
#include "flow/GameGlobal.h"
#include "scene/Button.h"
#include "scene/FeaturePopup.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;
class SheZhiPopup;

class CityOverlay : public Node {
public:
    static constexpr double kShowTime = 0.18;

    explicit CityOverlay(Game& game);

    Popup& menu() { return *menu_; }
    bool menuShown() const { return menu_->visible; }

    void _on_TextureButton_pressed();
    void _on_btnResume_pressed() { hideMenu(); }
    void _on_btnQuit_pressed();
    void _on_btnAbout_pressed();
    void _on_btnSheZhi_pressed();  // the settings screen
    void _on_btnDaoChu_pressed();  // export
    void _on_btnDaoRu_pressed();   // import from the clipboard (the page: asks)
    // Checks a bundle (the clipboard's, or a file dropped on the window) and
    // asks for the confirmation; a bad one is refused with a message.
    void importText(const std::string& text);
    void _on_btnDaoRuOK_pressed();
    Label& lblPauseMsg() { return *msg_; }
    FeaturePopup& importConfirm() { return *confirm_; }
    SheZhiPopup& settings() { return *sheZhi_; }

    void showMenu();
    void hideMenu();

private:
    Game& game_;
    FeaturePopup* menu_;
    FeaturePopup* about_;
    SheZhiPopup* sheZhi_;
    FeaturePopup* confirm_;
    Label* msg_;
    Label* confirmText_;
    std::string pending_;  // the bundle waiting for its confirmation
};

}  // namespace xiyou
