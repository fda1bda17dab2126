/*
 * Holds the task entries in one growing vector and answers look-ups by name through an index built
 * on first use. Replacing the list only marks the index stale, and the next look-up rebuilds it;
 * an append extends an index that is current. A public look-up first turns the clock's day into
 * the task day, then tests the name's entries with validOn. Where a daily task has no entry for
 * that day, a fresh one can be copied from the name's last entry. The entry pointers handed out
 * lead into the vector, so a later append or replacement can leave them dangling.
 */
#include "rules/RenWuList.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "rules/Numbers.h"
#include "rules/tables/Tasks.h"

namespace xiyou {

using Json = nlohmann::ordered_json;

namespace {

// A missing key counts as success and leaves `out` at its default; only a value that is present
// but no finite number fails, which makes fromJson refuse the whole entry.
bool readNumber(const Json& m, const char* key, double& out) {
    auto it = m.find(key);
    if (it == m.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
    out = it->get<double>();
    return true;
}

bool readText(const Json& m, const char* key, std::string& out) {
    auto it = m.find(key);
    if (it == m.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A day as GetTime writes it: eight digits.
bool isDayText(std::string_view day) {
    if (day.size() != 8) return false;
    for (char c : day) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Eight characters as one number that orders as the texts do (byte by byte).
std::uint64_t dayKey(std::string_view eight) {
    // Copies exactly eight bytes, so the caller must have checked the length. The swap on
    // little-endian machines puts the first character in the highest byte: "20240109" and
    // "20240110" first differ at the seventh character, '0' below '1', so the first key is the
    // smaller.
    std::uint64_t key;
    std::memcpy(&key, eight.data(), sizeof key);
    if constexpr (std::endian::native == std::endian::little) key = __builtin_bswap64(key);
    return key;
}

RenWuEntry fromRow(const RenWuRow& row) {
    RenWuEntry e;
    e.name = std::string(row.name);
    e.cnum = row.cnum;
    e.sd = row.sd;
    return e;
}

}  // namespace

// --------------------------------------------------------------- RenWuEntry

Json RenWuEntry::toJson() const {
    Json m = Json::object();
    m["num"] = numberToJson(num);
    m["cnum"] = numberToJson(cnum);
    m["rq"] = rq;
    m["wc"] = numberToJson(wc);
    m["sd"] = numberToJson(sd);
    // fromJson keeps the five known keys out of `extra`, so for an entry read from a file this
    // loop cannot overwrite the values set above.
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return Json::array({name, std::move(m)});
}

std::optional<RenWuEntry> RenWuEntry::fromJson(const Json& j) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_string() || !j[1].is_object())
        return std::nullopt;
    const Json& m = j[1];
    RenWuEntry e;
    e.name = j[0].get<std::string>();
    if (!readNumber(m, "num", e.num) || !readNumber(m, "cnum", e.cnum) ||
        !readText(m, "rq", e.rq) || !readNumber(m, "wc", e.wc) || !readNumber(m, "sd", e.sd))
        return std::nullopt;
    for (auto it = m.begin(); it != m.end(); ++it) {
        const std::string& k = it.key();
        if (k != "num" && k != "cnum" && k != "rq" && k != "wc" && k != "sd")
            e.extra[k] = it.value();
    }
    return e;
}

// ---------------------------------------------------------------- RenWuList

namespace {

// The task day of a list: `today`, or the latest day a daily entry carries
// when that is later.
std::string scanTaskDay(const std::vector<RenWuEntry>& entries, std::string_view today) {
    std::string_view latest = today;
    if (!isDayText(today)) return std::string(today);
    std::uint64_t latestKey = dayKey(latest);
    for (const RenWuEntry& e : entries) {
        // The cheap tests first: most daily entries are dated today.
        if (!e.isDaily() || e.rq.size() != 8) continue;
        const std::uint64_t key = dayKey(e.rq);
        // Eight characters that are not digits could still give a high key, so a candidate must
        // pass the digit test before it becomes the latest day.
        if (key > latestKey && isDayText(e.rq)) {
            latest = e.rq;
            latestKey = key;
        }
    }
    return std::string(latest);
}

}  // namespace

void RenWuList::setEntries(std::vector<RenWuEntry> list) {
    entries_ = std::move(list);
    indexed_ = false;
}

void RenWuList::resetToTable() {
    std::vector<RenWuEntry> list;
    list.reserve(rwdata.size());
    for (const RenWuRow& row : rwdata) list.push_back(fromRow(row));
    setEntries(std::move(list));
}

// Positions are added in rising order, so a name's list runs from its oldest to its newest entry
// and back() is the last one. Both the rebuild and a single append go through here.
void RenWuList::indexEntry(std::size_t position) const {
    const RenWuEntry& e = entries_[position];
    byName_[e.name].push_back(static_cast<std::uint32_t>(position));
    if (!e.isDaily() || !isDayText(e.rq)) return;
    const std::uint64_t key = dayKey(e.rq);
    if (latestDay_.empty() || key > latestKey_) {
        latestDay_ = e.rq;
        latestKey_ = key;
    }
}

void RenWuList::buildIndex() const {
    byName_.clear();
    latestDay_.clear();
    latestKey_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) indexEntry(i);
    indexed_ = true;
}

const RenWuList::Positions* RenWuList::positionsOf(std::string_view name) const {
    if (!indexed_) buildIndex();
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

// With a daily entry dated "20240107" and a clock at "20240105" the result is "20240107". A text
// that is not eight digits comes back unchanged, before dayKey could read past a short one.
std::string RenWuList::taskDay(std::string_view today) const {
    if (!isDayText(today)) return std::string(today);
    if (!indexed_) buildIndex();
    // Day texts order as their keys, and equal keys are equal texts.
    if (!latestDay_.empty() && latestKey_ > dayKey(today)) return latestDay_;
    return std::string(today);
}

bool RenWuList::mergeFrom(const Json& file, const std::string& clockDay,
                          std::vector<std::string>* dropped) {
    if (!file.is_array()) return false;
    std::vector<RenWuEntry> list;
    list.reserve(file.size() + rwdata.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::optional<RenWuEntry> e = RenWuEntry::fromJson(file[i]);
        if (e) {
            list.push_back(std::move(*e));
        } else if (dropped) {
            dropped->push_back("[" + std::to_string(i) + "]");  // a broken entry is skipped
        }
    }
    // The day comes from the list just read, as the index still describes the old one. If a daily
    // table task has only an entry dated "20240104" and the day is "20240105", that entry stays
    // and the loop below adds a second one dated "20240105".
    const std::string today = scanTaskDay(list, clockDay);
    for (const RenWuRow& row : rwdata) {
        // The table row decides what counts as valid here: a daily row wants
        // an entry dated today, a permanent row any entry of its name.
        bool held = false;
        for (const RenWuEntry& e : list) {
            if (e.name == row.name && (row.sd != 1 || e.rq == today)) {
                held = true;
                break;
            }
        }
        if (held) continue;
        RenWuEntry fresh = fromRow(row);
        if (row.sd == 1) fresh.rq = today;
        list.push_back(std::move(fresh));
    }
    setEntries(std::move(list));
    return true;
}

bool RenWuList::mergeFrom(const nlohmann::json& file, const std::string& today,
                          std::vector<std::string>* dropped) {
    // Plain json sorts its keys, so unknown keys arrive here in alphabetical order, not in the
    // order of the file.
    return mergeFrom(Json(file), today, dropped);
}

Json RenWuList::toJson() const {
    Json a = Json::array();
    for (const RenWuEntry& e : entries_) a.push_back(e.toJson());
    return a;
}

RenWuEntry* RenWuList::firstValid(std::string_view name, std::string_view clockDay) {
    return validOnDay(name, taskDay(clockDay), false);
}

const RenWuEntry* RenWuList::lastValid(std::string_view name, std::string_view clockDay) const {
    return const_cast<RenWuList*>(this)->validOnDay(name, taskDay(clockDay), true);
}

RenWuEntry* RenWuList::validOnDay(std::string_view name, std::string_view today, bool last) {
    const Positions* at = positionsOf(name);
    if (!at) return nullptr;
    if (last) {
        for (auto it = at->rbegin(); it != at->rend(); ++it)
            if (entries_[*it].validOn(today)) return &entries_[*it];
        return nullptr;
    }
    for (const std::uint32_t i : *at)
        if (entries_[i].validOn(today)) return &entries_[i];
    return nullptr;
}

// Callers pass a reference into entries_, which push_back may move, so the fields are copied into
// `fresh` first. They come here only when no entry of the name is valid; a permanent entry is
// valid on any day, so the copied entry is a daily one.
void RenWuList::appendFrom(const RenWuEntry& last, std::string_view day) {
    RenWuEntry fresh;
    fresh.name = last.name;
    fresh.cnum = last.cnum;
    fresh.sd = last.sd;
    fresh.rq = std::string(day);
    entries_.push_back(std::move(fresh));
    // A stale index is left alone, since its rebuild will read this entry too.
    if (indexed_) indexEntry(entries_.size() - 1);
}

RenWuEntry* RenWuList::entryFor(std::string_view name, std::string_view clockDay, bool last,
                                bool* appended) {
    const ValidEntries found = entriesFor(name, clockDay, appended);
    return last ? found.last : found.first;
}

RenWuList::ValidEntries RenWuList::entriesFor(std::string_view name, std::string_view clockDay,
                                              bool* appended) {
    // An entry appended here is dated the task day itself, which leaves the
    // task day as it was.
    const std::string today = taskDay(clockDay);
    // The name's entries find the first and last valid ones and its last
    // entry; with none valid, the appended entry is the only valid one.
    ValidEntries found;
    if (appended) *appended = false;
    const Positions* at = positionsOf(name);
    if (!at || at->empty()) return found;
    for (const std::uint32_t i : *at) {
        RenWuEntry& e = entries_[i];
        if (!e.validOn(today)) continue;
        if (!found.first) found.first = &e;
        found.last = &e;
    }
    if (found.first) return found;
    appendFrom(entries_[at->back()], today);
    if (appended) *appended = true;
    // Taken after the append, because growing the vector can move the entries.
    found.first = found.last = &entries_.back();
    return found;
}

bool RenWuList::addNewItem(std::string_view name, std::string_view clockDay) {
    return addNewItemOnDay(name, taskDay(clockDay));
}

bool RenWuList::addNewItemOnDay(std::string_view name, std::string_view today) {
    const Positions* at = positionsOf(name);
    if (!at || at->empty()) return false;
    for (const std::uint32_t i : *at)
        if (entries_[i].validOn(today)) return false;
    appendFrom(entries_[at->back()], today);
    return true;
}

}  // namespace xiyou
