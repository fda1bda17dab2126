// GgInfo: what the inventory screen does to the inventory and the bar, and
// the use of consumables (gourd, treasure map, 要诀 books, ascension pill).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "engine/Rng.h"
#include "rules/GgInfo.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"

namespace xiyou {

namespace {

// "12" for 12, "12.5" for 12.5: figures as the detail panel prints them.
std::string figure(double v) {
    // The finite test and the bound of 1e15 keep the cast within long long, since casting a larger
    // value or a NaN is undefined.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    // std::to_string prints six decimals, so 12.5 arrives as "12.500000". Stripping stops at the
    // point, which protects the zeros of the whole part.
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Level 37 gives 3, and a level from 1 to 9 gives 0.
int bandOf(const Item& item) {
    const int level = Daojvlan::equipLevel(item.name());
    return level <= 0 ? 0 : level / 10;
}

}  // namespace

void GgInfo::setDecomposeFlags(const std::array<bool, 6>& byRank) {
    bool changed = false;
    // The loop stays within 0 to 5, so decomposeFlag never answers null here and the pointer can
    // be used untested.
    for (int rank = 0; rank < 6; ++rank) {
        double* flag = decomposeFlag(rank);
        const double want = byRank[static_cast<std::size_t>(rank)] ? 1 : 0;
        if (*flag == want) continue;
        *flag = want;
        changed = true;
    }
    if (changed) changes_.baocunshujv_info();
}

// Ranks and field numbers run in opposite directions: rank 0 is fj6 and rank 5 is fj1. The pointer
// leads into playerData, so a write through it changes the record and the caller has to save.
double* GgInfo::decomposeFlag(int rank) {
    switch (rank) {
        case 0:
            return &playerData.fj6;
        case 1:
            return &playerData.fj5;
        case 2:
            return &playerData.fj4;
        case 3:
            return &playerData.fj3;
        case 4:
            return &playerData.fj2;
        case 5:
            return &playerData.fj1;
        default:
            return nullptr;
    }
}

// ------------------------------------------------------------ the bar

bool GgInfo::wearSlot(int slot) {
    SlotList& inv = daojvlan_.daojvlan;
    if (slot < 0 || slot >= static_cast<int>(inv.size()) || !inv[slot]) return false;
    const std::string name = inv[slot]->name();
    const int bar = Daojvlan::barSlotOf(name);
    if (bar < 0 || bar >= static_cast<int>(daojvlan_.zhuangbeilan.size())) return false;
    Slot& worn = daojvlan_.zhuangbeilan[bar];
    // An occupied bar slot only accepts a piece of the same kind, while an empty one takes
    // whatever barSlotOf sends there.
    if (worn && Daojvlan::equipKind(worn->name()) != Daojvlan::equipKind(name)) return false;
    // The worn piece lands in the slot the new one came from, so no free inventory slot is needed.
    // Both lists change, hence the two saves.
    std::swap(worn, inv[slot]);
    changes_.baocunshujv_daojulan();
    changes_.baocunshujv_zhuangbeilan();
    return true;
}

GgInfo::ItemOutcome GgInfo::wearOrUse(int slot) {
    SlotList& inv = daojvlan_.daojvlan;
    if (slot < 0 || slot >= static_cast<int>(inv.size()) || !inv[slot]) return {};
    ItemOutcome out;
    if (Daojvlan::isEquipment(inv[slot]->name())) {
        wearSlot(slot);
        // The sums in playerData depend on the bar, so they are taken after the swap. If wearSlot
        // refused, this merely computes them again from the same pieces.
        refreshEquipmentSums();
    } else {
        out = useItem(slot);
    }
    // wearSlot saves the two lists but not the record. refreshEquipmentSums and some prizes of the
    // treasure map change playerData without a save of their own, so this call has to come after
    // both branches.
    changes_.baocunshujv_info();
    return out;
}

// One pass swaps in each piece that beats what is worn at that moment. With level 10 worn and
// levels 20 and 30 in the inventory, 20 goes on and 10 takes its slot, then 30 goes on and 20
// takes that one. The sums in playerData are not refreshed here.
void GgInfo::wearBest() {
    SlotList& inv = daojvlan_.daojvlan;
    bool moved = false;
    for (std::size_t i = 0; i < inv.size(); ++i) {
        if (!inv[i]) continue;
        const std::string name = inv[i]->name();
        const int bar = Daojvlan::barSlotOf(name);
        if (bar < 0 || bar >= static_cast<int>(daojvlan_.zhuangbeilan.size())) continue;
        Slot& worn = daojvlan_.zhuangbeilan[bar];
        // Level alone decides, not quality or stats. On equal levels the worn piece stays.
        const bool better =
            !worn || (Daojvlan::equipKind(worn->name()) == Daojvlan::equipKind(name) &&
                      Daojvlan::equipLevel(worn->name()) < Daojvlan::equipLevel(name));
        if (!better) continue;
        std::swap(worn, inv[i]);
        moved = true;
    }
    if (moved) {
        changes_.baocunshujv_daojulan();
        changes_.baocunshujv_zhuangbeilan();
    }
}

// ------------------------------------------------------------ the grid

double GgInfo::decomposeAll(const std::array<bool, 6>& tickedByRank,
                            std::vector<std::pair<int, Item>>* removed) {
    SlotList& inv = daojvlan_.daojvlan;
    double gained = 0;
    bool any = false;
    for (std::size_t i = 0; i < inv.size(); ++i) {
        // Locked pieces and everything that is not equipment are passed over before the ticks are
        // looked at.
        if (!inv[i] || !Daojvlan::isEquipment(inv[i]->name()) || inv[i]->lock() != 0) continue;
        // A piece without a quality goes whatever is ticked; an empty or an
        // unknown quality reads as white.
        if (inv[i]->has("pz")) {
            const int rank = qualityRank(inv[i]->pz());
            if (rank < 0 || rank > 5 || !tickedByRank[static_cast<std::size_t>(rank)]) continue;
        }
        // The gain is read before the piece is moved out, because bandOf needs its name. Pieces of
        // level 37 and 62 give 3 + 6 = 9.
        gained += bandOf(*inv[i]);
        // The caller may pass null. Otherwise it gets each piece with the slot index it had, and
        // takes over its contents.
        if (removed) removed->emplace_back(static_cast<int>(i), std::move(*inv[i]));
        inv[i].reset();
        any = true;
    }
    // The test is on any and not on gained: pieces below level 10 yield 0 but have still left the
    // inventory, which must be saved.
    if (any) {
        playerData.zbsp += gained;
        changes_.baocunshujv_info();
        changes_.baocunshujv_daojulan();
    }
    return gained;
}

void GgInfo::sortDaojvlan() {
    SlotList& inv = daojvlan_.daojvlan;
    SlotList records;
    for (Slot& s : inv) {
        // Only filled slots are collected, so the gaps close and the empty slots end up behind the
        // records.
        if (s) records.push_back(std::move(s));
    }
    // Records with the same number keep the order they had in the grid.
    std::stable_sort(records.begin(), records.end(),
                     [](const Slot& a, const Slot& b) { return a->number < b->number; });
    // The size is the largest of the three, so the resize only adds empty slots and never cuts a
    // record off. Three records fill up to at least 192 slots, while 200 records keep at least
    // 200.
    const std::size_t size =
        std::max(records.size(), std::max(daojvlan_.csdaojvlan.size(), std::size_t{192}));
    records.resize(size);
    if (records != inv) {
        inv = std::move(records);
        changes_.baocunshujv_daojulan();
    }
}

GgInfo::ItemOutcome GgInfo::repairTowerSets() {
    ItemOutcome out;
    // A helmet whose name begins with the set's helmet name; the level must
    // end there, so that a level-100 helmet is not taken for a level-10 one.
    auto holds = [&](const std::string& helmet) {
        auto same = [&](const Slot& s) {
            if (!s) return false;
            const std::string name = s->name();
            if (!name.starts_with(helmet)) return false;
            // The cast matters: std::isdigit is undefined for negative values, which bytes of
            // UTF-8 text can have where char is signed.
            return name.size() == helmet.size() ||
                   !std::isdigit(static_cast<unsigned char>(name[helmet.size()]));
        };
        return std::any_of(daojvlan_.daojvlan.begin(), daojvlan_.daojvlan.end(), same) ||
               std::any_of(daojvlan_.zhuangbeilan.begin(), daojvlan_.zhuangbeilan.end(), same);
    };
    // Each number from 0 to 15 found in wst stands for a set of level c * 10, so 7 means the
    // level-70 set.
    for (int c = 0; c <= 15; ++c) {
        if (!ArrayHas(playerData.wst, c)) continue;
        const std::string lv = std::to_string(c * 10);
        // The helmet stands for the whole set, in the inventory or on the bar. If it is there
        // nothing is added; if it is missing all three pieces are.
        if (holds("zb-toukui" + lv)) continue;
        for (const char* prefix : {"zb-toukui", "zb-shenti", "zb-wuqi"}) {
            const std::string name = prefix + lv;
            // A piece that could not be added is handed to the caller in overflow. A name without
            // a copy is dropped.
            if (!daojvlan_.addWuPinCopy(name)) {
                if (auto copy = daojvlan_.wupinCopy(name, 1)) out.overflow.push_back(*copy);
            }
        }
    }
    return out;
}

// ------------------------------------------------------------ item use

std::optional<Item> GgInfo::addOrOverflow(std::string_view name, double n) {
    // An empty answer means that nothing is left over, either because n was not positive or
    // because the count was taken in. Otherwise the full n comes back as one item for the caller
    // to place.
    if (n <= 0 || daojvlan_.changeCount(name, n)) return std::nullopt;
    return daojvlan_.wupinCopy(name, n);  // unknown names: nothing to keep
}

GgInfo::ItemOutcome GgInfo::useItem(int slot) {
    ItemOutcome out;
    SlotList& inv = daojvlan_.daojvlan;
    if (slot < 0 || slot >= static_cast<int>(inv.size()) || !inv[slot]) return out;
    // The name is copied because takeOne may empty the slot while the effect is still running.
    const std::string name = inv[slot]->name();
    if (Daojvlan::isEquipment(name)) return out;

    auto keep = [&](std::optional<Item> rest) {
        if (rest) out.overflow.push_back(std::move(*rest));
    };
    auto takeOne = [&] {
        // The used unit comes from the used slot, so a last unit always
        // empties the slot before the outcome lands.
        Item& held = *inv[slot];
        // The reference to the held item is dead once the slot is reset, so it stays inside this
        // helper.
        if (held.count() > 1) {
            held.setCount(held.count() - 1);
        } else {
            inv[slot].reset();
        }
        changes_.baocunshujv_daojulan();
    };

    // The effects of the items that do something, tested in this order;
    // any other item only says it is still to come.
    struct Effect {
        std::function<bool(const std::string&)> matches;
        std::function<void()> use;
    };
    // The effects capture locals of this call by reference, so they must not be kept beyond it.
    const Effect effects[] = {
        // The gourd: one to three aptitude pills.
        {[](const std::string& n) { return n == "dj-xhl"; },
         [&] {
             takeOne();
             // A roll of 0 gives three pills, 1 or 2 gives two, and anything higher gives one.
             const int r = rng_.range(0, 9);
             const int n = r == 0 ? 3 : r <= 2 ? 2 : 1;
             keep(addOrOverflow("dj-lszzd", n));
             out.msgs.push_back("打开仙葫芦：获得" + std::to_string(n) + "个资质丹！");
         }},
        // The treasure map: the dig's table.
        {[](const std::string& n) { return n == "dj-bt"; },
         [&] {
             takeOne();
             // The dig is counted whatever it brings, even when the place turns out to be empty.
             playerData.btsl += 1;
             changes_.baocunshujv_info();
             const int r = rng_.range(0, 99);
             // A single roll picks the prize, and the bounds must stay in rising order because
             // each branch relies on the ones before it. A roll of 9 is equipment, 10 an empty
             // place, 45 treasure fragments and 75 a book.
             if (r < 10) {
                 // One minute of idle drops: the quality roll, the stage level, the
                 // decompose switches, and fragments when the inventory is full.
                 GetZBByMin(1);
                 out.msgs.push_back("挖到宝藏：获得1件装备！");
             } else if (r < 20) {
                 out.msgs.push_back("来到宝藏地点发现空空如也！");
             } else if (r < 30) {
                 // The same roll also sets the number: 20 gives three pills, 21 and 22 give two,
                 // and 23 to 29 give one. Moving this band means moving these bounds too.
                 const int n = r < 21 ? 3 : r < 23 ? 2 : 1;
                 keep(addOrOverflow("dj-lszzd", n));
                 out.msgs.push_back("挖到宝藏：获得" + std::to_string(n) + "个资质丹！");
             } else if (r < 50) {
                 // Rounded down, so only whole fragments are added and shown.
                 const double n = std::floor(GetNowFaBaoSuiPian(30 + rng_.range(0, 29)));
                 playerData.fbsp += n;
                 out.msgs.push_back("挖到宝藏：获得" + figure(n) + "法宝碎片！");
             } else if (r < 60) {
                 // Equipment fragments have a lower limit, applied after rounding: 3200.7 becomes
                 // 3200 and then 5000.
                 const double n =
                     std::max(5000.0, std::floor(GetNowZhuangBeiShuiPian(30 + rng_.range(0, 29))));
                 playerData.zbsp += n;
                 out.msgs.push_back("挖到宝藏：获得" + figure(n) + "装备碎片！");
             } else if (r < 90) {
                 const int k = rng_.range(1, 12);
                 std::string bookName;
                 std::string bookTitle;
                 for (const Item& row : daojvlan_.wupinku) {
                     // The books are found by item number, so a roll of 5 looks for row 205. The
                     // first match supplies both the name for the inventory and the title for the
                     // message.
                     if (row.number == 200 + k) {
                         bookName = row.name();
                         bookTitle = row.displayName();
                         break;
                     }
                 }
                 keep(addOrOverflow(bookName, 1));
                 out.msgs.push_back("挖到宝藏：获得1个灵兽要诀！");
                 out.msgs.push_back("获得灵兽要诀[" + bookTitle + "]！");
             } else {
                 const int n = 2000 + rng_.range(0, 499);
                 playerData.mxy += n;
                 out.msgs.push_back("挖到宝藏：获得" + std::to_string(n) + "仙玉！");
             }
         }},
        // The pet skill books are learned on the pet screen.
        {[](const std::string& n) { return n.starts_with("dj-lsyj-"); },
         [&] { out.msgs.push_back("需至灵宠界面，使用领悟功能！"); }},
        // The ascension pill.
        {[](const std::string& n) { return n == "dj-jzxd"; },
         [&] {
             takeOne();
             out.msgs.push_back("服下九转仙丹，成功飞升！");
             ascend();  // without its level condition
         }},
    };
    // The first match ends the search. An item without an effect only brings the message, and its
    // count stays as it was.
    for (const Effect& e : effects) {
        if (!e.matches(name)) continue;
        e.use();
        return out;
    }
    out.msgs.push_back("开发中，敬请期待");
    return out;
}

// ------------------------------------------------------------ the detail panel

std::string GgInfo::detailText(const Item& item) {
    std::string t = item.miaoshu();
    const std::pair<const char*, const char*> stats[] = {
        {"sm", "生命值+"}, {"gj", "攻击值+"}, {"fy", "防御值+"}};
    for (const auto& [key, word] : stats) {
        // A stat of zero is left out here, while the numbered attributes below are printed
        // whenever the key is present.
        if (item.has(key) && item.num(key) != 0)
            t += std::string("\r\n") + word + figure(item.num(key));
    }
    std::string extra;
    const std::pair<const char*, const char*> attrs[] = {
        {"ll", "力量+"}, {"tz", "体质+"}, {"nl", "耐力+"}};
    // The number is the outer loop, so the order is ll1, tz1, nl1, then ll2 and so on.
    for (int line = 1; line <= 3; ++line) {
        for (const auto& [key, word] : attrs) {
            const std::string k = key + std::to_string(line);
            if (item.has(k)) extra += std::string("\r\n") + word + figure(item.num(k));
        }
    }
    // Each entry in extra begins with its own line break, so the separator stands on a line by
    // itself and appears only when something follows it.
    if (!extra.empty()) t += "\r\n===============" + extra;
    return t;
}

}  // namespace xiyou
