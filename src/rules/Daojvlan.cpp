/*
 * Keeps item records as a number plus a JSON attribute map, finds them by exact `daojvname`, and
 * edits the bag as a list of optional slots. Saved JSON passes through `slotsFromJson` into
 * `loadDaojvlan` or `loadZhuangbeilan`, where `relink` refreshes each record from the catalogue
 * before the list replaces the current one. The bag mutators find a slot, change it, and then ask
 * `changes_` for a write; a call that fails asks for none. The two load functions ask for no write
 * themselves, so restoring a kept copy adds that request.
 */
#include "rules/Daojvlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "rules/RecordChanges.h"
#include "rules/tables/WuPinKu.h"

namespace xiyou {

// ---------------------------------------------------------------- Item

std::string Item::displayName() const {
    // Cutting at the first CR or LF, whichever comes first, leaves no stray CR from a "\r\n"
    // break. A missing description gives an empty name.
    const std::string m = miaoshu();
    const auto cut = m.find_first_of("\r\n");
    return cut == std::string::npos ? m : m.substr(0, cut);
}

double Item::num(std::string_view key, double fallback) const {
    const auto it = data.find(key);
    // The type is tested first because `get<double>` throws on a string or null. A numeric text
    // such as "5" therefore gives the fallback, not 5.
    if (it == data.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

std::string Item::text(std::string_view key, std::string fallback) const {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

namespace {
// 3.0 is stored as 3 and 2.5 stays a real. The bound of 9.0e15 lies just under 2^53, where doubles
// still hold every whole number exactly, and keeps the cast well inside the int64 range.
Json numberJson(double v) {
    // Whole values are written as integers, as the game's own files hold them.
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15) {
        return Json(static_cast<std::int64_t>(v));
    }
    return Json(v);
}
}  // namespace

// An existing key keeps its place in the ordered map; a new one goes to the end.
void Item::setNum(std::string_view key, double v) { data[std::string(key)] = numberJson(v); }

Json Item::toJson() const { return Json::array({numberJson(number), data}); }

std::optional<Item> Item::fromJson(const Json& j) {
    // The checks build on each other: the size must be known before `j[0]` and `j[1]` are read,
    // and the object type before `find`. The whole map is then copied, unknown keys included.
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    if (!j[0].is_number() || !j[1].is_object()) return std::nullopt;
    const auto name = j[1].find("daojvname");
    if (name == j[1].end() || !name->is_string()) return std::nullopt;
    const double n = j[0].get<double>();
    if (!std::isfinite(n)) return std::nullopt;
    return Item(n, j[1]);
}

// Each slot gives exactly one element, so slot indexes survive a round trip through
// `slotsFromJson`.
Json slotsToJson(const SlotList& slots) {
    Json out = Json::array();
    for (const Slot& s : slots) out.push_back(s ? s->toJson() : Json(nullptr));
    return out;
}

// The result has as many slots as the list has entries. For example `[null, 5, [3, {"daojvname":
// "a"}]]` gives empty, empty, filled, and appends "[1]" to `dropped`; a plain `null` is not
// reported. `dropped` is added to, not cleared first.
std::optional<SlotList> slotsFromJson(const Json& j, std::vector<std::string>* dropped) {
    if (!j.is_array()) return std::nullopt;
    SlotList out;
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        if (e.is_null()) {
            out.emplace_back();
            continue;
        }
        auto item = Item::fromJson(e);
        // A slot that holds no record reads as empty; the other slots stay.
        if (!item && dropped) dropped->push_back("[" + std::to_string(i) + "]");
        out.emplace_back(std::move(item));
    }
    return out;
}

// ---------------------------------------------------------------- Daojvlan

Daojvlan::Daojvlan(RecordChanges& changes)
    : wupinku(buildWuPinKu()),
      csdaojvlan(kStartSlots),
      daojvlan(csdaojvlan),
      zhuangbeilan(kBarSize),
      changes_(changes) {}

// The first matching row wins. The pointer leads into the const `wupinku`, so it stays valid as
// long as this object lives.
const Item* Daojvlan::findWuPin(std::string_view name) const {
    for (const Item& row : wupinku) {
        if (row.text("daojvname") == name) return &row;
    }
    return nullptr;
}

int Daojvlan::wupinIndex(std::string_view name) const {
    for (std::size_t i = 0; i < wupinku.size(); ++i) {
        if (wupinku[i].text("daojvname") == name) return static_cast<int>(i);
    }
    return -1;
}

std::optional<Item> Daojvlan::wupinCopy(std::string_view name, double count) const {
    const Item* row = findWuPin(name);
    if (!row) return std::nullopt;
    Item copy = *row;  // a deep copy: the catalogue row is never shared
    copy.setCount(count);
    return copy;
}

int Daojvlan::firstFreeSlot() const {
    for (std::size_t i = 0; i < daojvlan.size(); ++i) {
        if (!daojvlan[i]) return static_cast<int>(i);
    }
    return -1;
}

int Daojvlan::firstSlotOf(std::string_view name) const {
    for (std::size_t i = 0; i < daojvlan.size(); ++i) {
        if (daojvlan[i] && daojvlan[i]->text("daojvname") == name) return static_cast<int>(i);
    }
    return -1;
}

// A name can fill several slots, as equipment does, so this sum can exceed what one `changeCount`
// call is able to take: that call works on the first slot alone.
double Daojvlan::countOf(std::string_view name) const {
    double sum = 0;
    for (const Slot& s : daojvlan) {
        if (s && s->text("daojvname") == name) sum += s->count();
    }
    return sum;
}

int Daojvlan::freeSlotCount() const {
    int n = 0;
    for (const Slot& s : daojvlan) n += s ? 0 : 1;
    return n;
}

bool Daojvlan::changeCount(std::string_view name, double n) {
    // NaN must stop here: it would fail both comparisons below and empty the slot.
    if (!std::isfinite(n)) return false;
    const int at = firstSlotOf(name);
    if (at >= 0) {
        Item& item = *daojvlan[at];
        // With 5 in the slot, n = -3 leaves 2, while -5 and -8 both empty it, since 5 > 5 and 5 >
        // 8 are false. The extra 3 of the -8 is not taken from another slot, and the call still
        // returns true.
        if (n > 0) {
            item.setCount(item.count() + n);
        } else if (item.count() > -n) {
            item.setCount(item.count() + n);
        } else {
            daojvlan[at].reset();
        }
        changes_.baocunshujv_daojulan();
        return true;
    }
    // From here on the name is in no slot, so there is nothing to take away. The free slot and the
    // catalogue copy are both secured before anything is written, so either failure leaves the bag
    // as it was.
    if (n <= 0) return false;
    const int free = firstFreeSlot();
    if (free < 0) return false;  // full: the item is lost without a message
    auto copy = wupinCopy(name, n);
    if (!copy) return false;
    daojvlan[free] = std::move(*copy);
    changes_.baocunshujv_daojulan();
    return true;
}

bool Daojvlan::addWuPinCopy(std::string_view name) {
    const int free = firstFreeSlot();
    if (free < 0) return false;
    auto copy = wupinCopy(name, 1);
    if (!copy) return false;
    daojvlan[free] = std::move(*copy);
    changes_.baocunshujv_daojulan();
    return true;
}

// The record is stored as given, without `relink` or a catalogue check. At -1 the record passed in
// is gone with the parameter, so a caller that still needs it must keep a copy.
int Daojvlan::placeRecord(Item item) {
    const int free = firstFreeSlot();
    if (free < 0) return -1;
    daojvlan[free] = std::move(item);
    changes_.baocunshujv_daojulan();
    return free;
}

bool Daojvlan::clearSlot(int index) {
    if (index < 0 || index >= static_cast<int>(daojvlan.size()) || !daojvlan[index]) return false;
    // Only the content goes; the slot itself stays, so the indexes of the other slots do not
    // shift.
    daojvlan[index].reset();
    changes_.baocunshujv_daojulan();
    return true;
}

bool Daojvlan::setSlotLock(int index, int lock) {
    if (index < 0 || index >= static_cast<int>(daojvlan.size()) || !daojvlan[index]) return false;
    // The old flag is not compared, so setting the same value again still asks for a write and
    // returns true.
    daojvlan[index]->setLock(lock);
    changes_.baocunshujv_daojulan();
    return true;
}

// Numbers [2, empty, 7, 2] become [7, 2, 2, empty].
bool Daojvlan::compactByNumberDescending() {
    SlotList records;
    for (const Slot& s : daojvlan) {
        if (s) records.push_back(s);
    }
    // The sort is stable, so records with equal numbers keep their bag order. The comparison
    // dereferences both slots unchecked, which holds because empty ones were left out above.
    std::stable_sort(records.begin(), records.end(),
                     [](const Slot& a, const Slot& b) { return a->number > b->number; });
    records.resize(std::max(daojvlan.size(), records.size()));
    // The comparison must come before the move: a bag already in this order returns false and
    // causes no write.
    if (records == daojvlan) return false;
    daojvlan = std::move(records);
    changes_.baocunshujv_daojulan();
    return true;
}

void Daojvlan::restoreDaojvlan(SlotList slots, int minSlots) {
    loadDaojvlan(std::move(slots), minSlots);
    changes_.baocunshujv_daojulan();
}

void Daojvlan::saveInventoryAndBar() {
    changes_.baocunshujv_daojulan();
    changes_.baocunshujv_zhuangbeilan();
}

// ---------------------------------------------------------------- equipment names

const char* Daojvlan::equipPrefix(EquipKind kind) {
    switch (kind) {
        case EquipKind::TouKui:
            return "zb-toukui";
        case EquipKind::ShenTi:
            return "zb-shenti";
        case EquipKind::WuQi:
            return "zb-wuqi";
        default:
            return "";
    }
}

EquipKind Daojvlan::equipKind(std::string_view name) {
    // None is left out of the loop on purpose: its prefix is "", which every name starts with.
    for (EquipKind k : {EquipKind::TouKui, EquipKind::ShenTi, EquipKind::WuQi}) {
        if (name.starts_with(equipPrefix(k))) return k;
    }
    return EquipKind::None;
}

int Daojvlan::equipLevel(std::string_view name) {
    if (!isEquipment(name)) return -1;
    const EquipKind k = equipKind(name);
    // "zb-wuqi40" leaves "40" and gives 40; "zb-wuqi" leaves nothing and gives 0. For an unknown
    // kind the prefix is empty, so `rest` is the whole name until the branch below replaces it.
    std::string_view rest = name.substr(std::string_view(equipPrefix(k)).size());
    if (k == EquipKind::None) {
        // A kind this build does not know ("zb-xianglian30"): the whole
        // number the name ends with, 0 when there is none.
        std::size_t start = name.size();
        while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
        rest = name.substr(start);
    }
    // Read as the game reads a number out of a text: leading digits, else 0.
    long long v = 0;
    std::size_t i = 0;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
        v = v * 10 + (rest[i] - '0');
        // Checking after each digit caps long numbers at the int maximum before `v` itself can
        // overflow.
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        ++i;
    }
    return static_cast<int>(v);
}

// This relies on the `EquipKind` values being the bar indexes; renumbering the enum would move
// pieces to other slots.
int Daojvlan::barSlotOf(std::string_view name) { return static_cast<int>(equipKind(name)); }

std::string Daojvlan::equipIcon(EquipKind kind, int level) {
    if (level < 0) level = 0;
    // Levels 40 to 49 give variant 5, 150 to 159 give 16, and 160 starts again at 1.
    const int variant = ((level - level % 10) / 10) % 16 + 1;
    // Any kind other than helmet or body armour gets the weapon code, None included, so `relink`
    // tests for None before it calls this.
    const char* code = kind == EquipKind::TouKui   ? "001"
                       : kind == EquipKind::ShenTi ? "003"
                                                   : "000";
    // "10", the variant in two digits (1 to 16), the kind's code.
    std::string icon = "10";
    icon.push_back(static_cast<char>('0' + variant / 10));
    icon.push_back(static_cast<char>('0' + variant % 10));
    icon += code;
    return icon;
}

// ---------------------------------------------------------------- loading

void Daojvlan::relink(Item& item, bool onBar) const {
    const std::string name = item.name();
    if (const Item* row = findWuPin(name)) {
        // The count is not among these keys, so the stored amount survives. A key the row lacks
        // keeps its stored value.
        for (const char* key : {"daojvtubiao", "daojvmiaoshu", "hebing", "daojvxvhao"}) {
            const auto it = row->data.find(key);
            if (it != row->data.end()) item.data[key] = *it;
        }
        // A catalogue copy has no quality; a generated piece of the same name
        // keeps the one it was made with.
        if (!isEquipment(name) || item.pz().empty()) item.setPz("");
        if (onBar) item.setLock(0);
        return;
    }
    // Reached only for names without a catalogue row. Just the icon is rebuilt: "zb-wuqi200" would
    // get variant 20 % 16 + 1 = 5 and so "1005000".
    const EquipKind kind = equipKind(name);
    if (kind != EquipKind::None) item.data["daojvtubiao"] = equipIcon(kind, equipLevel(name));
}

void Daojvlan::loadDaojvlan(SlotList slots, int minSlots) {
    // The size is cast to int so that the comparison is signed; a negative `minSlots` then leaves
    // the list alone instead of turning into a huge size.
    if (static_cast<int>(slots.size()) < minSlots) slots.resize(minSlots);
    for (Slot& s : slots) {
        if (s) relink(*s, false);
    }
    daojvlan = std::move(slots);
}

void Daojvlan::loadZhuangbeilan(SlotList slots) {
    // A short bar from a damaged or hand-made file still gets its four
    // slots: every reader indexes helmet, body armour and weapon directly.
    if (static_cast<int>(slots.size()) < kBarSize) slots.resize(kBarSize);
    for (Slot& s : slots) {
        if (s) relink(*s, true);
    }
    zhuangbeilan = std::move(slots);
}

}  // namespace xiyou
