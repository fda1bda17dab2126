#include "activities/ZiDongPopup.h"

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/HuoDong.h"
#include "rules/Numbers.h"
#include "scene/UiBuilder.h"

namespace xiyou {

ZiDongPopup::ZiDongPopup(FeatureContext& game, CityHost& host, Kind kind)
    : FeaturePopup(kind.name, kind.title, Vec2{300, 300}, {.closeName = kind.closeButton}),
      game_(game),
      host_(host),
      kind_(std::move(kind)) {
    ui::sprite(*this, "spr" + kind_.name, kind_.art, {60, 110}, {64, 64});
    auto& board =
        ui::panel(*this, "pnl" + kind_.name + "Info", {104, 56}, {180, 124}, PanelStyle::Paper);
    ui::paragraph(board, "lblShuoMing", kind_.blurb, {8, 6}, {164, 60}, theme::kPaperSmall);
    reward_ = &ui::text(board, "lblJL1", "", {8, 72}, {164, 20}, theme::kPaperBody);
    count_ = &ui::text(board, "lblTip2", "", {8, 96}, {164, 20}, theme::kPaperBody);
    auto& hint = ui::label(*this, "lblZiDongHint", "倒计时结束自动前往，关闭即停止", {20, 190},
                           {260, 20}, 12);
    hint.color = theme::kHint;
    go_ = &ui::button(*this, kind_.goButton, "前往", {70, 222}, {160, 44}, ButtonStyle::Danger);
    go_->signalPressed.connect(guard(), [this] { go(); });

    // Each fight of the chain, won or lost, asks for the next countdown.
    Signal<int>& next =
        kind_.mode == BattleMode::ZhuaGui ? host_.signalZiDongZhuaGui : host_.signalZiDongBaoTu;
    next.connect(guard(), [this](int s) { ziDong(s); });
}

ZiDongPopup::~ZiDongPopup() { stopTimer(); }

void ZiDongPopup::opened() {
    GgInfo& gg = game_.ggInfo;
    // What a won fight of this chain pays (the battle's own reward rule), so
    // the line never promises another sum than the win brings.
    const double factor = kind_.mode == BattleMode::ZhuaGui ? 10 : 5;
    reward_->text = "经验:" + std::to_string(toInt64(gg.GetShouLingJingYan() * factor));
    count_->text = HuoDongJinDu(gg, kind_.task);
}

void ZiDongPopup::ziDong(int seconds) {
    stopTimer();
    open();
    if (seconds <= 0) {
        go();
        return;
    }
    seconds_ = seconds;
    go_->text = "前往(" + std::to_string(seconds_) + ")";
    timer_ = game_.loop.every(1.0, guard(), [this] { tick(); });
}

void ZiDongPopup::tick() {
    if (!isOpen()) {
        stopTimer();
        go_->text = "前往";
        return;
    }
    if (seconds_ > 0) {
        --seconds_;
        go_->text = "前往(" + std::to_string(seconds_) + ")";
        return;
    }
    stopTimer();
    go();
}

void ZiDongPopup::go() {
    stopTimer();
    go_->text = "前往";
    const bool open = HuoDongKeTiaoZhan(game_.ggInfo, kind_.task);
    if (!open) {
        count_->text = HuoDongJinDu(game_.ggInfo, kind_.task);
        msg(std::string(kMaxTimesTip));
        return;
    }
    // The city view gives way to the idle map (which may close the popups
    // over it): the chain goes on all the same.
    goingToFight_ = true;
    host_.startSpecialBattle(kind_.mode, 1);
    close();
    goingToFight_ = false;
}

void ZiDongPopup::closed() {
    stopTimer();
    go_->text = "前往";
    // The player closed it: the chain ends here.
    if (!goingToFight_) host_.cancelSpecialBattle(kind_.mode);
}

void ZiDongPopup::stopTimer() {
    if (timer_ != 0) game_.loop.cancel(timer_);
    timer_ = 0;
}

ZhuaGuiPopup::ZhuaGuiPopup(FeatureContext& game, CityHost& host)
    : ZiDongPopup(game, host,
                  {"ZhuaGuiPopup", "抓鬼任务", "btnZGQW", "btnZGClose", "icon-ghost",
                   "钟馗有令：阴间小鬼逃入人间，速去捉拿归案！每日可捉三十只。", kZhuaGuiTask,
                   BattleMode::ZhuaGui}) {}

BaoTuPopup::BaoTuPopup(FeatureContext& game, CityHost& host)
    : ZiDongPopup(game, host,
                  {"BaoTuPopup", "宝图任务", "btnBTQW", "btnBTClose", "dj-bt",
                   "依宝图线索寻访宝藏，守宝妖怪已在等候。每日可寻三十次。", kBaoTuTask,
                   BattleMode::BaoTu}) {}

}  // namespace xiyou
