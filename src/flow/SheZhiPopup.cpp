/*
 * Lays out the settings rows and turns presses into changes of game_.settings. The setters write
 * one field and go on to changed(), which applies the settings, saves them and redraws the
 * controls. refresh() copies the values from the settings to the widgets, so what is shown follows
 * the settings rather than the press.
 */
#include "flow/SheZhiPopup.h"

#include <algorithm>
#include <string>

#include "flow/Game.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr double kLeft = 24;
constexpr double kRowHeight = 50;
constexpr double kFirstRow = 62;
constexpr Vec2 kStepSize{44, 38};
constexpr const char* kSaveFailed = "设置未能写入文件，本次游戏内仍然有效";
constexpr const char* kBatteryHint = "省电模式：始终以每秒30帧绘制，背景动画减半。";
}  // namespace

SheZhiPopup::SheZhiPopup(Game& game)
    : FeaturePopup(
          "SheZhiPopup", "设置", Vec2{300, 400},
          FeaturePopupOptions{.closeName = "btnSheZhiClose", .band = theme::kBandPauseChild}),
      game_(game) {
    // Builds one volume row and returns its value label, which the constructor keeps for
    // refresh(). Both handlers capture `music` by value, because they run long after this lambda
    // has returned.
    auto volumeRow = [this](double y, const char* caption, const char* minus, const char* plus,
                            const char* value, bool music) -> Label& {
        ui::text(*this, std::string(value) + "Name", caption, {kLeft, y + 8}, {96, 24},
                 theme::kPaperBody);
        auto& down = ui::button(*this, minus, "-", {132, y}, kStepSize, ButtonStyle::Secondary);
        down.signalPressed.connect(guard(), [this, music] { stepVolume(music, -kVolumeStep); });
        auto& shown = ui::text(*this, value, "", {178, y + 8}, {56, 24}, theme::kPaperBody);
        shown.align = Align::Center;
        auto& up = ui::button(*this, plus, "+", {236, y}, kStepSize, ButtonStyle::Secondary);
        up.signalPressed.connect(guard(), [this, music] { stepVolume(music, kVolumeStep); });
        return shown;
    };
    // y walks down the rows: 62 for music, 112 for effects, 162 for mute, 212 for the frame rate
    // and 262 for the battery mode.
    double y = kFirstRow;
    musicValue_ = &volumeRow(y, "音乐音量", "btnYinYueJian", "btnYinYueJia", "lblYinYue", true);
    y += kRowHeight;
    effectValue_ =
        &volumeRow(y, "音效音量", "btnYinXiaoJian", "btnYinXiaoJia", "lblYinXiao", false);
    y += kRowHeight;

    mute_ = &add<CheckBox>("cbJingYin", "全部静音");
    mute_->position = {kLeft, y + 5};
    mute_->size = {200, 28};
    mute_->signalToggled.connect(guard(), [this](bool on) { setMute(on); });
    y += kRowHeight;

    ui::text(*this, "lblZhenLvName", "帧率", {kLeft, y + 8}, {96, 24}, theme::kPaperBody);
    fps60_ = &ui::button(*this, "btnZhenLv60", "60帧", {132, y}, {70, 38});
    fps60_->signalPressed.connect(guard(), [this] { setFps(60); });
    fps30_ = &ui::button(*this, "btnZhenLv30", "30帧", {210, y}, {70, 38});
    fps30_->signalPressed.connect(guard(), [this] { setFps(30); });
    y += kRowHeight;

    battery_ = &add<CheckBox>("cbShengDian", "省电模式");
    battery_->position = {kLeft, y + 5};
    battery_->size = {200, 28};
    battery_->signalToggled.connect(guard(), [this](bool on) { setBattery(on); });
    // The hint follows 8 closer than a full row: 262 + 42 = 304, so it ends at 364 in a popup 400
    // high.
    y += kRowHeight - 8;

    note_ = &ui::paragraph(*this, "lblSheZhiMsg", kBatteryHint, {kLeft, y}, {252, 60},
                           theme::kPaperSmall);
    refresh();
}

void SheZhiPopup::opened() {
    // Replaces a save failure message that may remain from an earlier showing.
    note_->text = kBatteryHint;
    refresh();
}

void SheZhiPopup::stepVolume(bool music, int delta) {
    int& v = music ? game_.settings.musicVolume : game_.settings.effectVolume;
    // At 100 a step of +10 gives 100 again, and the early return then spares applying and writing
    // settings that did not change.
    const int next = std::clamp(v + delta, 0, 100);
    if (next == v) return;  // at the end of the scale
    v = next;
    changed();
}

void SheZhiPopup::setFps(int fps) {
    // A value other than 30 becomes 60, so a call with 45 stores 60 and one of the two buttons is
    // highlighted.
    game_.settings.fps = fps == 30 ? 30 : 60;
    changed();
}

void SheZhiPopup::setMute(bool mute) {
    game_.settings.mute = mute;
    changed();
}

void SheZhiPopup::setBattery(bool on) {
    game_.settings.battery = on;
    changed();
}

void SheZhiPopup::changed() {
    // Applied before the save and whatever its result, so a failed write alters the note and not
    // the setting in force.
    game_.applySettings();
    note_->text = game_.settings.save(game_.dataDir) ? kBatteryHint : kSaveFailed;
    refresh();
}

void SheZhiPopup::refresh() {
    const Settings& s = game_.settings;
    musicValue_->text = std::to_string(s.musicVolume);
    effectValue_->text = std::to_string(s.effectVolume);
    mute_->checked = s.mute;
    battery_->checked = s.battery;
    fps60_->style = s.fps == 60 ? ButtonStyle::Primary : ButtonStyle::Secondary;
    fps30_->style = s.fps == 30 ? ButtonStyle::Primary : ButtonStyle::Secondary;
}

}  // namespace xiyou
