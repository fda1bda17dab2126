// GgInfo: the hero's growth. Skill and treasure upgrades, the one-press
// level-up-and-ascend, the steps of the free points, titles and names.
#include <algorithm>
#include <string>

#include "engine/Utf8.h"
#include "rules/GgInfo.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"
#include "rules/tables/Experience.h"
#include "rules/tables/ForbiddenNames.h"
#include "rules/tables/Titles.h"

namespace xiyou {

// Adds the prices read from JingYanArr[0] for level up to level + 100, both ends included. One
// price beyond the table makes the whole answer kBeyondLastThreshold, whatever was added before
// it.
double GgInfo::GetJiNengJingYan100ByDengJi(double level) const {
    double sum = 0;
    for (int i = 0; i <= 100; ++i) {
        const double v = GetJingYanByDengJi(level + i);
        // Past the table nothing is for sale; the sum of such values would
        // leave the range a double holds exactly.
        if (v >= kBeyondLastThreshold) return kBeyondLastThreshold;
        sum += v;
    }
    return sum;
}

// With fs 0 the bound is 500, with fs 1 it is 1000.
double GgInfo::jiNengShangXian() const { return 500 + 500 * playerData.fs; }

double GgInfo::faBaoShangXian() const { return 50 + 50 * playerData.fs; }

// The checks run before anything changes, so a refusal leaves the record untouched. Experience
// must exceed the price, so an exact match is refused, and the negated test also refuses a NaN.
// The price goes off first, so that the save in SetPlayerJN covers both changes.
GgInfo::Upgrade GgInfo::JiNengShengJi(int n) {
    if (n < 1 || n > 5) return Upgrade::NoChoice;
    const double level = GetPlayerJN(n);
    // The bound is tested on the level before the step: 501 is reachable.
    if (jiNengShangXian() < level) return Upgrade::TooHigh;
    const double cost = GetJiNengJingYanByDengJi(level);
    if (!(playerData.jy > cost)) return Upgrade::NotEnough;
    playerData.jy -= cost;
    SetPlayerJN(n, 1);  // saves
    return Upgrade::Done;
}

GgInfo::Upgrade GgInfo::JiNengShengJi100(int n) {
    if (n < 1 || n > 5) return Upgrade::NoChoice;
    const double level = GetPlayerJN(n);
    // Unlike the single step, this tests the level after the jump: with fs 0, level 400 passes and
    // 401 is refused.
    if (jiNengShangXian() < level + 100) return Upgrade::TooHigh;
    const double cost = GetJiNengJingYan100ByDengJi(level);
    if (!(playerData.jy > cost)) return Upgrade::NotEnough;
    playerData.jy -= cost;
    SetPlayerJN(n, 100);
    return Upgrade::Done;
}

// Paid in fbsp rather than experience, and here an exact match is enough. The bound is tested on
// the level before the step, so with fs 0 level 50 may still rise to 51.
GgInfo::Upgrade GgInfo::FaBaoShengJi(int n) {
    if (n < 1 || n > 5) return Upgrade::NoChoice;
    const int level = GetFaBaoDengJi(n);
    if (level > faBaoShangXian()) return Upgrade::TooHigh;
    const double cost = GetFaBaoJingYanByDengJi(level);
    if (!(playerData.fbsp >= cost)) return Upgrade::NotEnough;
    playerData.fbsp -= cost;
    SetFaBaoDengJi(n);  // saves
    return Upgrade::Done;
}

// Each levelStep pays for one level and saves. When experience runs out midway the answer is
// false, but the levels gained so far stay. The target depends on fs alone, which does not change
// until PlayerFeiSheng.
bool GgInfo::ShengJiFeiSheng() {
    while (playerData.dj < ascensionLevel()) {
        if (!levelStep()) return false;
    }
    return PlayerFeiSheng();
}

namespace {

// 100 above 100, 10 above 10, 1 from 1 on: exactly 100 moves 10.
double pointStep(double v) {
    if (v > 100) return 100;
    if (v > 10) return 10;
    if (v >= 1) return 1;
    // Below 1, a NaN included, there is no step. A step is thus never larger than v, and taking it
    // cannot push the figure below zero.
    return 0;
}

}  // namespace

double GgInfo::shuXingJiaBu(double freePoints) { return pointStep(freePoints); }

double GgInfo::shuXingJianBu(double q) { return pointStep(q); }

bool GgInfo::wearChengHao(int row) {
    if (row < 0 || row >= static_cast<int>(chengHaoArr.size())) return false;
    const std::string_view title = chengHaoArr[static_cast<std::size_t>(row)];
    // Only a title already in jscw can be worn.
    if (!ArrayHas(playerData.jscw, title)) return false;
    playerData.pdcw = std::string(title);
    changes_.baocunshujv_info();
    return true;
}

// Only the worn title goes. The titles in jscw stay, and GetChengHaoShuXing goes on adding their
// bonuses.
void GgInfo::hideChengHao() {
    if (playerData.pdcw.empty()) return;
    playerData.pdcw.clear();
    changes_.baocunshujv_info();
}

GgInfo::NameCheck GgInfo::checkName(std::string_view name) {
    // Length is tested first, so a name that is too short or too long gets Length even when it
    // also holds a forbidden word.
    const std::size_t n = utf8::length(name);
    if (n > 10 || n < 3) return NameCheck::Length;
    auto holds = [&](std::string_view hay, std::string_view needle) {
        return hay.find(needle) != std::string_view::npos;
    };
    for (std::string_view s : kNameSpecialSigns)
        if (holds(name, s)) return NameCheck::Special;
    for (std::string_view s : kNameKinshipChars)
        if (holds(name, s)) return NameCheck::Forbidden;
    // Only ASCII capitals are folded. The bytes of multi-byte UTF-8 characters lie outside A to Z
    // and pass unchanged. An entry of kNameForbiddenWords written with a capital could never
    // match.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    for (std::string_view s : kNameForbiddenWords)
        if (holds(lower, s)) return NameCheck::Forbidden;
    return NameCheck::Ok;
}

GgInfo::NameCheck GgInfo::SetPlayerName(std::string_view name) {
    const NameCheck c = checkName(name);
    if (c != NameCheck::Ok) return c;
    playerData.uname = std::string(name);
    changes_.baocunshujv_info();
    return c;
}

// A title enters jscw once. A duplicate would make GetChengHaoShuXing count its bonus twice.
bool GgInfo::unlockChengHao(std::string_view title) {
    if (ArrayHas(playerData.jscw, title)) return false;
    playerData.jscw.emplace_back(title);
    changes_.baocunshujv_info();
    return true;
}

// Takes the final values, not differences, and stores all five together.
void GgInfo::keepAttributes(double dj, double sysxd, double tz, double ll, double nl) {
    PlayerRecord& p = playerData;
    const bool same = p.dj == dj && p.sysxd == sysxd && p.tz == tz && p.ll == ll && p.nl == nl;
    p.dj = dj;
    p.sysxd = sysxd;
    p.tz = tz;
    p.ll = ll;
    p.nl = nl;
    // Writing the same bytes again waits for the next real change.
    if (!same) changes_.baocunshujv_info();
}

void GgInfo::setPortrait(std::string_view uhead) {
    if (playerData.uhead == uhead) return;
    playerData.uhead = std::string(uhead);
    changes_.baocunshujv_info();
}

void GgInfo::setAccount(std::string_view uid, std::string_view upwd) {
    playerData.uid = std::string(uid);
    playerData.upwd = std::string(upwd);
    changes_.baocunshujv_info();
}

void GgInfo::forgetAccount() { setAccount("", ""); }

}  // namespace xiyou
