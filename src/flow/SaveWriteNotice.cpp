/*
 * Shows a banner while the save layer's writes fail, and holds the question put to the player
 * before quitting in that state. Both take their words from the same GameSaves through
 * noticeText(). The write-state signal drives refresh(), which fills or hides the banner and shuts
 * the question once writing works again. askQuit() opens the question; its confirm button emits
 * signalQuitConfirmed, and ending the game is left to the listener.
 */
#include "flow/SaveWriteNotice.h"

#include "save/GameSaves.h"
#include "scene/UiBuilder.h"

namespace xiyou {

SaveWriteNotice::SaveWriteNotice(GameSaves& saves) : Node("SaveWriteNotice"), saves_(saves) {
    pauseMode = PauseMode::Always;
    zIndex = 1;  // over the main city's overlay and its pause menu
    banner_ = &ui::panel(*this, "pnlSaveWriteFail", {8, 594}, {344, 38}, PanelStyle::Dark);
    banner_->mouseFilterStop = false;  // a finger goes through to what lies under it
    banner_->zIndex = theme::kBandTip;
    text_ = &ui::text(*banner_, "lblSaveWriteFail", "", {10, 4}, {324, 30}, theme::kBodyOnDark);
    text_->color = theme::kGold;
    text_->align = Align::Center;
    text_->mouseFilterStop = false;

    confirm_ = &add<FeaturePopup>(
        "popQuitConfirm", "存档写入失败", Vec2{300, 250},
        FeaturePopupOptions{.closeName = "btnQuitConfirmClose", .band = theme::kBandPauseChild});
    confirmText_ = &ui::paragraph(*confirm_, "lblQuitConfirm", "", {20, 58}, {260, 120});
    auto& quit = ui::button(*confirm_, "btnQuitAnyway", "仍然退出", {24, 194}, {120, 40},
                            ButtonStyle::Danger);
    auto& stay = ui::button(*confirm_, "btnQuitCancel", "取消", {156, 194}, {120, 40},
                            ButtonStyle::Secondary);
    // Closes before emitting, so the popup is already shut when the listeners run.
    quit.signalPressed.connect(guard(), [this] {
        confirm_->close();
        signalQuitConfirmed.emit();
    });
    stay.signalPressed.connect(guard(), [this] { confirm_->close(); });

    saves_.signalWriteStateChanged.connect(guard(), [this] { refresh(); });
    // The signal tells of changes, so a failure that began before this node existed is picked up
    // here.
    refresh();
}

std::string SaveWriteNotice::noticeText(const GameSaves& saves) {
    if (!saves.writeFailing()) return "";
    return "存档写入失败：" + GameSaves::describe(saves.writeProblem());
}

void SaveWriteNotice::refresh() {
    text_->text = noticeText(saves_);
    banner_->visible = !text_->text.empty();
    // The saves came through while the question was open: nothing to ask.
    if (!saves_.writeFailing()) confirm_->close();
}

void SaveWriteNotice::askQuit() {
    // The reason is fixed at the moment of asking; refresh() rewrites the banner's text alone.
    confirmText_->text = noticeText(saves_) +
                         "。\n现在退出，上次成功保存之后的进度会丢失。\n"
                         "取消则继续游戏，并不断重试保存。";
    confirm_->open();
}

}  // namespace xiyou
