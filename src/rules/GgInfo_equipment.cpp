// GgInfo: catalogue items by name, generated equipment and equipment drops.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "engine/Rng.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"

namespace xiyou {

namespace {

// Drop odds per minute, out of 1000, from the best quality down (6 %, 12 %,
// 18 %, 20 %, 24 %, the rest white), with the quality code, the summary word
// and the decompose switch of each.
struct DropQuality {
    int below;  // a draw 0..999 below this (and not below the previous) lands here
    const char* code;
    const char* word;
};
constexpr std::array<DropQuality, 6> kDropQualities{{
    {60, "cheng", "橙装"},
    {180, "hong", "红装"},
    {360, "zi", "紫装"},
    {560, "lan", "蓝装"},
    {800, "lv", "绿装"},
    {1000, "b", "白装"},
}};

struct EquipShape {
    const char* prefix;    // name prefix
    const char* kindName;  // first word of the description
    const char* role;      // second line of the description
};
constexpr std::array<EquipShape, 3> kEquipShapes{{
    {"zb-toukui", "头盔", "提供防御和生命"},
    {"zb-shenti", "身体", "提供强大的防御"},
    {"zb-wuqi", "武器", "提供强大的攻击"},
}};

constexpr std::array<const char*, 3> kBonusAttributes{"tz", "ll", "nl"};

// Generated levels are multiples of 10: the level rounded down, never below 0.
int generatedLevel(int level) {
    const int l = level < 0 ? 0 : level;
    return l - l % 10;
}

}  // namespace

double GgInfo::spreadFactor() {
    const int j = rng_.range(0, 9);
    return 1 + (j - 4) / 100.0;
}

// ------------------------------------------------------ catalogue items

void GgInfo::SetWuPin(std::string_view name, double n) {
    if (daojvlan_.changeCount(name, n)) changes_.baocunshujv_daojulan();
}

void GgInfo::SetDaoJu(std::string_view name, double n) { SetWuPin(name, n); }

double GgInfo::GetWuPinCountNum(std::string_view name) const { return daojvlan_.countOf(name); }

void GgInfo::SetZB(std::string_view name) {
    if (daojvlan_.addWuPinCopy(name)) changes_.baocunshujv_daojulan();
}

// ---------------------------------------------------- generated equipment

std::optional<Item> GgInfo::GetZBByTypeTemp(int type, std::string_view quality, int level) {
    if (type < 0 || type > 2) return std::nullopt;
    const EquipShape& shape = kEquipShapes[static_cast<std::size_t>(type)];
    const double q = GetXiYouDuJiaCheng(quality);
    const double L = level;
    const std::string lv = std::to_string(level);

    Item item(7, Json::object());
    Json& d = item.data;
    d["daojvname"] = shape.prefix + lv;
    d["daojvshuliang"] = 1;
    d["daojvtubiao"] = Daojvlan::equipIcon(static_cast<EquipKind>(type), level);
    d["daojvmiaoshu"] = shape.kindName + lv + "级\r\n" + shape.role + "\r\n无级别限制";
    d["hebing"] = true;
    d["daojvxvhao"] = "7";
    // Each stat draws its own spread, in the order the stats are listed.
    switch (type) {
        case 0:
            item.setNum("gj", 0);
            item.setNum("fy", std::floor(std::floor(6 + 0.6 * L) * q * spreadFactor()));
            item.setNum("sm", std::floor(std::floor(13 + L) * q * spreadFactor()));
            break;
        case 1:
            item.setNum("gj", 0);
            item.setNum("fy", std::floor(std::floor(19 + 2 * L) * q * spreadFactor()));
            item.setNum("sm", 0);
            break;
        default:
            item.setNum("gj", std::floor(std::floor(13 + 4.1 * L) * q * spreadFactor()));
            break;
    }
    d["pz"] = std::string(quality);
    return item;
}

bool GgInfo::SetZBByTypeAndDengJi(int type, std::string_view quality, int level) {
    if (type < 0 || type > 2) return false;
    const int l10 = generatedLevel(level);
    const int band = l10 / 10;

    if (daojvlan_.firstFreeSlot() < 0) {
        // Full inventory: the piece is not lost but becomes fragments.
        thisGetLogoutZBSP += band;
        playerData.zbsp += band;
        changes_.baocunshujv_info();
        return false;
    }

    std::optional<Item> item = GetZBWithBonus(type, quality, l10);
    daojvlan_.placeRecord(std::move(*item));
    changes_.baocunshujv_daojulan();
    return true;
}

std::optional<Item> GgInfo::GetZBWithBonus(int type, std::string_view quality, int level) {
    if (type < 0 || type > 2) return std::nullopt;
    const int l10 = generatedLevel(level);
    std::optional<Item> item = GetZBByTypeTemp(type, quality, l10);
    const double q = GetXiYouDuJiaCheng(quality);
    const int rank = qualityRank(quality);
    const int r = rng_.range(0, 999);
    const int rolls = r < 100 ? 3 : r < 400 ? 2 : 1;
    // Line 1 needs green or better, line 2 blue or better, line 3 red or orange.
    constexpr std::array<int, 3> kMinRank{1, 2, 4};
    for (int i = 0; i < rolls; ++i) {
        if (rank < kMinRank[static_cast<std::size_t>(i)]) continue;
        const char* attr = kBonusAttributes[static_cast<std::size_t>(rng_.range(0, 2))];
        item->setNum(std::string(attr) + std::to_string(i + 1),
                     std::floor(l10 * q * spreadFactor()));
    }
    item->setPz(std::string(quality));
    return item;
}

bool GgInfo::SetZBByType(int type, std::string_view quality) {
    return SetZBByTypeAndDengJi(type, quality, toInt(stageNumber()));
}

void GgInfo::SetYiTaoZhaungBei(std::string_view, int level) {
    for (int type = 0; type < 3; ++type) SetZBByTypeAndDengJi(type, "zi", level);
}

// ----------------------------------------------------------------- drops

std::string GgInfo::GetZBByMin(std::int64_t minutes) {
    // One drop a minute, its quality by the fixed odds out of 1000: the counts
    // per quality are one multinomial draw, taken as a chain of binomials
    // (each quality out of the minutes the earlier ones left), so that any
    // number of minutes settles at once.
    std::array<long long, kDropQualities.size()> counts{};
    std::int64_t left = std::max<std::int64_t>(0, minutes);
    int below = 0;
    for (std::size_t i = 0; i < kDropQualities.size() && left > 0; ++i) {
        const int share = kDropQualities[i].below - below;
        const int rest = 1000 - below;
        below = kDropQualities[i].below;
        const std::int64_t n =
            share >= rest ? left : rng_.binomial(left, static_cast<double>(share) / rest);
        counts[i] = n;
        left -= n;
    }

    std::string text;
    for (std::size_t i = 0; i < kDropQualities.size(); ++i) {
        if (counts[i] <= 0) continue;
        if (i == 3) text += "\r\n";  // blue starts the second line
        text += kDropQualities[i].word + std::to_string(counts[i]);
    }

    // Decomposed drops: the stage's band per piece (never negative).
    const double band = std::max(0.0, std::floor(stageNumber() / 10));
    const std::array<double*, 6> switches{&playerData.fj1, &playerData.fj2, &playerData.fj3,
                                          &playerData.fj4, &playerData.fj5, &playerData.fj6};
    bool full = false;
    for (std::size_t i = 0; i < kDropQualities.size(); ++i) {
        if (counts[i] <= 0) continue;
        if (*switches[i] != 0) {
            playerData.zbsp = saturated(playerData.zbsp + band * static_cast<double>(counts[i]));
            changes_.baocunshujv_info();
            continue;
        }
        for (long long n = 0; n < counts[i]; ++n) {
            if (full) {
                // Once full, the inventory stays full for the rest of this drop:
                // every piece left becomes fragments of its level band at once.
                const double b = static_cast<double>(generatedLevel(toInt(stageNumber())) / 10);
                const double worth = saturated(b * static_cast<double>(counts[i] - n));
                thisGetLogoutZBSP = saturated(thisGetLogoutZBSP + worth);
                playerData.zbsp = saturated(playerData.zbsp + worth);
                break;
            }
            full = !SetZBByType(rng_.range(0, 2), kDropQualities[i].code);
        }
        if (full) changes_.baocunshujv_info();
    }
    return text;
}

double GgInfo::GetNowZhuangBeiShuiPian(double minutes) const {
    const double band = std::floor(stageNumber() / 10);
    const double v = band * minutes;
    return v <= 0 ? minutes : v;
}

double GgInfo::GetNowFaBaoSuiPian(double minutes) const {
    double v = minutes;
    const double gq1 = wholePart(playerData.gq1);
    if (playerData.gq1 / 10 > 1) v += (gq1 - std::fmod(gq1, 10)) / 10 * minutes;
    const double fs = wholePart(playerData.fs);
    if (playerData.fs / 10 > 1) v += (fs - std::fmod(fs, 10)) / 10 * minutes;
    return v;
}

}  // namespace xiyou
