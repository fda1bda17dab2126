// The offline reward as the city shows it: the rule (GgInfo's time away)
// settles and pays the time, the city says what it paid. Settled when the
// main city is entered, and again each time the player comes back to a game
// left running in the background (a hidden page, an app sent away).
#include <fmt/format.h>

#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

void MapZhuCheng::showOfflineReward(std::int64_t minutes) {
    GgInfo& gg = game_.ggInfo;
    const double fragments = saturated(gg.GetNowFaBaoSuiPian(static_cast<double>(minutes)));
    liXian_->setText(fmt::format(
        "本次离线共计 {} 分钟\r\n获得奖励\r\n本次离线经验：{}\r\n法宝碎片：{}\r\n{}", minutes,
        toInt64(gg.offlineExperience(minutes)), toInt64(fragments), gg.thisGetLogoutZhuangBeiStr));
    liXian_->open();
}

void MapZhuCheng::settleOfflineTime() {
    const GgInfo::AwayAtEntry away =
        game_.ggInfo.settleAwayAtEntry(static_cast<double>(game_.clock.unixSeconds()));
    switch (away.show) {
        case GgInfo::AwayAtEntry::Show::Reward:
            showOfflineReward(away.minutes);
            break;
        case GgInfo::AwayAtEntry::Show::Welcome:
            openFeature("btnGongLue");  // the welcome panel
            break;
        case GgInfo::AwayAtEntry::Show::Nothing:
            break;
    }
}

void MapZhuCheng::settleReturn() {
    // Before the city settled this run's time away there is nothing to add
    // to it: the entry counts the whole absence.
    if (!game_.ggInfo.awaySettled || freed() || game_.tree.currentScreen() != this) return;
    const std::int64_t minutes =
        game_.ggInfo.settleReturnAway(static_cast<double>(game_.clock.unixSeconds()));
    if (minutes > 0) showOfflineReward(minutes);
}

}  // namespace xiyou
