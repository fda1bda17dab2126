// GgInfo: stat formulas of the hero, the monsters and the magic treasures.
#include <cmath>
#include <initializer_list>

#include "engine/Clock.h"
#include "engine/Rng.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"
#include "rules/tables/Monsters.h"
#include "rules/tables/Rarity.h"
#include "rules/tables/Titles.h"

namespace xiyou {

namespace {

// Health, damage and defence per attribute point.
constexpr double kHealthPerPoint = 5;
constexpr double kDamagePerPoint = 0.7;
constexpr double kDefencePerPoint = 1.5;

// The monster row of a level: row level / 10, the last row beyond the table.
const YeGuaiRow& yeGuaiRow(double level) {
    const double l = wholePart(level);
    const double index = (l - std::fmod(l, 10)) / 10;
    if (!(index >= 0)) return YeGuaiData.front();
    if (index >= static_cast<double>(YeGuaiData.size())) return YeGuaiData.back();
    return YeGuaiData[static_cast<std::size_t>(index)];
}

// Sum of the whole parts of one key (or several) over the filled bar slots.
double barSum(const SlotList& bar, std::initializer_list<std::string_view> keys) {
    double sum = 0;
    for (const Slot& slot : bar) {
        if (!slot) continue;
        // One look-up per key: a key the piece lacks adds nothing, one that
        // is not a number adds 0.
        for (std::string_view key : keys) {
            const auto it = slot->data.find(key);
            if (it == slot->data.end()) continue;
            sum += wholePart(it->is_number() ? it->get<double>() : 0.0);
        }
    }
    return sum;
}

}  // namespace

// --------------------------------------------------------------- the hero

double GgInfo::GetChengHaoShuXing() const {
    double total = 0;
    for (const std::string& title : playerData.jscw)
        for (const TitleBonus& t : chengHaoShuXingDic)
            if (t.name == title) total += t.bonus;
    return total;
}

double GgInfo::GetPlayerSMZ() const {
    const PlayerRecord& p = playerData;
    const double t = GetChengHaoShuXing();
    return wholePart(p.tz * kHealthPerPoint + p.cssmz + p.zbsmz + p.zbtz * kHealthPerPoint +
                     t * kHealthPerPoint);
}

double GgInfo::GetPlayerSHZ() const {
    const PlayerRecord& p = playerData;
    const double t = GetChengHaoShuXing();
    return wholePart(p.ll * kDamagePerPoint + p.csshz + p.zbshz + p.zbll * kDamagePerPoint +
                     t * kDamagePerPoint);
}

double GgInfo::GetPlayerFYZ() const {
    const PlayerRecord& p = playerData;
    const double t = GetChengHaoShuXing();
    return wholePart(p.nl * kDefencePerPoint + p.csfyz + p.zbfyz + p.zbnl * kDefencePerPoint +
                     t * kDefencePerPoint);
}

double GgInfo::GetZhanLiZhi() const {
    return GetPlayerSHZ() * 5 + GetPlayerSMZ() * 3 + GetPlayerFYZ() * 5;
}

// ------------------------------------------------------------ equipment sums

void GgInfo::refreshEquipmentSums() {
    GetPlayerZBSMZ();
    GetPlayerZBSHZ();
    GetPlayerZBFYZ();
    GetPlayerZBTZ();
    GetPlayerZBLL();
    GetPlayerZBNL();
}

double GgInfo::GetPlayerZBSMZ() {
    playerData.zbsmz = barSum(daojvlan_.zhuangbeilan, {"sm"});
    return playerData.zbsmz;
}

double GgInfo::GetPlayerZBSHZ() {
    playerData.zbshz = barSum(daojvlan_.zhuangbeilan, {"gj"});
    return playerData.zbshz;
}

double GgInfo::GetPlayerZBFYZ() {
    playerData.zbfyz = barSum(daojvlan_.zhuangbeilan, {"fy"});
    return playerData.zbfyz;
}

double GgInfo::GetPlayerZBTZ() {
    playerData.zbtz = barSum(daojvlan_.zhuangbeilan, {"tz1", "tz2", "tz3"});
    return playerData.zbtz;
}

double GgInfo::GetPlayerZBLL() {
    playerData.zbll = barSum(daojvlan_.zhuangbeilan, {"ll1", "ll2", "ll3"});
    return playerData.zbll;
}

double GgInfo::GetPlayerZBNL() {
    playerData.zbnl = barSum(daojvlan_.zhuangbeilan, {"nl1", "nl2", "nl3"});
    return playerData.zbnl;
}

// ---------------------------------------------------------------- preview

double GgInfo::GetPlayerTempSMZ() const {
    return wholePart(playerTempTZ * kHealthPerPoint + playerData.cssmz);
}

double GgInfo::GetPlayerTempSHZ() const {
    return wholePart(wholePart(playerTempLL * kDamagePerPoint) + playerData.csshz);
}

double GgInfo::GetPlayerTempFYZ() const {
    return wholePart(wholePart(playerTempNL * kDefencePerPoint) + playerData.csfyz);
}

// --------------------------------------------------------------- monsters

double GgInfo::GetYeGuaiSMZ(double level, double tizhi) const {
    const YeGuaiRow& r = yeGuaiRow(level);
    return wholePart(level * r.tlzz * 0.002895 + tizhi * r.cz * 7);
}

double GgInfo::GetYeGuaiSHZ(double level, double liliang) const {
    const YeGuaiRow& r = yeGuaiRow(level);
    return wholePart(level * r.gjzz * 0.0025 + liliang * r.cz * 1.6);
}

double GgInfo::GetYeGuaiFYZ(double level, double naili) const {
    const YeGuaiRow& r = yeGuaiRow(level);
    return wholePart(level * r.fyzz * 0.003345 + naili * r.cz * 2.4);
}

// ------------------------------------------------------ quality and rarity

double GgInfo::GetXiYouDuJiaCheng(std::string_view quality) {
    for (const QualityRow& q : kQualityTable)
        if (q.code == quality || q.name == quality) return q.factor;
    return 1.0;
}

std::string GgInfo::GetXiYouDuStr(std::string_view name) {
    if (const CompanionRow* pet = petRowByName(name)) return std::string(pet->xyd);
    if (const CompanionRow* partner = partnerRowByName(name)) return std::string(partner->xyd);
    return "白";
}

double GgInfo::GetXiYouDuXiShuStr(std::string_view name) {
    const std::string xyd = GetXiYouDuStr(name);
    for (const RarityFactor& f : xiYouDuXiShu)
        if (f.xyd == xyd) return f.factor;
    return 1;
}

// ------------------------------------------------------- magic treasures

int GgInfo::faBaoChance(int n) const {
    const int d = GetFaBaoDengJi(n);
    if (d <= 0) return 0;
    // Levels are small in play; the clamp keeps a broken save from overflowing.
    const double c = 500.0 + 5.0 * d + std::floor(d / 5.0) * 10.0;
    return toInt(c);
}

int GgInfo::GetPlayerFaBaoXiSHu(Rng& rng) const {
    return rng.range(0, 9999) <= faBaoChance(1) ? 2 : 1;
}

int GgInfo::GetPlayerShanBi(Rng& rng) const { return rng.range(0, 9999) <= faBaoChance(2) ? 1 : 0; }

int GgInfo::GetPlayerFuHuo(Rng& rng) const { return rng.range(0, 9999) <= faBaoChance(3) ? 1 : 0; }

double GgInfo::GetPlayerJianShangXiSHu() const { return faBaoChance(4) / 10000.0; }

double GgInfo::GetPlayerZengShangXiSHu() const { return faBaoChance(5) / 10000.0; }

}  // namespace xiyou
