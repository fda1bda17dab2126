// GgInfo: levels and experience.
#include <cmath>
#include <span>

#include "engine/Clock.h"
#include "engine/Rng.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"
#include "rules/tables/Experience.h"

namespace xiyou {

namespace {

// The value at the first threshold >= level, or the beyond-the-table answer.
double atFirstThresholdFrom(std::span<const ExperienceRow> table, double level) {
    for (const ExperienceRow& row : table)
        if (row.threshold >= level) return row.value;
    return kBeyondLastThreshold;
}

}  // namespace

double GgInfo::GetJingYanByDengJi(double level) const {
    return atFirstThresholdFrom(JingYanArr[0], level);
}

double GgInfo::GetJiNengJingYanByDengJi(double level) const {
    return atFirstThresholdFrom(JingYanArr[1], level);
}

double GgInfo::GetFaBaoJingYanByDengJi(double level) const {
    return atFirstThresholdFrom(JingYanArr[2], level);
}

double GgInfo::GetYeGuaiJingYan() const {
    const double dj = playerData.dj;
    for (const ExperienceRow& row : JingYanData)
        if (row.threshold > dj) return row.value;
    // A hero level past the whole table still earns the table's top reward.
    return JingYanData.back().value;
}

double GgInfo::GetShouLingJingYan() const {
    // Between the first threshold above the stage and the one after it, the
    // reward runs along that stretch backwards from the upper threshold's value.
    const double s = stageNumber();
    const std::span<const ExperienceRow> t = JingYanData;
    std::size_t i = 0;
    while (i < t.size() && t[i].threshold <= s) ++i;
    double k, v, dk, dv;
    if (i + 1 < t.size()) {
        k = t[i].threshold;
        v = t[i].value;
        dk = t[i + 1].threshold - k;
        dv = t[i + 1].value - v;
    } else {
        // Past the second-to-last threshold: carry on along the table's last
        // stretch, so the reward keeps growing with the stage.
        const ExperienceRow& a = t[t.size() - 2];
        const ExperienceRow& b = t[t.size() - 1];
        k = b.threshold;
        v = b.value;
        dk = b.threshold - a.threshold;
        dv = b.value - a.value;
    }
    return wholePart(v + s + ((s - k) / dk) * dv);
}

void GgInfo::PlayerSetJingYan(double amount) {
    if (std::isnan(amount)) return;
    playerData.jy = saturated(playerData.jy + amount);  // never beyond 2^53
    changes_.baocunshujv_info();
}

bool GgInfo::levelStep() {
    PlayerRecord& p = playerData;
    const double need = wholePart(ggjy_.GetPlayerJingYan(p.dj));
    if (!(p.jy > need)) return false;
    p.jy -= need;
    p.dj += 1;
    p.sysxd += 5;
    p.tz += 1;
    p.ll += 1;
    p.nl += 1;
    changes_.baocunshujv_info();
    return true;
}

int GgInfo::ascensionLevel() const {
    const double fs = wholePart(playerData.fs);
    const double extra = fs > 50 ? std::floor(fs / 50) * 10 : 0;
    return toInt(100 + extra);
}

bool GgInfo::PlayerFeiSheng() {
    if (!(playerData.dj >= ascensionLevel())) return false;
    ascend();
    return true;
}

void GgInfo::ascend() {
    PlayerRecord& p = playerData;
    p.dj = 0;
    p.fs += 1;
    p.tz = p.ll = p.nl = 10 + 200 * p.fs;
    p.cssmz = 150;
    p.csshz = 41;
    p.csfyz = 15;
    p.sysxd = 5;
    changes_.baocunshujv_info();
}

}  // namespace xiyou
