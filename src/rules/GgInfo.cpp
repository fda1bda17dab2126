/*
 * Reads and changes the player's record `playerData`: currencies, unlock lists, numbered skill and
 * treasure fields, stage, pets and battle slots. Unlock setters append a value once and ask
 * `changes_` for a write only when the list grew. The fragment, stage and battle slot setters
 * change the record without asking for a write themselves. Battle slots take any index when set;
 * the check against the catalogue happens when they are read.
 */
#include "rules/GgInfo.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Rng.h"
#include "rules/Ggjy.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"
#include "rules/tables/Rarity.h"

namespace xiyou {

GgInfo::GgInfo(Rng& rng, const Clock& clock, const Ggjy& ggjy, Daojvlan& daojvlan,
               RecordChanges& changes, std::string serverUrl)
    : gsUrl(std::move(serverUrl)),
      rng_(rng),
      clock_(clock),
      ggjy_(ggjy),
      daojvlan_(daojvlan),
      changes_(changes) {}

// ------------------------------------------------------------ list helpers

bool GgInfo::ArrayHas(const std::vector<double>& list, double value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool GgInfo::ArrayHas(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

namespace {

// Appends the value unless the list holds it; true when it was appended.
template <typename List, typename Value>
bool appendOnce(List& list, const Value& value) {
    // The result tells the setters whether a write is due, so repeating an unlock costs no save.
    // `emplace_back` is needed because a string is built from a string_view only explicitly.
    if (GgInfo::ArrayHas(list, value)) return false;
    list.emplace_back(value);
    return true;
}

}  // namespace

// ------------------------------------------------------------ plain values

double GgInfo::GetPlayerDJ() const { return playerData.dj; }

void GgInfo::PlayerSetXianYu(double amount) {
    // The amount is a change, not a new balance: 50 on 200 gives 250, and a negative amount lowers
    // it.
    playerData.mxy += amount;
    changes_.baocunshujv_info();
}

double GgInfo::PlayerGetXianYu() const { return playerData.mxy; }

// ------------------------------------------------------ unlocks and lists

int GgInfo::GetPlayerKaiTongChongWu(double index) const {
    return ArrayHas(playerData.ktcw, index) ? 1 : 0;
}

int GgInfo::SetPlayerKaiTongChongWu(double index) {
    if (appendOnce(playerData.ktcw, index)) changes_.baocunshujv_info();
    return 1;
}

int GgInfo::GetPlayerKaiTongPlayer(double index) const {
    return ArrayHas(playerData.ktp, index) ? 1 : 0;
}

int GgInfo::SetPlayerKaiTongPlayer(double index) {
    if (appendOnce(playerData.ktp, index)) changes_.baocunshujv_info();
    return 1;
}

int GgInfo::GetPlayerWuShenTan(double floor) const {
    return ArrayHas(playerData.wst, floor) ? 1 : 0;
}

int GgInfo::SetPlayerWuShenTan(double floor) {
    if (appendOnce(playerData.wst, floor)) changes_.baocunshujv_info();
    return 1;
}

int GgInfo::GetPlayerLiPinMa(std::string_view code) const {
    // Absent is -1 here, not 0 as for pets and partners. Since -1 counts as true in a condition,
    // compare the result with 1.
    return ArrayHas(playerData.lpm, code) ? 1 : -1;
}

int GgInfo::SetPlayerLiPinMa(std::string_view code) {
    if (appendOnce(playerData.lpm, code)) changes_.baocunshujv_info();
    return 1;
}

int GgInfo::GetPlayerDengLuTianShu(std::string_view day) const {
    return ArrayHas(playerData.dlts, day) ? 1 : -1;
}

int GgInfo::SetPlayerDengLuTianShu(std::string_view day) {
    // A clock set back counts no new login day: a date before the last one
    // seen is not added (the dates are eight digits, so text order is date order).
    for (const std::string& seen : playerData.dlts)
        if (seen.size() == day.size() && day < seen) return 1;
    // The same day again passes the loop above, as it is not smaller, and is stopped by
    // `appendOnce`; it adds nothing and causes no write.
    if (appendOnce(playerData.dlts, day)) changes_.baocunshujv_info();
    return 1;
}

// ---------------------------------------------- skills, treasures, fragments

double GgInfo::GetPlayerJN(int n) const {
    const double* v = playerData.numbered(PlayerRecord::Numbered::Skill, n);
    return v ? *v : 0;
}

// The amount is added to the stored value. An `n` without a field changes nothing and asks for no
// write, just as `GetPlayerJN` reads it as 0.
void GgInfo::SetPlayerJN(int n, double amount) {
    double* v = playerData.numbered(PlayerRecord::Numbered::Skill, n);
    if (!v) return;
    *v += amount;
    changes_.baocunshujv_info();
}

int GgInfo::GetFaBaoDengJi(int n) const {
    const double* v = playerData.numbered(PlayerRecord::Numbered::Treasure, n);
    return v ? toInt(*v) : 0;
}

void GgInfo::SetFaBaoDengJi(int n) {
    double* v = playerData.numbered(PlayerRecord::Numbered::Treasure, n);
    if (!v) return;
    *v += 1;
    changes_.baocunshujv_info();
}

double GgInfo::SetFaBaoSuiPian(double amount) {
    // NaN is refused because once in the sum it would stay there through every later addition.
    if (!std::isnan(amount)) playerData.fbsp = saturated(playerData.fbsp + amount);
    return wholePart(playerData.fbsp);
}

double GgInfo::GetFaBaoSuiPian(double) const { return wholePart(playerData.fbsp); }

double GgInfo::SetZhuangBeiSuiPian(double amount) {
    // The field keeps the full sum, so fractions from several calls can add up; only the returned
    // value goes through `wholePart`.
    playerData.zbsp += amount;
    return wholePart(playerData.zbsp);
}

double GgInfo::GetZhuangBeiSuiPian() const { return wholePart(playerData.zbsp); }

// ------------------------------------------------------------------ stage

void GgInfo::SetGuanQiaShouLingAdd() {
    // `gq2` runs from 1 to 9: 8 becomes 9, and 9 moves on to the next `gq1` with `gq2` back at 1.
    if (playerData.gq2 + 1 >= 10) {
        playerData.gq1 += 1;
        playerData.gq2 = 1;
    } else {
        playerData.gq2 += 1;
    }
}

// `gq1` 2 with `gq2` 3 gives 13. As `gq2` stops at 9 when advanced above, the step from 1/9 to 2/1
// goes from 9 to 11.
double GgInfo::stageNumber() const { return (playerData.gq1 - 1) * 10 + playerData.gq2; }

// ------------------------------------------------------------------- pets

PetRecord* GgInfo::GetChongWuObj(std::string_view name) {
    // A name not yet owned is created from its catalogue row, so a mere look-up can add a pet and
    // ask for a write; null means the catalogue lacks the name. Fetch the pointer again after any
    // call that may add a pet, since growing the list can move its entries.
    auto& pets = playerData.pets;
    // The last entry of the name (reverse iterators: clang 14 lacks the views).
    for (auto it = pets.rbegin(); it != pets.rend(); ++it)
        if (it->name == name) return &*it;

    const CompanionRow* row = petRowByName(name);
    if (!row) return nullptr;
    // Starting at the first row gives a rarity that the table lacks a usable aptitude instead of a
    // null pointer.
    const PetAptitude* apt = &kPetAptitudeByRarity[0];
    for (const PetAptitude& a : kPetAptitudeByRarity)
        if (a.xyd == row->xyd) apt = &a;

    PetRecord p;
    p.name = std::string(name);
    p.sname = "";
    p.tlzz = apt->tlzz;
    p.gjzz = apt->gjzz;
    p.fyzz = apt->fyzz;
    p.jn = std::string(row->jn);
    p.dh = 100;
    p.cz = apt->cz;
    p.c = "";
    pets.push_back(std::move(p));
    changes_.baocunshujv_info();  // the new record is the player's from now on
    return &pets.back();
}

// ----------------------------------------------------------- battle slots

void GgInfo::SetWarPet(int slot, double index) {
    // A slot without a field is ignored. The index is stored unchecked; `GetWarPetIndex` later
    // treats one outside the catalogue as not set.
    if (double* v = playerData.numbered(PlayerRecord::Numbered::PetSlot, slot)) *v = index;
}

void GgInfo::SetWarPlayer(int slot, double index) {
    if (double* v = playerData.numbered(PlayerRecord::Numbered::PartnerSlot, slot)) *v = index;
}

namespace {

// The stored catalogue row of a slot, or -1 when the slot is empty, missing
// or holds no row of a catalogue of `rows` rows.
int storedRow(const double* v, int rows) {
    if (!v || *v == -1) return -1;
    const double d = *v;
    // With 10 rows, 10 and 2.5 are both refused. NaN passes the two range tests but differs from
    // everything, so the last test catches it before the cast.
    if (d < 0 || d >= rows || d != wholePart(d)) return -1;
    return static_cast<int>(d);
}

}  // namespace

int GgInfo::GetWarPetIndex(int slot) const {
    const int row = storedRow(playerData.numbered(PlayerRecord::Numbered::PetSlot, slot),
                              static_cast<int>(cwdata.size()));
    if (row >= 0) return row;
    // Slot 1 without a usable row falls back to row 0 once `ktcw` holds 1; the other slots have no
    // such fallback.
    if (slot == 1 && ArrayHas(playerData.ktcw, 1.0)) return 0;
    return -1;
}

int GgInfo::GetWarPlayerIndex(int slot) const {
    const int row = storedRow(playerData.numbered(PlayerRecord::Numbered::PartnerSlot, slot),
                              static_cast<int>(hbdata.size()));
    if (row >= 0) return row;
    // Here the slot number doubles as the row: slot 2 without a usable row gives row 2 when `ktp`
    // holds 2. The range test keeps the result a valid index into `hbdata`.
    if (slot >= 0 && slot < static_cast<int>(hbdata.size()) &&
        ArrayHas(playerData.ktp, static_cast<double>(slot)))
        return slot;
    return -1;
}

}  // namespace xiyou
