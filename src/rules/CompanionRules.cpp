/*
 * Puts pets and partners into battle slots and trains pets, working on the records and item counts
 * held by GgInfo. The actions share one shape: refusals are answered first and change nothing,
 * then the slot is written or the item spent, and a save is asked for through RecordChanges.
 * Training looks the pet up again after spending the item and works on that second pointer. Skills
 * live in one text joined by a full-width comma, which both the duplicate check and the learning
 * chance split into parts.
 */
#include "rules/CompanionRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Rng.h"
#include "rules/Daojvlan.h"
#include "rules/GgInfo.h"
#include "rules/RecordChanges.h"
#include "rules/tables/Companions.h"

namespace xiyou {

namespace {
// Separates the skills inside a pet's stored `jn`. Splitting and appending both use it, so
// changing it would leave stored texts unsplit.
constexpr std::string_view kComma = "，";
}  // namespace

// Keeps references to all four objects, so they must outlive this one.
CompanionRules::CompanionRules(GgInfo& gg, const Daojvlan& items, Rng& rng, RecordChanges& changes)
    : gg_(gg), items_(items), rng_(rng), changes_(changes) {}

// ---------------------------------------------------------------- pets

bool CompanionRules::petUnlocked(int row) const {
    // The sign test comes first, so the -1 of an empty slot or a missing choice never reaches the
    // lookup.
    return row >= 0 && gg_.GetPlayerKaiTongChongWu(row) == 1;
}

int CompanionRules::petInSlot(int slot) const { return gg_.GetWarPetIndex(slot); }

std::string CompanionRules::deployPet(int slot, int row, std::span<const int> shown) {
    if (slot < 1 || slot > kPetSlots) return {};
    if (row < 0 || row >= static_cast<int>(cwdata.size())) return "请先选择灵兽！";
    if (!petUnlocked(row)) return "未解锁";
    // A given `shown` replaces the slot reads entirely. With {4, -1, 2}, row 2 is refused; the -1
    // entries cannot match, since negative rows were turned away above. The target slot is
    // compared too, so putting a pet where it already stands is also refused.
    if (!shown.empty()) {
        if (std::find(shown.begin(), shown.end(), row) != shown.end()) return "已上阵";
    } else {
        for (int s = 1; s <= kPetSlots; ++s)
            if (petInSlot(s) == row) return "已上阵";
    }
    gg_.SetWarPet(slot, row);
    changes_.baocunshujv_info();
    return {};
}

void CompanionRules::restPet(int slot) {
    if (slot < 1 || slot > kPetSlots) return;
    gg_.SetWarPet(slot, -1);
    changes_.baocunshujv_info();
}

// ---------------------------------------------------------------- partners

bool CompanionRules::partnerUnlocked(int row) const {
    return row >= 0 && gg_.GetPlayerKaiTongPlayer(row) == 1;
}

// Screen slots sit one below the record's numbering, so slot 1 reads player 2. The writes in
// deployPartner() and restPartner() shift by the same one.
int CompanionRules::partnerInSlot(int slot) const { return gg_.GetWarPlayerIndex(slot + 1); }

std::string CompanionRules::deployPartner(int slot, int row, bool* deployed,
                                          std::span<const int> shown) {
    // Cleared before any check, so each refusal leaves it false. A bad slot and row 0 answer ""
    // just as success does, and this flag is what tells them apart.
    if (deployed) *deployed = false;
    if (slot < 1 || slot > kPartnerSlots) return {};
    // The hero himself always fights: never a partner slot, and nothing said.
    if (row == 0) return {};
    if (row < 0 || row >= static_cast<int>(hbdata.size())) return "请先选择伙伴！";
    if (!partnerUnlocked(row)) return "未解锁";
    if (!shown.empty()) {
        if (std::find(shown.begin(), shown.end(), row) != shown.end()) return "已上阵";
    } else {
        for (int s = 1; s <= kPartnerSlots; ++s)
            if (partnerInSlot(s) == row) return "已上阵";
    }
    gg_.SetWarPlayer(slot + 1, row);
    changes_.baocunshujv_info();
    if (deployed) *deployed = true;
    return {};
}

void CompanionRules::restPartner(int slot) {
    if (slot < 1 || slot > kPartnerSlots) return;
    gg_.SetWarPlayer(slot + 1, -1);
    changes_.baocunshujv_info();
}

// ---------------------------------------------------------------- training

PetRecord* CompanionRules::pet(std::string_view name) {
    if (name.empty()) return nullptr;
    return gg_.GetChongWuObj(name);
}

// One of the three aptitudes is picked at random after the item is spent, so the caller cannot
// choose which one grows.
std::string CompanionRules::useAptitudeItem(std::string_view petName, std::string_view item) {
    if (!pet(petName)) return "请先选择灵兽！";
    if (item.empty()) return "请先选择道具！";
    if (gg_.GetWuPinCountNum(item) < 1) return "道具数量不足！";
    gg_.SetDaoJu(item, -1);
    const double factor = item == "dj-lszzd" ? 1 : 2;

    // Looked up again: nothing may have kept the record across the item change.
    PetRecord* p = pet(petName);
    struct Aptitude {
        const char* name;
        double PetRecord::*field;
    };
    // Member pointers let the code below raise whichever field was picked without a branch for
    // each.
    static constexpr Aptitude kAptitudes[3] = {
        {"体力", &PetRecord::tlzz}, {"攻击", &PetRecord::gjzz}, {"防御", &PetRecord::fyzz}};
    const Aptitude& a = kAptitudes[rng_.range(0, 2)];
    double& value = p->*(a.field);
    std::string message;
    if (value < kAptitudeCap) {
        // 11 to 20 points with factor 1, 22 to 40 with factor 2.
        const double gain = (11 + rng_.range(0, 9)) * factor;
        // From 1985 a gain of 15 lands exactly on 2000 and counts as a normal gain; from 1990 it
        // would pass the cap, so the value is set to 2000 and the other message is given.
        if (value + gain <= kAptitudeCap) {
            value += gain;
            message = std::string(a.name) + "资质得到灵丹效果！";
        } else {
            value = kAptitudeCap;
            message = std::string(a.name) + "资质达到最大！";
        }
    }
    // Asked for even when the aptitude was already at its cap, because the item is gone by then.
    changes_.baocunshujv_info();
    return message;
}

CompanionRules::ReRoll CompanionRules::reRoll(std::string_view petName, std::uint8_t a,
                                              std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ReRoll out;
    if (!pet(petName)) {
        out.message = "请先选择灵兽！";
        return out;
    }
    if (gg_.GetWuPinCountNum("dj-lsxll") < 1) {
        out.message = "仙柳露数量不足！";
        return out;
    }
    // Rolled after the refusals, so a refused press uses up no random number.
    out.rise = (rng_.range(0, 2) + 1) / 10.0;
    gg_.SetDaoJu("dj-lsxll", -1);
    PetRecord* p = pet(petName);
    p->c = argbHex(a, r, g, b);
    // A pet already at the growth cap stays there, yet the item is spent and the new colour is
    // stored.
    p->cz = grownBy(p->cz, out.rise);
    changes_.baocunshujv_info();
    out.done = true;
    out.message = "洗练成功！";
    return out;
}

CompanionRules::Learn CompanionRules::useSkillBook(std::string_view petName,
                                                   std::string_view book) {
    Learn out;
    const PetRecord* before = pet(petName);
    if (!before) {
        out.messages.push_back("请先选择灵兽！");
        return out;
    }
    const std::string skill = bookSkill(book);
    if (book.empty() || skill.empty()) {
        out.messages.push_back("请先选择道具！");
        return out;
    }
    if (gg_.GetWuPinCountNum(book) < 1) {
        out.messages.push_back("道具数量不足！");
        return out;
    }
    // Compares whole parts, so a skill whose name merely occurs inside a longer one is not taken
    // for a duplicate.
    const auto parts = splitSkills(before->jn);
    if (std::find(parts.begin(), parts.end(), skill) != parts.end()) {
        out.messages.push_back("选中宠物已拥有该技能！");
        return out;
    }
    // Worked out while `before` is still good; after the item change below, only the fresh pointer
    // is used.
    const int chance = learnChance(before->jn);
    gg_.SetDaoJu(book, -1);
    PetRecord* p = pet(petName);
    // The roll is 0 to 99, so a chance of 90 wins on 0 to 89.
    if (rng_.range(0, 99) < chance) {
        // Always after a comma: a pet that had no skill keeps an empty first
        // entry, which the skill bar shows as nothing and which counts in the
        // next learning chance.
        p->jn += std::string(kComma) + skill;
        out.learned = true;
        out.messages.push_back("幸运爆棚！");
        out.messages.push_back(p->name + "灵机一现，领悟了[" + skill + "]！");
        changes_.baocunshujv_info();
    } else {
        out.messages.push_back(p->name + "精疲力尽未能领悟要义！");
    }
    return out;
}

// Cuts at the first dash, so "A-B-C" gives "B-C". An unknown item or a name without a dash gives
// "", which useSkillBook() answers as no item chosen.
std::string CompanionRules::bookSkill(std::string_view book) const {
    if (book.empty()) return {};
    const Item* item = items_.findWuPin(book);
    if (!item) return {};
    const std::string first = item->displayName();
    const auto dash = first.find('-');
    return dash == std::string::npos ? std::string() : first.substr(dash + 1);
}

// An empty text is one part and gives 90; after a first skill the text is "，X", two parts, so 80.
// From eight parts on it stays at 20.
int CompanionRules::learnChance(std::string_view jn) {
    const int n = static_cast<int>(splitSkills(jn).size());
    return std::max(20, 100 - 10 * n);
}

// Empty parts are kept, so the result has at least one entry and "，X" gives "" and "X".
std::vector<std::string> CompanionRules::splitSkills(std::string_view jn) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = jn.find(kComma, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(jn.substr(start));
            break;
        }
        parts.emplace_back(jn.substr(start, at - start));
        // Steps over the whole separator, which is several bytes long in UTF-8; adding 1 would
        // leave its tail in the next part.
        start = at + kComma.size();
    }
    return parts;
}

std::string CompanionRules::argbHex(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b) {
    // Eight digits and the terminator take nine bytes; 255, 58, 123, 213 becomes "ff3a7bd5".
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", a, r, g, b);
    return buf;
}

double CompanionRules::grownBy(double cz, double rise) {
    // Growth steps are tenths; round away the binary noise of the sum
    // (2.9 + 0.3 would be 3.0000000000000004) but keep any finer stored value.
    const double sum = std::round((cz + rise) * 1e6) / 1e6;
    // Capped after rounding: 2.95 + 0.1 gives 3.05 and is stored as 3.
    return std::min(kGrowthCap, sum);
}

}  // namespace xiyou
