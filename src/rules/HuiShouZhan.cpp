/*
 * Turns removed items into JSON texts in the player record and back. The record's list is the
 * shared state: put appends at its end, so reading it backwards gives the newest first, and
 * restore maps a place in that view to a stored one through storedIndex. Texts are parsed anew at
 * each use; those too old or unreadable are passed over until prune deletes them.
 */
#include "rules/HuiShouZhan.h"

#include "rules/PlayerRecord.h"
#include "rules/RecordChanges.h"

namespace xiyou {

namespace {

std::optional<HuiShouZhan::Entry> parseEntry(const std::string& text) {
    // Parsing without exceptions turns broken text into a discarded value, which the object test
    // then refuses.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("item");
    if (it == j.end()) return std::nullopt;
    auto item = Item::fromJson(*it);
    if (!item) return std::nullopt;
    HuiShouZhan::Entry e;
    e.item = std::move(*item);
    e.time = j.value("t", 0.0);
    e.slot = j.value("slot", -1);
    e.fragments = j.value("sp", 0.0);
    return e;
}

std::string writeEntry(const HuiShouZhan::Entry& e) {
    Json j = Json::object();
    j["t"] = e.time;
    j["slot"] = e.slot;
    j["sp"] = e.fragments;
    j["item"] = e.item.toJson();
    return j.dump();
}

bool fresh(const HuiShouZhan::Entry& e, double now) {
    // An entry exactly 86400 seconds old is already out.
    return now - e.time < HuiShouZhan::kKeepSeconds;
}

}  // namespace

HuiShouZhan::HuiShouZhan(PlayerRecord& record, Daojvlan& daojvlan, RecordChanges& changes)
    : record_(record), daojvlan_(daojvlan), changes_(changes) {}

std::vector<HuiShouZhan::Entry> HuiShouZhan::entries(double now) const {
    std::vector<Entry> out;
    for (auto it = record_.hsz.rbegin(); it != record_.hsz.rend(); ++it) {
        auto e = parseEntry(*it);
        if (e && fresh(*e, now)) out.push_back(std::move(*e));
    }
    return out;
}

int HuiShouZhan::storedIndex(double now, int index) const {
    if (index < 0) return -1;
    int seen = 0;
    for (int i = static_cast<int>(record_.hsz.size()) - 1; i >= 0; --i) {
        auto e = parseEntry(record_.hsz[static_cast<std::size_t>(i)]);
        // Skipped entries take no number, so the index means the same as in entries(). With stored
        // texts old, good, broken, good, index 0 gives 3, index 1 gives 1 and index 2 gives -1.
        if (!e || !fresh(*e, now)) continue;
        if (seen++ == index) return i;
    }
    return -1;
}

void HuiShouZhan::put(double now, Item item, int slot, double fragments) {
    record_.hsz.push_back(writeEntry({now, slot, fragments, std::move(item)}));
    prune(now);
    // The newest entry is at the end, so the cut takes the front: 201 entries lose the first one.
    if (record_.hsz.size() > kMaxEntries) {
        record_.hsz.erase(record_.hsz.begin(),
                          record_.hsz.end() - static_cast<std::ptrdiff_t>(kMaxEntries));
    }
    changes_.baocunshujv_info();
}

bool HuiShouZhan::prune(double now) {
    const auto before = record_.hsz.size();
    std::erase_if(record_.hsz, [&](const std::string& t) {
        auto e = parseEntry(t);
        return !e || !fresh(*e, now);
    });
    if (record_.hsz.size() == before) return false;
    changes_.baocunshujv_info();
    return true;
}

HuiShouZhan::Restore HuiShouZhan::restore(double now, int index) {
    const int at = storedIndex(now, index);
    if (at < 0) return Restore::Gone;
    auto e = parseEntry(record_.hsz[static_cast<std::size_t>(at)]);
    if (!e) return Restore::Gone;
    // Every refusal comes before the first change, so a refused restore leaves record and
    // inventory as they were.
    if (e->fragments > record_.zbsp) return Restore::FragmentsSpent;
    SlotList& inv = daojvlan_.daojvlan;
    int slot = e->slot;
    if (slot < 0 || slot >= static_cast<int>(inv.size()) || inv[static_cast<std::size_t>(slot)]) {
        slot = daojvlan_.firstFreeSlot();
    }
    if (slot < 0) return Restore::Full;
    inv[static_cast<std::size_t>(slot)] = std::move(e->item);
    record_.zbsp -= e->fragments;
    record_.hsz.erase(record_.hsz.begin() + at);
    changes_.baocunshujv_info();
    changes_.baocunshujv_daojulan();
    return Restore::Restored;
}

}  // namespace xiyou
