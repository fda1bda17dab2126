// GgInfo: stat formulas of the hero, the monsters and the magic treasures.
#include <cmath>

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
    // Level 37 gives (37 - 7) / 10 = 3. The index stays a double until both bounds are tested,
    // because casting a negative or huge value to size_t is undefined.
    const double index = (l - std::fmod(l, 10)) / 10;
    // The negated form also catches a NaN, so it takes the first row as negative indexes do.
    if (!(index >= 0)) return YeGuaiData.front();
    if (index >= static_cast<double>(YeGuaiData.size())) return YeGuaiData.back();
    return YeGuaiData[static_cast<std::size_t>(index)];
}

// The stat keys of a piece, in the order their sums add them up.
enum BarKey { kSm, kGj, kFy, kTz1, kTz2, kTz3, kLl1, kLl2, kLl3, kNl1, kNl2, kNl3, kBarKeys };

// Turns a key into its index in BarKey, or -1 for keys that do not count. The length is tested
// before single characters are read.
int barKeyOf(const std::string& key) {
    if (key.size() == 2) {
        if (key == "sm") return kSm;
        if (key == "gj") return kGj;
        if (key == "fy") return kFy;
        return -1;
    }
    if (key.size() != 3 || key[2] < '1' || key[2] > '3') return -1;
    const int n = key[2] - '1';
    // This relies on the three keys of an attribute standing next to each other in BarKey: "tz2"
    // gives kTz1 + 1, which is kTz2. Reordering the enum would break the sums.
    if (key[0] == 't' && key[1] == 'z') return kTz1 + n;
    if (key[0] == 'l' && key[1] == 'l') return kLl1 + n;
    if (key[0] == 'n' && key[1] == 'l') return kNl1 + n;
    return -1;
}

struct BarSums {
    double sm = 0, gj = 0, fy = 0, tz = 0, ll = 0, nl = 0;
};

// The sums of the whole parts of each stat over the filled bar slots, one
// pass over each piece's keys. A key the piece lacks adds nothing, one that
// is not a number adds 0; each sum adds slot after slot, key 1 to 3.
BarSums barSums(const SlotList& bar) {
    BarSums s;
    for (const Slot& slot : bar) {
        // A piece whose attributes are no map has none of the keys.
        if (!slot || !slot->data.is_object()) continue;
        // Cleared for every piece, so that a key missing from this one does not repeat the value
        // of the piece before.
        double v[kBarKeys] = {};
        // get_ref throws when the value is not an object, so the is_object test above has to come
        // first.
        for (const auto& [key, value] : slot->data.get_ref<const Json::object_t&>()) {
            const int k = barKeyOf(key);
            // Each value is cut to its whole part before it is added: two pieces with 2.7 give 4,
            // not 5.
            if (k >= 0) v[k] = wholePart(value.is_number() ? value.get<double>() : 0.0);
        }
        s.sm += v[kSm];
        s.gj += v[kGj];
        s.fy += v[kFy];
        for (int n = 0; n < 3; ++n) {
            s.tz += v[kTz1 + n];
            s.ll += v[kLl1 + n];
            s.nl += v[kNl1 + n];
        }
    }
    return s;
}

}  // namespace

// --------------------------------------------------------------- the hero

double GgInfo::GetChengHaoShuXing() const {
    // Every title in jscw counts, not just the worn one in pdcw. A title without a row in
    // chengHaoShuXingDic adds nothing.
    double total = 0;
    for (const std::string& title : playerData.jscw)
        for (const TitleBonus& t : chengHaoShuXingDic)
            if (t.name == title) total += t.bonus;
    return total;
}

// The title bonus counts as extra attribute points here and in the two formulas below. The
// equipment part comes from the stored zb fields, so these must be refreshed after the bar
// changes. Right after a first ascension, without gear or titles, tz 210 and cssmz 150 give 210 *
// 5 + 150 = 1200.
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

// In the same state, nl 210 and csfyz 15 give 210 * 1.5 + 15 = 330.
double GgInfo::GetPlayerFYZ() const {
    const PlayerRecord& p = playerData;
    const double t = GetChengHaoShuXing();
    return wholePart(p.nl * kDefencePerPoint + p.csfyz + p.zbfyz + p.zbnl * kDefencePerPoint +
                     t * kDefencePerPoint);
}

// Built from the three finished figures, so their rounding carries over. Damage 188, health 1200
// and defence 330 give 940 + 3600 + 1650 = 6190.
double GgInfo::GetZhanLiZhi() const {
    return GetPlayerSHZ() * 5 + GetPlayerSMZ() * 3 + GetPlayerFYZ() * 5;
}

// ------------------------------------------------------------ equipment sums

void GgInfo::refreshEquipmentSums() {
    // One pass over the bar fills all six fields. Nothing is saved here; wearOrUse does that after
    // the call.
    const BarSums s = barSums(daojvlan_.zhuangbeilan);
    playerData.zbsmz = s.sm;
    playerData.zbshz = s.gj;
    playerData.zbfyz = s.fy;
    playerData.zbtz = s.tz;
    playerData.zbll = s.ll;
    playerData.zbnl = s.nl;
}

