#include "flow/CityOverlay.h"

#include "flow/Game.h"
#include "scene/FeaturePopup.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kAboutText =
    "西游挂机传 1.0.0\n\n"
    "取经路漫漫，挂机也修行。带上伙伴与宠物，一路打怪、闯塔、抓鬼、寻宝，"
    "离线时经验照样增长。\n\n"
    "本游戏所有进度保存在本机，可登录账号进行云存档。\n"
    "祝各位施主游戏愉快！";
}  // namespace

CityOverlay::CityOverlay(Game& game) : Node("CityOverlay"), game_(game) {
    pauseMode = PauseMode::Always;
    auto& btn = ui::button(*this, "TextureButton", "", {318, 8}, {36, 36}, ButtonStyle::Icon);
    btn.icon = "icon-pause";
    btn.signalPressed.connect(guard(), [this] { _on_TextureButton_pressed(); });

    menu_ = &add<FeaturePopup>("PauseMenu", "游戏暂停", Vec2{260, 300},
                               FeaturePopupOptions{.cornerClose = false, .band = theme::kBandPause});
    auto& resume = ui::button(*menu_, "btnResume", "继续游戏", {40, 72}, {180, 46});
    resume.signalPressed.connect(guard(), [this] { _on_btnResume_pressed(); });
    auto& about = ui::button(*menu_, "btnAbout", "关于游戏", {40, 132}, {180, 46},
                             ButtonStyle::Secondary);
    about.signalPressed.connect(guard(), [this] { _on_btnAbout_pressed(); });
    auto& quit = ui::button(*menu_, "btnQuit", "重新进入主城", {40, 192}, {180, 46},
                            ButtonStyle::Danger);
    quit.signalPressed.connect(guard(), [this] { _on_btnQuit_pressed(); });
    // However the menu goes (a button, the Back key), the game goes on.
    menu_->signalClosed.connect(guard(), [this] {
        about_->close();
        menu_->scale = {1, 1};
        game_.loop.setPaused(false);
    });

    about_ = &add<FeaturePopup>("popAbout", "关于游戏", Vec2{300, 320},
                                FeaturePopupOptions{.closeName = "btnAboutClose",
                                                    .band = theme::kBandPauseChild});
    ui::scrollText(*about_, "scrollAbout", "lblAboutText", kAboutText, {18, 58}, {264, 246});

    // Back with no popup open opens the pause menu (popups close first).
    game.tree.addCancelHandler(guard(), [this] {
        if (!visibleInTree() || menu_->visible) return false;
        showMenu();
        return true;
    });
}

void CityOverlay::_on_TextureButton_pressed() { showMenu(); }

void CityOverlay::showMenu() {
    menu_->open();
    game_.loop.setPaused(true);
    // The "show" transition runs on while the game is paused.
    const Vec2 at = menu_->position;
    menu_->scale = {0.85, 0.85};
    Popup* m = menu_;
    game_.loop.tween(
        kShowTime, m->guard(),
        [m, at](double t) {
            const double s = 0.85 + 0.15 * t;
            m->scale = {s, s};
            m->position = {at.x + m->size.x * (1 - s) / 2, at.y + m->size.y * (1 - s) / 2};
        },
        {}, Mode::Always);
}

void CityOverlay::hideMenu() {
    menu_->close();
    // Closed already: the game runs whatever the menu's state was.
    game_.loop.setPaused(false);
}

void CityOverlay::_on_btnQuit_pressed() {
    hideMenu();
    game_.ggInfo.thisLogoutTime = 0;
    game_.gameGlobal.MainGameScene();
}

void CityOverlay::_on_btnAbout_pressed() { about_->open(); }

}  // namespace xiyou
