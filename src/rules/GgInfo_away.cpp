// GgInfo: the time away. Experience, magic-treasure fragments and one
// equipment drop per minute away, settled at once for any length of time:
// when the main city is entered, and again each time the player comes back
// to a game left running in the background (a hidden page, an app sent away).
#include <fmt/format.h>

#include "rules/GgInfo.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"

namespace xiyou {

double GgInfo::offlineExperience(std::int64_t minutes) {
    // Amounts beyond 2^53 saturate (a long time away at a high stage).
    return saturated(GetShouLingJingYan() * static_cast<double>(minutes) * 6);
}

void GgInfo::grantOfflineMinutes(std::int64_t minutes, double zbspBefore) {
    thisGetLogoutGift = 1;
    PlayerSetJingYan(offlineExperience(minutes));
    SetFaBaoSuiPian(saturated(GetNowFaBaoSuiPian(static_cast<double>(minutes))));
    changes_.baocunshujv_info();
    std::string drops = GetZBByMin(minutes);
    const double fragments = thisGetLogoutZBSP - zbspBefore;
    if (fragments > 0) drops += fmt::format("\r\n装备碎片{}", toInt64(fragments));
    thisGetLogoutZhuangBeiStr = drops;
}

GgInfo::AwayAtEntry GgInfo::settleAwayAtEntry(double now) {
    PlayerRecord& r = playerData;
    AwayAtEntry out;
    double paid = 0;
    if (r.lastlogintime != 0 && !r.loginTimeMakesSense()) {
        // A stored time from before any save could have been written, or no
        // number at all: no time away can be counted from it. Nothing is
        // granted and the settlement starts again from now.
        thisLogoutTime = 0;
        r.lastlogintime = now;
        changes_.baocunshujv_info();
    } else if (r.lastlogintime != 0) {
        if (thisLogoutTime == 0) {
            const double away = now - r.lastlogintime;
            // A device clock set before the last settlement gives no time
            // away: nothing is granted and the stored time is kept, so that
            // setting the clock back and forth earns nothing either.
            if (away >= 0) {
                thisLogoutTime = away;
                r.lastlogintime = now;
                changes_.baocunshujv_info();
            }
        }
        const std::int64_t minutes = toInt64(thisLogoutTime / 60);
        if (minutes > 0) {
            // The equipment line counts every fragment of this run so far.
            if (thisGetLogoutGift == 0) grantOfflineMinutes(minutes, 0);
            paid = offlineExperience(minutes);
            out = {AwayAtEntry::Show::Reward, minutes};
        } else {
            out.show = AwayAtEntry::Show::Welcome;
        }
    }
    awaySettled = true;
    if (paid > 0 || r.lastlogintime == 0) {
        r.lastlogintime = now;
        changes_.baocunshujv_info();
    }
    return out;
}

std::int64_t GgInfo::settleReturnAway(double now) {
    PlayerRecord& r = playerData;
    if (!r.loginTimeMakesSense()) {
        r.lastlogintime = now;
        changes_.baocunshujv_info();
        return 0;
    }
    // The record was written when the player left. A clock set back meanwhile
    // pays nothing and keeps the stored time; less than a minute pays nothing.
    const double away = now - r.lastlogintime;
    const std::int64_t minutes = away > 0 ? toInt64(away / 60) : 0;
    if (minutes <= 0) return 0;
    thisLogoutTime = away;
    grantOfflineMinutes(minutes, thisGetLogoutZBSP);
    r.lastlogintime = now;
    changes_.baocunshujv_info();
    return minutes;
}

}  // namespace xiyou
