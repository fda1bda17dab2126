// The idle stage panel of the idle map and what it offers: the stage-boss
// popup with its challenge and automatic re-challenge, the encounter toggle
// and the battle speed-up.
#include <fmt/format.h>

#include "city/GuanQiaShouLingPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "rules/Numbers.h"
#include "scene/FeaturePopup.h"
#include "scene/Theme.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kYuGuaiOn = "关闭遇怪";   // offered while encounters are on
constexpr const char* kYuGuaiOff = "开启遇怪";  // offered while they are off
}  // namespace

void MapZhuCheng::buildStagePanel() {
    // A strip on the right between the two battle lines, so that it stays up
    // during an idle battle without covering a fighter.
    // A strip on the right between the two battle lines, so that it stays up
    // during an idle battle without covering a fighter, his name or his bar.
    stagePanel_ = &ui::panel(*this, "GuanQiaPanel", {298, 242}, {58, 132}, PanelStyle::Dark);
    stagePanel_->zIndex = theme::kBandCity + 15;
    Node& p = *stagePanel_;
    auto& caption = ui::label(p, "lblGuanQiaCaption", "关卡", {0, 2}, {58, 13}, 10);
    caption.align = Align::Center;
    caption.color = theme::kHintOnDark;
    stageLabel_ = &ui::label(p, "lblGuanQia", "1-1", {0, 14}, {58, 20}, 16);
    stageLabel_->align = Align::Center;
    stageLabel_->color = theme::kGold;
    stageLabel_->bold = true;

    auto& boss =
        ui::button(p, "btnGuanQiaShouLing", "首领", {4, 36}, {50, 30}, ButtonStyle::Danger);
    boss.fontSize = 13;
    boss.signalPressed.connect(guard(), [this] { _on_btnGuanQiaShouLing_pressed(); });
    yuGuai_ =
        &ui::button(p, "btnGuanBiYuGuai", kYuGuaiOn, {4, 68}, {50, 30}, ButtonStyle::Secondary);
    yuGuai_->fontSize = 11;
    yuGuai_->signalPressed.connect(guard(), [this] { _on_btnGuanBiYuGuai_pressed(); });
    jiaSu_ = &ui::button(p, "btnJiaSu", "加速X2", {4, 100}, {50, 28}, ButtonStyle::Gold);
    jiaSu_->fontSize = 11;
    jiaSu_->signalPressed.connect(guard(), [this] { _on_btnJiaSu_pressed(); });
    jiaSu_->text = game_.gameGlobal.speedCaption();
    game_.gameGlobal.signalSpeedChanged.connect(
        guard(), [this] { jiaSu_->text = game_.gameGlobal.speedCaption(); });
}

void MapZhuCheng::refreshStageLabel() {
    stageLabel_->text = guanQiaText();
    // The boss popup left open by the auto-challenge chain follows the stage.
    if (shouLing_->isOpen()) refreshShouLingText();
}

bool MapZhuCheng::encountersOff() const { return yuGuai_->text == kYuGuaiOff; }

void MapZhuCheng::refreshShouLingText() {
    GgInfo& gg = game_.ggInfo;
    const double level = gg.stageNumber();
    const double jy = gg.GetShouLingJingYan();
    shouLing_->lblGQSLShuoMing().text =
        fmt::format("关卡：{}\r\n怪物等级：{}\r\n获得经验：{}\r\n离线经验：{}/分钟", guanQiaText(),
                    toInt64(level), toInt64(jy * 10), toInt64(jy * 6));
}

void MapZhuCheng::_on_btnGuanQiaShouLing_pressed() {
    stagePanel_->visible = true;
    refreshStageLabel();
    refreshShouLingText();
    shouLing_->open();
}

void MapZhuCheng::chainNextChallenge() {
    if (!chainPending_) return;
    if (!shouLing_->cbZiDongTiaoZhan().checked) {
        chainPending_ = false;
        return;
    }
    // The chain never takes the city away: while the player is in the city
    // view or reads another popup, the next fight waits for the idle map.
    if (!idleMapShown()) return;
    for (const FeaturePopup* p : game_.tree.openPopups()) {
        if (p != shouLing_) return;
    }
    chainPending_ = false;
    shouLing_->btnGQSLIn().press();
}

void MapZhuCheng::_on_btnGQSLIn_pressed() {
    startSpecialBattle(BattleMode::StageBoss);
    if (!shouLing_->cbZiDongTiaoZhan().checked) shouLing_->close();
}

void MapZhuCheng::_on_btnGQSLClose_pressed() { shouLing_->close(); }

void MapZhuCheng::_on_btnGuanBiYuGuai_pressed() {
    Button& b = *yuGuai_;
    b.text = b.text == kYuGuaiOff ? kYuGuaiOn : kYuGuaiOff;
}

void MapZhuCheng::_on_btnJiaSu_pressed() {
    const std::string tip = game_.gameGlobal.stepSpeed(jiaSu_->text);
    if (!tip.empty()) ShowTipMsg(tip);
}

}  // namespace xiyou
