// The offline reward granted when the main city is entered: experience,
// magic-treasure fragments and one equipment drop per minute away, settled at
// once for any length of time.
#include <fmt/format.h>

#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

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
            // Amounts beyond 2^53 saturate (a long time away at a high stage).
            lastSljy = saturated(gg.GetShouLingJingYan() * static_cast<double>(minutes) * 6);
            const double fragments = saturated(gg.GetNowFaBaoSuiPian(static_cast<double>(minutes)));
            if (gg.thisGetLogoutGift == 0) {
                gg.thisGetLogoutGift = 1;
                gg.PlayerSetJingYan(lastSljy);
                gg.SetFaBaoSuiPian(fragments);
                g.baocunshujv_info();
                std::string drops = gg.GetZBByMin(minutes);
                if (gg.thisGetLogoutZBSP > 0) {
                    drops += fmt::format("\r\n装备碎片{}", toInt64(gg.thisGetLogoutZBSP));
                }
                gg.thisGetLogoutZhuangBeiStr = drops;
            }
            liXian_->setText(fmt::format(
                "本次离线共计 {} 分钟\r\n获得奖励\r\n本次离线经验：{}\r\n法宝碎片：{}\r\n{}",
                minutes, toInt64(lastSljy), toInt64(fragments), gg.thisGetLogoutZhuangBeiStr));
            liXian_->open();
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

}  // namespace xiyou
