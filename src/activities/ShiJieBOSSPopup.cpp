#include "activities/ShiJieBOSSPopup.h"

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

constexpr const char* kTask = "世界BOSS战斗数";
constexpr int kColumns = 3;
constexpr double kButtonW = 96;
constexpr double kButtonH = 36;
constexpr double kGap = 6;

// The boss's level at a difficulty value, as the battle builds it.
int bossLevel(int value) { return value == 101 ? 500 : value * 1000; }

}  // namespace

ShiJieBOSSPopup::ShiJieBOSSPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("ShiJieBOSSPopup", "世界BOSS",
                   Vec2{kColumns * kButtonW + (kColumns + 1) * kGap + 16,
                        theme::kBodyTop + 72 + 7 * (kButtonH + kGap) + 12}),
      game_(game),
      host_(host) {
    const double width = size.x;
    ui::sprite(*this, "sprSJBOSS", "icon-boss", {40, theme::kBodyTop + 28}, {48, 48});
    ui::paragraph(*this, "lblSJBOSSShuoMing", "妖王现世，各路英雄合力讨伐！选择难度发起挑战。",
                  {72, theme::kBodyTop - 2}, {width - 84, 40}, theme::kPaperSmall);
    count_ = &ui::text(*this, "lblSJBOSSCiShu", "", {72, theme::kBodyTop + 42}, {width - 164, 20},
                       theme::kGoldNumber);
    auto& replays = ui::button(*this, "btnHuiFang", "回放", {width - 86, theme::kBodyTop + 38},
                               {72, 28}, ButtonStyle::Secondary);
    replays.signalPressed.connect(guard(),
                                  [this] { host_.openFeature(FeatureId::HuiFangShiJieBOSS); });
    const double top = theme::kBodyTop + 72;
    for (int n = 0; n < kShiJieBOSSButtons; ++n) {
        const int value = ShiJieBOSSValue(n);
        const double x = 8 + kGap + (n % kColumns) * (kButtonW + kGap);
        const double y = top + (n / kColumns) * (kButtonH + kGap);
        const std::string caption =
            n == 0 ? "试炼 Lv" + std::to_string(bossLevel(value)) : "难度" + std::to_string(value);
        Button& b =
            ui::button(*this, "ButtonSJBOSS" + std::to_string(n), caption, {x, y},
                       {kButtonW, kButtonH}, n == 0 ? ButtonStyle::Gold : ButtonStyle::Danger);
        b.signalPressed.connect(guard(), [this, value] { ShiJieBOSSTiaoZhan(value); });
        buttons_[static_cast<std::size_t>(n)] = &b;
    }
}

void ShiJieBOSSPopup::opened() { count_->text = "今日挑战：" + HuoDongJinDu(game_.ggInfo, kTask); }

void ShiJieBOSSPopup::ShiJieBOSSTiaoZhan(int value) {
    const HuoDongCharge c = ShiJieBOSSKouCi(game_.ggInfo);
    msg(c.tip);
    count_->text = "今日挑战：" + HuoDongJinDu(game_.ggInfo, kTask);
    if (!c.ok) return;
    // Whatever battle runs ends here, and the mode it was fought in goes with
    // it (the host clears every other flag): the fight that starts is the
    // world boss alone, with its own team and reward.
    host_.startSpecialBattle(BattleMode::WorldBoss, value);
    close();
}

}  // namespace xiyou
