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

void RenWuList::resetToTable() {
    entries.clear();
    entries.reserve(rwdata.size());
    for (const RenWuRow& row : rwdata) entries.push_back(fromRow(row));
}

std::string RenWuList::taskDay(std::string_view today) const {
    std::string_view latest = today;
    if (!isDayText(today)) return std::string(today);
    std::uint64_t latestKey = dayKey(latest);
    for (const RenWuEntry& e : entries) {
        // The cheap tests first: most daily entries are dated today.
        if (!e.isDaily() || e.rq.size() != 8) continue;
        const std::uint64_t key = dayKey(e.rq);
        if (key > latestKey && isDayText(e.rq)) {
            latest = e.rq;
            latestKey = key;
        }
    }
    return std::string(latest);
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
    RenWuList read;
    read.entries = std::move(list);
    const std::string today = read.taskDay(clockDay);
    list = std::move(read.entries);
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
    entries = std::move(list);
    return true;
}

bool RenWuList::mergeFrom(const nlohmann::json& file, const std::string& today,
                          std::vector<std::string>* dropped) {
    return mergeFrom(Json(file), today, dropped);
}

Json RenWuList::toJson() const {
    Json a = Json::array();
    for (const RenWuEntry& e : entries) a.push_back(e.toJson());
    return a;
}

RenWuEntry* RenWuList::firstValid(std::string_view name, std::string_view clockDay) {
    return validOnDay(name, taskDay(clockDay), false);
}

const RenWuEntry* RenWuList::lastValid(std::string_view name, std::string_view clockDay) const {
    return const_cast<RenWuList*>(this)->validOnDay(name, taskDay(clockDay), true);
}

RenWuEntry* RenWuList::validOnDay(std::string_view name, std::string_view today, bool last) {
    if (last) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->name == name && it->validOn(today)) return &*it;
        return nullptr;
    }
    for (RenWuEntry& e : entries)
        if (e.name == name && e.validOn(today)) return &e;
    return nullptr;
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
    // One pass finds the first and last valid entries of the name and its
    // last entry; with none valid, the appended entry is the only valid one.
    ValidEntries found;
    const RenWuEntry* lastOfName = nullptr;
    for (RenWuEntry& e : entries) {
        if (e.name != name) continue;
        lastOfName = &e;
        if (!e.validOn(today)) continue;
        if (!found.first) found.first = &e;
        found.last = &e;
    }
    if (appended) *appended = false;
    if (found.first || !lastOfName) return found;
    RenWuEntry fresh;
    fresh.name = lastOfName->name;
    fresh.cnum = lastOfName->cnum;
    fresh.sd = lastOfName->sd;
    fresh.rq = today;
    entries.push_back(std::move(fresh));
    if (appended) *appended = true;
    found.first = found.last = &entries.back();
    return found;
}

bool RenWuList::addNewItem(std::string_view name, std::string_view clockDay) {
    return addNewItemOnDay(name, taskDay(clockDay));
}

bool RenWuList::addNewItemOnDay(std::string_view name, std::string_view today) {
    const RenWuEntry* last = nullptr;
    for (const RenWuEntry& e : entries) {
        if (e.name != name) continue;
        if (e.validOn(today)) return false;
        last = &e;
    }
    if (!last) return false;
    RenWuEntry fresh;
    fresh.name = last->name;
    fresh.cnum = last->cnum;
    fresh.sd = last->sd;
    fresh.rq = today;
    entries.push_back(std::move(fresh));
    return true;
}

}  // namespace xiyou
