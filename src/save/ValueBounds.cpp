/*
 * Walks parsed save values in place and takes out numbers that are out of range. There is one
 * entry point for each file shape: record, slots and tasks, built on a number test, a map sweep
 * and a list trimmer. Parts whose shape does not match are left as they are, not rejected. In
 * record the order matters, because the level cap is worked out from values that have already
 * passed the earlier checks.
 */
#include "save/ValueBounds.h"

#include <cmath>
#include <string_view>

namespace xiyou::bounds {

namespace {

// Keys of the record that count something: never negative.
constexpr std::string_view kCounts[] = {
    "dj",  "fs",  "jy",  "fbsp", "zbsp", "gq1",  "gq2",  "mxy", "mjy",
    "myl", "jn1", "jn2", "jn3",  "jn4",  "jn5",  "fb1",  "fb2", "fb3",
    "fb4", "fb5", "lpm", "dlts", "dlsl", "btsl", "zgsl", "hsz", "lastlogintime",
};

bool isCount(std::string_view key) {
    for (std::string_view k : kCounts) {
        if (k == key) return true;
    }
    return false;
}

void note(std::vector<std::string>* dropped, std::string what) {
    // A null list means the caller does not want the names; the removal itself happens either way.
    if (dropped) dropped->push_back(std::move(what));
}

// Every number of a map (nested maps and lists included) within the bounds;
// a key holding one that is not is removed.
void boundNumbers(Json& m, const std::string& where, std::vector<std::string>* dropped) {
    if (!m.is_object()) return;
    for (auto it = m.begin(); it != m.end();) {
        Json& v = it.value();
        bool bad = v.is_number() && !amount(v);
        if (v.is_array()) {
            // One number out of range condemns the whole list: {"a": [1, 1e300]} loses "a", as
            // taking out a single element would shift those after it.
            for (const Json& e : v) bad = bad || (e.is_number() && !amount(e));
        }
        if (v.is_object()) boundNumbers(v, where + "." + it.key(), dropped);
        if (bad) {
            note(dropped, where + it.key());
            // erase returns the entry after the removed one, so the iterator moves on by itself
            // only when nothing was erased.
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

// Trims the tail and notes it once, however long it is: 1003 pets with a maximum of 1000 lose
// entries 1000 to 1002 and give the one note "Pet[1000...]".
void cut(Json& list, std::size_t max, std::vector<std::string>* dropped, const char* what) {
    if (!list.is_array() || list.size() <= max) return;
    note(dropped, std::string(what) + "[" + std::to_string(max) + "...]");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(max), list.end());
}

}  // namespace

// The limit itself passes. Anything but a number gives false, so callers that want to keep texts
// or nulls test is_number() first.
bool amount(const Json& v) {
    if (!v.is_number()) return false;
    const double x = v.get<double>();
    return std::isfinite(x) && std::fabs(x) <= kMaxAmount;
}

void record(Json& file, std::vector<std::string>* dropped) {
    // An empty list has no file[0] to look at.
    if (!file.is_array() || file.empty()) return;
    Json& first = file[0];
    if (first.is_array() && first.size() >= 2 && first[1].is_object()) {
        Json& attrs = first[1];
        boundNumbers(attrs, "", dropped);
        for (auto it = attrs.begin(); it != attrs.end();) {
            // Only the listed count keys are held to zero or more; other numbers in the map may be
            // negative.
            const bool bad =
                it.value().is_number() && isCount(it.key()) && it.value().get<double>() < 0;
            if (bad) {
                note(dropped, it.key());
                it = attrs.erase(it);
            } else {
                ++it;
            }
        }
        // The level: whole, and no higher than the ascensions allow.
        const auto fs = attrs.find("fs");
        // If "fs" is missing, not a number or was removed above, it counts as 0 and the cap is
        // 100.
        const double ascensions = fs != attrs.end() && fs->is_number() ? fs->get<double>() : 0;
        // The cap rises by 10 for each full 50: 50 still gives 100, 51 gives 110, and 120 gives
        // 100 + 2 * 10 = 120.
        const double cap =
            100 + (ascensions > 50 ? std::floor(std::trunc(ascensions) / 50) * 10 : 0);
        const auto dj = attrs.find("dj");
        if (dj != attrs.end() && dj->is_number()) {
            const double level = dj->get<double>();
            // A bad level is removed, not rounded or lowered: with a cap of 120, both 99.5 and 130
            // go. Negative levels went in the loop above.
            if (level != std::trunc(level) || level > cap) {
                note(dropped, "dj");
                attrs.erase(dj);
            }
        }
    }
    if (file.size() >= 2 && file[1].is_array() && file[1].size() >= 2 && file[1][1].is_array()) {
        Json& pets = file[1][1];
        // Trimming comes first, so the sweep below runs only over pets that stay.
        cut(pets, kMaxPets, dropped, "Pet");
        for (std::size_t i = 0; i < pets.size(); ++i) {
            Json& p = pets[i];
            if (p.is_array() && p.size() >= 2)
                boundNumbers(p[1], "Pet[" + std::to_string(i) + "].", dropped);
        }
    }
}

void slots(Json& list, std::size_t maxSlots, std::vector<std::string>* dropped) {
    if (!list.is_array()) return;
    // Only slots that hold something are worth naming when left off.
    if (list.size() > maxSlots) {
        bool filled = false;
        for (std::size_t i = maxSlots; i < list.size() && !filled; ++i) filled = !list[i].is_null();
        if (filled) note(dropped, "[" + std::to_string(maxSlots) + "...]");
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(maxSlots), list.end());
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Json& s = list[i];
        if (!s.is_array() || s.size() != 2) continue;  // the slot reader judges the shape
        const std::string where = "[" + std::to_string(i) + "]";
        // The count: a whole number, not negative.
        if (s[0].is_number()) {
            const double n = s[0].get<double>();
            if (!amount(s[0]) || n < 0 || n != std::trunc(n)) {
                note(dropped, where);
                // Emptied in place, not erased, so later slots keep their positions. The continue
                // matters too: indexing the null with s[1] would turn it into a list.
                s = nullptr;
                continue;
            }
        }
        boundNumbers(s[1], where + ".", dropped);
    }
}

void tasks(Json& list, std::vector<std::string>* dropped) {
    if (!list.is_array()) return;
    cut(list, kMaxTaskEntries, dropped, "");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Json& e = list[i];
        if (!e.is_array() || e.size() < 2 || !e[1].is_object()) continue;
        Json& m = e[1];
        const std::string where = "[" + std::to_string(i) + "].";
        for (const char* key : {"num", "cnum", "wc", "sd"}) {
            const auto it = m.find(key);
            if (it == m.end() || !it->is_number()) continue;
            // Fractions pass here, unlike in a slot's count; a bad value costs the entry this one
            // key.
            if (!amount(*it) || it->get<double>() < 0) {
                note(dropped, where + key);
                m.erase(it);
            }
        }
    }
}

}  // namespace xiyou::bounds
