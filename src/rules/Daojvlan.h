#pragma once
// Daojvlan: the item catalogue `wupinku`, the player's inventory `daojvlan`
// and the equipment bar `zhuangbeilan`. One per Game; lives for the whole run.
//
// Every item exists as an `Item`: the pair [catalogue number, attribute map].
// The map is kept as an ordered JSON object so that keys we do not know are
// carried along and written back in their order, and optional keys (a weapon
// has no `fy`, `lock` appears only once the player locked something) stay
// optional. Read stats through the accessors: a missing or non-numeric key
// reads as 0, so a stat sum never trips over a weapon.
//
// The mutators below keep the inventory's invariants (a consumable occupies
// one slot, equipment never stacks, the first free slot is the lowest empty
// index, placed catalogue rows are independent copies) and ask for the
// inventory or bar file to be written (`baocunshujv_daojulan` /
// `baocunshujv_zhuangbeilan` of RecordChanges) whenever they changed something. The write
// itself happens when the running handler returns to the loop.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xiyou {

class RecordChanges;

using Json = nlohmann::ordered_json;

// Item kinds that carry a level in their name ("zb-wuqi40").
enum class EquipKind { None = -1, TouKui = 0, ShenTi = 1, WuQi = 2 };

struct Item {
    double number = 0;           // catalogue number: groups items for sorting
    Json data = Json::object();  // daojvname, daojvshuliang, daojvtubiao, ...

    Item() = default;
    Item(double number, Json data) : number(number), data(std::move(data)) {}

    // --- typed reads; a missing key or one of another type gives the fallback ---
    std::string name() const { return text("daojvname"); }
    double count() const { return num("daojvshuliang"); }
    std::string pz() const { return text("pz"); }
    int lock() const { return static_cast<int>(num("lock")); }  // missing: 0
    std::string icon() const { return text("daojvtubiao"); }
    std::string miaoshu() const { return text("daojvmiaoshu"); }
    // First line of the description: the name the player sees.
    std::string displayName() const;
    bool has(std::string_view key) const { return data.contains(key); }
    double num(std::string_view key, double fallback = 0) const;
    std::string text(std::string_view key, std::string fallback = {}) const;

    // --- writes ---
    void setCount(double n) { setNum("daojvshuliang", n); }
    void setLock(int v) { setNum("lock", v); }
    void setPz(std::string v) { data["pz"] = std::move(v); }
    // Stores a whole value as a JSON integer, anything else as a real.
    void setNum(std::string_view key, double v);

    // --- the pair form of the save files ---
    Json toJson() const;
    // A record read back from a file: a list whose first element is a number
    // and whose second is a map holding a text `daojvname`. Anything else
    // gives nothing (the caller decides what a malformed slot means).
    static std::optional<Item> fromJson(const Json& j);

    bool operator==(const Item& o) const { return number == o.number && data == o.data; }
};

// An empty slot is nothing; a filled one holds one record.
using Slot = std::optional<Item>;
using SlotList = std::vector<Slot>;

// Slot lists as the save files hold them: a JSON list, `null` for an empty slot.
Json slotsToJson(const SlotList& slots);
// Nothing when the value is not a list (the file then counts as unreadable).
// An entry that is neither `null` nor a record reads as an empty slot and its
// position is named in `dropped` when given.
std::optional<SlotList> slotsFromJson(const Json& j, std::vector<std::string>* dropped = nullptr);

class Daojvlan {
public:
    static constexpr int kBarSize = 4;       // helmet, body armour, weapon, spare
    static constexpr int kStartSlots = 200;  // size of the starting inventory

    explicit Daojvlan(RecordChanges& changes);
    Daojvlan(const Daojvlan&) = delete;
    Daojvlan& operator=(const Daojvlan&) = delete;

    // The fixed catalogue of 72 rows, in handbook order.
    const std::vector<Item> wupinku;
    // The starting inventory: 200 empty slots.
    const SlotList csdaojvlan;
    // The inventory (at least 192 slots once loaded) and the equipment bar
    // (exactly four slots: 0 helmet, 1 body armour, 2 weapon, 3 always empty).
    SlotList daojvlan;
    SlotList zhuangbeilan;