// Leaves zbsmz, zbshz and zbfyz as they are.
void GgInfo::refreshEquipmentAttributes() {
    const BarSums s = barSums(daojvlan_.zhuangbeilan);
    playerData.zbtz = s.tz;
    playerData.zbll = s.ll;
    playerData.zbnl = s.nl;
}

// This getter and the five after it also store their result in the record, which is why they are
// not const. Each goes through the whole bar, so refreshEquipmentSums is the cheaper way to
// several figures.
double GgInfo::GetPlayerZBSMZ() {
    playerData.zbsmz = barSums(daojvlan_.zhuangbeilan).sm;
    return playerData.zbsmz;
}

double GgInfo::GetPlayerZBSHZ() {
    playerData.zbshz = barSums(daojvlan_.zhuangbeilan).gj;
    return playerData.zbshz;
}

double GgInfo::GetPlayerZBFYZ() {
    playerData.zbfyz = barSums(daojvlan_.zhuangbeilan).fy;
    return playerData.zbfyz;
}

double GgInfo::GetPlayerZBTZ() {
    playerData.zbtz = barSums(daojvlan_.zhuangbeilan).tz;
    return playerData.zbtz;
}

double GgInfo::GetPlayerZBLL() {
    playerData.zbll = barSums(daojvlan_.zhuangbeilan).ll;
    return playerData.zbll;
}

double GgInfo::GetPlayerZBNL() {
    playerData.zbnl = barSums(daojvlan_.zhuangbeilan).nl;
    return playerData.zbnl;
}

// ---------------------------------------------------------------- preview

double GgInfo::GetPlayerTempSMZ() const {
    // The preview uses the playerTemp points and the base value only, without equipment or titles,
    // so it can lie below GetPlayerSMZ.
    return wholePart(playerTempTZ * kHealthPerPoint + playerData.cssmz);
}

double GgInfo::GetPlayerTempSHZ() const {
    // The points are cut to a whole figure before the base is added: 11 points give 7.7, then 7,
    // and with a base of 41 the answer is 48.
    return wholePart(wholePart(playerTempLL * kDamagePerPoint) + playerData.csshz);
}

double GgInfo::GetPlayerTempFYZ() const {
    return wholePart(wholePart(playerTempNL * kDefencePerPoint) + playerData.csfyz);
}

// --------------------------------------------------------------- monsters

double GgInfo::GetYeGuaiSMZ(double level, double tizhi) const {
    // The row changes every ten levels, but the level itself is also a factor. Monsters therefore
    // keep growing within a row and beyond the last one.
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
    // Accepts either the code or the name of a quality. Anything unknown gets the neutral factor
    // 1.
    for (const QualityRow& q : kQualityTable)
        if (q.code == quality || q.name == quality) return q.factor;
    return 1.0;
}

std::string GgInfo::GetXiYouDuStr(std::string_view name) {
    // Pets are searched before partners, so a name found in both tables takes the pet's rarity. An
    // unknown name counts as white.
    if (const CompanionRow* pet = petRowByName(name)) return std::string(pet->xyd);
    if (const CompanionRow* partner = partnerRowByName(name)) return std::string(partner->xyd);
    return "白";
}

double GgInfo::GetXiYouDuXiShuStr(std::string_view name) {
    const std::string xyd = GetXiYouDuStr(name);
    // A rarity without a row in the table falls back to the factor 1.
    for (const RarityFactor& f : xiYouDuXiShu)
        if (f.xyd == xyd) return f.factor;
    return 1;
}

// ------------------------------------------------------- magic treasures

int GgInfo::faBaoChance(int n) const {
    // The answer is in parts of ten thousand. Level 7 gives 500 + 35 + 10 = 545, where the last 10
    // is the extra for each full five levels.
    const int d = GetFaBaoDengJi(n);
    if (d <= 0) return 0;
    // Levels are small in play; the clamp keeps a broken save from overflowing.
    const double c = 500.0 + 5.0 * d + std::floor(d / 5.0) * 10.0;
    return toInt(c);
}

int GgInfo::GetPlayerFaBaoXiSHu(Rng& rng) const {
    // A roll equal to the chance still counts: at level 1 the chance is 505, so 505 gives 2 and
    // 506 gives 1.
    return rng.range(0, 9999) <= faBaoChance(1) ? 2 : 1;
}

int GgInfo::GetPlayerShanBi(Rng& rng) const { return rng.range(0, 9999) <= faBaoChance(2) ? 1 : 0; }

int GgInfo::GetPlayerFuHuo(Rng& rng) const { return rng.range(0, 9999) <= faBaoChance(3) ? 1 : 0; }

// No roll here: the chance is turned into a fixed share, so level 7 gives 545 / 10000 = 0.0545.
double GgInfo::GetPlayerJianShangXiSHu() const { return faBaoChance(4) / 10000.0; }

double GgInfo::GetPlayerZengShangXiSHu() const { return faBaoChance(5) / 10000.0; }

}  // namespace xiyou
