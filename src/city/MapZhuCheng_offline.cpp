// The offline reward: experience, magic-treasure fragments and one equipment
// drop per minute away, settled at once for any length of time. Granted when
// the main city is entered, and again each time the player comes back to a
// game left running in the background (a hidden page, an app sent away).
#include <fmt/format.h>

#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

namespace {

double offlineExperience(GgInfo& gg, std::int64_t minutes) {
    // Amounts beyond 2^53 saturate (a long time away at a high stage).
    return saturated(gg.GetShouLingJingYan() * static_cast<double>(minutes) * 6);
}

}  // namespace

void MapZhuCheng::grantOfflineMinutes(std::int64_t minutes, double zbspBefore) {
    GgInfo& gg = game_.ggInfo;
    gg.thisGetLogoutGift = 1;
    gg.PlayerSetJingYan(offlineExperience(gg, minutes));
    gg.SetFaBaoSuiPian(saturated(gg.GetNowFaBaoSuiPian(static_cast<double>(minutes))));
    game_.saves.baocunshujv_info();
    std::string drops = gg.GetZBByMin(minutes);
    const double fragments = gg.thisGetLogoutZBSP - zbspBefore;
    if (fragments > 0) drops += fmt::format("\r\n装备碎片{}", toInt64(fragments));
    gg.thisGetLogoutZhuangBeiStr = drops;
}

void MapZhuCheng::showOfflineReward(std::int64_t minutes) {
    GgInfo& gg = game_.ggInfo;
    const double fragments = saturated(gg.GetNowFaBaoSuiPian(static_cast<double>(minutes)));
    liXian_->setText(fmt::format(
        "本次离线共计 {} 分钟\r\n获得奖励\r\n本次离线经验：{}\r\n法宝碎片：{}\r\n{}", minutes,
        toInt64(offlineExperience(gg, minutes)), toInt64(fragments), gg.thisGetLogoutZhuangBeiStr));
    liXian_->open();
}

void MapZhuCheng::settleOfflineTime() {
    GgInfo& gg = game_.ggInfo;
    PlayerRecord& r = gg.playerData;
    GameSaves& g = game_.saves;
    const double now = static_cast<double>(game_.clock.unixSeconds());
    double lastSljy = 0;
    if (r.lastlogintime != 0 && !r.loginTimeMakesSense()) {
        // A stored time from before any save could have been written, or no
        // number at all: no time away can be counted from it. Nothing is
        // granted and the settlement starts again from now.
        gg.thisLogoutTime = 0;
        r.lastlogintime = now;
        g.baocunshujv_info();
    } else if (r.lastlogintime != 0) {
        if (gg.thisLogoutTime == 0) {
            const double away = now - r.lastlogintime;
            // A device clock set before the last settlement gives no time
            // away: nothing is granted and the stored time is kept, so that
            // setting the clock back and forth earns nothing either.
            if (away >= 0) {
                gg.thisLogoutTime = away;
                r.lastlogintime = now;
                g.baocunshujv_info();
            }
        }
        const std::int64_t minutes = toInt64(gg.thisLogoutTime / 60);
        if (minutes > 0) {
            if (gg.thisGetLogoutGift == 0) {
                // The equipment line counts every fragment of this run so far.
                grantOfflineMinutes(minutes, 0);
            }
            lastSljy = offlineExperience(gg, minutes);
            showOfflineReward(minutes);
        } else {
            openFeature("btnGongLue");  // the welcome panel
        }
    }
    gg.awaySettled = true;
    if (lastSljy > 0 || r.lastlogintime == 0) {
        r.lastlogintime = now;
        g.baocunshujv_info();
    }
}

void MapZhuCheng::settleReturn() {
    GgInfo& gg = game_.ggInfo;
    PlayerRecord& r = gg.playerData;
    // Before the city settled this run's time away there is nothing to add
    // to it: the entry counts the whole absence.
    if (!gg.awaySettled || freed() || game_.tree.currentScreen() != this) return;
    const double now = static_cast<double>(game_.clock.unixSeconds());
    if (!r.loginTimeMakesSense()) {
        r.lastlogintime = now;
        game_.saves.baocunshujv_info();
        return;
    }
    // The record was written when the player left. A clock set back meanwhile
    // pays nothing and keeps the stored time; less than a minute pays nothing.
    const double away = now - r.lastlogintime;
    const std::int64_t minutes = away > 0 ? toInt64(away / 60) : 0;
    if (minutes <= 0) return;
    gg.thisLogoutTime = away;
    grantOfflineMinutes(minutes, gg.thisGetLogoutZBSP);
    showOfflineReward(minutes);
    r.lastlogintime = now;
    game_.saves.baocunshujv_info();
}

}  // namespace xiyou