    // --- catalogue look-ups ---
    // The row whose `daojvname` equals the name exactly, or nothing.
    const Item* findWuPin(std::string_view name) const;
    int wupinIndex(std::string_view name) const;  // row number, -1 if unknown
    // An independent copy of the row with its count set (nothing if unknown).
    std::optional<Item> wupinCopy(std::string_view name, double count = 1) const;

    // --- inventory queries ---
    int firstFreeSlot() const;                     // -1 when full
    int firstSlotOf(std::string_view name) const;  // -1 when no slot holds it
    double countOf(std::string_view name) const;   // sum over all slots, 0 if none
    int freeSlotCount() const;

    // --- inventory changes; each asks for the inventory file to be written
    //     when it changed something, and says whether it did ---
    // n > 0 adds to the first slot of that name, or puts a catalogue copy with
    // count n into the first free slot (unknown name or full: nothing).
    // n <= 0 takes |n| from the first slot of that name, emptying it when it
    // holds |n| or less (nothing when no slot holds the name).
    bool changeCount(std::string_view name, double n);
    // A catalogue copy (count 1, no quality) into the first free slot, even
    // when a slot of that name exists: equipment does not stack.
    bool addWuPinCopy(std::string_view name);
    // Puts a record (a generated piece) into the first free slot; the slot
    // index, or -1 when the inventory is full and the record was not stored.
    int placeRecord(Item item);
    // Empties one slot (out of range or already empty: nothing).
    bool clearSlot(int index);
    // Sets a slot's lock flag (0 or 1).
    bool setSlotLock(int index, int lock);
    // The bag's test controls: the records packed to the front, highest
    // catalogue number first, the slots kept.
    bool compactByNumberDescending();
    // The inventory read back from a kept copy: loaded as the reader loads
    // it (loadDaojvlan), and written.
    void restoreDaojvlan(SlotList slots, int minSlots);
    // The bag's 保存: the inventory and the bar are written as they stand.
    void saveInventoryAndBar();

    // --- equipment names ---
    // Every name that begins with "zb-" is equipment, known kind or not.
    static bool isEquipment(std::string_view name) { return name.starts_with("zb-"); }
    // The kind prefix the name begins with, checked helmet, body, weapon.
    static EquipKind equipKind(std::string_view name);
    // The level after the kind prefix (for a "zb-" name of another kind, the
    // whole number it ends with); -1 when the name is no equipment name.
    // Leading digits are read, none read as 0.
    static int equipLevel(std::string_view name);
    // Bar slot of a piece: 0 helmet, 1 body armour, 2 weapon, -1 otherwise.
    static int barSlotOf(std::string_view name);
    // Icon of generated equipment: "10" + variant + kind code, variant the
    // level band plus one wrapping after sixteen ("1005000" for weapon 40).
    static std::string equipIcon(EquipKind kind, int level);
    // "zb-toukui" / "zb-shenti" / "zb-wuqi".
    static const char* equipPrefix(EquipKind kind);

    // --- loading (called by the save readers) ---
    // Refreshes a record from the catalogue by its name: catalogue names take
    // the row's icon, description, stacking flag and serial (a stored
    // quality is kept: generated pieces of levels 0 to 150 carry catalogue
    // names) and, on the bar, lose their lock; generated equipment names get
    // their icon from the equipment rule; other names are left as stored.
    void relink(Item& item, bool onBar) const;
    // The inventory becomes `slots` padded with empty slots to `minSlots`
    // (a longer list is kept), every record re-linked.
    void loadDaojvlan(SlotList slots, int minSlots);
    // The bar becomes `slots`, every record re-linked; a list shorter than
    // four is filled up with empty slots, a longer one is kept.
    void loadZhuangbeilan(SlotList slots);

private:
    RecordChanges& changes_;
};

}  // namespace xiyou
