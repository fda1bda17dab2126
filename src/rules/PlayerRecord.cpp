/*
 * Converts a player's record to and from a JSON array of two named parts, the attributes and the
 * pets. One table ties each attribute's key to its member, and saving, loading and lookup by key
 * all walk it, so they cannot disagree on names. Loading merges into the record in memory: what
 * the file lacks or holds in a wrong type keeps its present value, and the caller can collect the
 * names of what was dropped.
 */
#include "rules/PlayerRecord.h"

#include <array>
#include <cmath>

#include "rules/Numbers.h"

namespace xiyou {

using Json = nlohmann::ordered_json;

namespace {

using R = PlayerRecord;

// A field missing from this table is neither saved nor loaded. The array size must match the
// number of rows, and keys must stay distinct because toJson appends them unchecked. The row order
// is also the key order of the saved file.
const std::array<R::FieldInfo, 68> kFields{{
    {"uid", &R::uid},
    {"uname", &R::uname},
    {"upwd", &R::upwd},
    {"uhead", &R::uhead},
    {"dj", &R::dj},
    {"fs", &R::fs},
    {"jy", &R::jy},
    {"fbsp", &R::fbsp},
    {"zbsp", &R::zbsp},
    {"tz", &R::tz},
    {"ll", &R::ll},
    {"nl", &R::nl},
    {"cssmz", &R::cssmz},
    {"csshz", &R::csshz},
    {"csfyz", &R::csfyz},
    {"zbsmz", &R::zbsmz},
    {"zbshz", &R::zbshz},
    {"zbfyz", &R::zbfyz},
    {"zbtz", &R::zbtz},
    {"zbll", &R::zbll},
    {"zbnl", &R::zbnl},
    {"sysxd", &R::sysxd},
    {"pet1", &R::pet1},
    {"pet2", &R::pet2},
    {"pet3", &R::pet3},
    {"pet4", &R::pet4},
    {"pet5", &R::pet5},
    {"player1", &R::player1},
    {"player2", &R::player2},
    {"player3", &R::player3},
    {"player4", &R::player4},
    {"player5", &R::player5},
    {"player6", &R::player6},
    {"player7", &R::player7},
    {"ktcw", &R::ktcw},
    {"ktp", &R::ktp},
    {"wst", &R::wst},
    {"gq1", &R::gq1},
    {"gq2", &R::gq2},
    {"mxy", &R::mxy},
    {"mjy", &R::mjy},
    {"myl", &R::myl},
    {"jn1", &R::jn1},
    {"jn2", &R::jn2},
    {"jn3", &R::jn3},
    {"jn4", &R::jn4},
    {"jn5", &R::jn5},
    {"fb1", &R::fb1},
    {"fb2", &R::fb2},
    {"fb3", &R::fb3},
    {"fb4", &R::fb4},
    {"fb5", &R::fb5},
    {"fj1", &R::fj1},
    {"fj2", &R::fj2},
    {"fj3", &R::fj3},
    {"fj4", &R::fj4},
    {"fj5", &R::fj5},
    {"fj6", &R::fj6},
    {"lastlogintime", &R::lastlogintime},
    {"lpm", &R::lpm},
    {"dlts", &R::dlts},
    {"jscw", &R::jscw},
    {"pdcw", &R::pdcw},
    {"dlsl", &R::dlsl},
    {"btsl", &R::btsl},
    {"zgsl", &R::zgsl},
    {"yj", &R::yj},
    {"hsz", &R::hsz},
}};

// --- reading one value of a file into a field; false for a wrong type ---
// A number must be finite; in a list, entries of the wrong type are skipped
// (the rest of the list is kept) and only a value that is no list fails.

bool readValue(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool readValue(const Json& v, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool readValue(const Json& v, std::vector<double>& out) {
    if (!v.is_array()) return false;
    // The result replaces the field and is not appended to it: [1, "x", 3] gives {1, 3}, and an
    // empty array clears the field.
    std::vector<double> tmp;
    tmp.reserve(v.size());
    for (const Json& e : v) {
        double d = 0;
        if (readValue(e, d)) tmp.push_back(d);
    }
    out = std::move(tmp);
    return true;
}

bool readValue(const Json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return false;
    std::vector<std::string> tmp;
    tmp.reserve(v.size());
    for (const Json& e : v) {
        if (e.is_string()) tmp.push_back(e.get<std::string>());
    }
    out = std::move(tmp);
    return true;
}

// The overload is picked by the member's type, so a new kind of field needs both a readValue and a
// writeValue.
Json writeValue(const std::string& v) { return v; }
Json writeValue(double v) { return numberToJson(v); }
Json writeValue(const std::vector<double>& v) {
    Json a = Json::array();
    for (double d : v) a.push_back(numberToJson(d));
    return a;
}
Json writeValue(const std::vector<std::string>& v) {
    Json a = Json::array();
    for (const std::string& s : v) a.push_back(s);
    return a;
}

// Reads the key into the field when the map has it; false for a wrong type.
template <typename T>
bool readKey(const Json& map, std::string_view key, T& out) {
    auto it = map.find(key);
    // An absent key counts as success and keeps what the field holds, so a file lacking some keys
    // still loads.
    if (it == map.end()) return true;
    return readValue(*it, out);
}

}  // namespace

// ---------------------------------------------------------------- PetRecord

Json PetRecord::toJson() const {
    Json m = Json::object();
    m["name"] = name;
    m["sname"] = sname;
    m["tlzz"] = numberToJson(tlzz);
    m["gjzz"] = numberToJson(gjzz);
    m["fyzz"] = numberToJson(fyzz);
    m["jn"] = jn;
    m["dh"] = numberToJson(dh);
    m["cz"] = numberToJson(cz);
    m["c"] = c;
    // Unknown keys kept from loading go back out after the known ones. A key present in both would
    // overwrite the field's value here.
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return Json::array({tag, std::move(m)});
}

std::optional<PetRecord> PetRecord::fromJson(const Json& j) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_string() || !j[1].is_object())
        return std::nullopt;
    const Json& m = j[1];
    PetRecord p;
    p.tag = j[0].get<std::string>();
    // One wrong type in a known key discards the whole pet, unlike the player's attributes, which
    // are taken key by key. Missing keys keep PetRecord's defaults.
    bool ok = readKey(m, "name", p.name) && readKey(m, "sname", p.sname) &&
              readKey(m, "tlzz", p.tlzz) && readKey(m, "gjzz", p.gjzz) &&
              readKey(m, "fyzz", p.fyzz) && readKey(m, "jn", p.jn) && readKey(m, "dh", p.dh) &&
              readKey(m, "cz", p.cz) && readKey(m, "c", p.c);
    if (!ok) return std::nullopt;
    // Must name the same keys as the reads above. A field left out would also land in extra, and
    // toJson would then write that loaded value over the current one.
    static constexpr std::array<std::string_view, 9> kKnown{"name", "sname", "tlzz", "gjzz", "fyzz",
                                                            "jn",   "dh",    "cz",   "c"};
    for (auto it = m.begin(); it != m.end(); ++it) {
        bool known = false;
        for (std::string_view k : kKnown) known = known || it.key() == k;
        if (!known) p.extra[it.key()] = it.value();
    }
    return p;
}

// ------------------------------------------------------------- PlayerRecord

std::span<const PlayerRecord::FieldInfo> PlayerRecord::fields() { return kFields; }

double* PlayerRecord::numberField(std::string_view key) {
    for (const FieldInfo& f : kFields) {
        if (f.key != key) continue;
        // get_if points to the stored member pointer, hence the two stars. "jn1" yields the
        // address of that number; "hsz", a list, yields null.
        if (auto* p = std::get_if<double PlayerRecord::*>(&f.field)) return &(this->**p);
        return nullptr;
    }
    return nullptr;
}

const double* PlayerRecord::numberField(std::string_view key) const {
    // The cast is sound because the search only takes an address and writes nothing.
    return const_cast<PlayerRecord*>(this)->numberField(key);
}

double* PlayerRecord::numbered(Numbered kind, int n) {
    static constexpr double R::*kSkills[] = {&R::jn1, &R::jn2, &R::jn3, &R::jn4, &R::jn5};
    static constexpr double R::*kTreasures[] = {&R::fb1, &R::fb2, &R::fb3, &R::fb4, &R::fb5};
    static constexpr double R::*kPets[] = {&R::pet1, &R::pet2, &R::pet3, &R::pet4, &R::pet5};
    static constexpr double R::*kPartners[] = {&R::player1, &R::player2, &R::player3, &R::player4,
                                               &R::player5, &R::player6, &R::player7};
    // Stays empty for a kind outside the four cases, so the range test below then refuses every n.
    std::span<double R::*const> fields;
    switch (kind) {
        case Numbered::Skill:
            fields = kSkills;
            break;
        case Numbered::Treasure:
            fields = kTreasures;
            break;
        case Numbered::PetSlot:
            fields = kPets;
            break;
        case Numbered::PartnerSlot:
            fields = kPartners;
            break;
    }
    // n counts from 1 and its limit depends on the kind: 6 is null for PetSlot but gives player6
    // for PartnerSlot.
    if (n < 1 || n > static_cast<int>(fields.size())) return nullptr;
    return &(this->*fields[static_cast<std::size_t>(n - 1)]);
}

const double* PlayerRecord::numbered(Numbered kind, int n) const {
    return const_cast<PlayerRecord*>(this)->numbered(kind, n);
}

Json PlayerRecord::toJson() const {
    Json attrs = Json::object();
    // The table's keys are distinct: each is appended without looking the
    // map through for it first.
    auto& map = attrs.get_ref<Json::object_t&>();
    map.reserve(kFields.size());
    for (const FieldInfo& f : kFields) {
        std::visit(
            [&](auto member) { map.emplace_back(std::string(f.key), writeValue(this->*member)); },
            f.field);
    }
    Json petList = Json::array();
    for (const PetRecord& p : pets) petList.push_back(p.toJson());
    // Json::array is spelled out because plain braces around pairs of a string and a value would
    // be taken for an object.
    return Json::array(
        {Json::array({"ShuXing", std::move(attrs)}), Json::array({"Pet", std::move(petList)})});
}

bool PlayerRecord::mergeFrom(const Json& file, std::vector<std::string>* dropped) {
    if (!file.is_array() || file.empty()) return false;
    const Json& first = file[0];
    // Checked before any field is touched, so false means an unchanged record. Parts are found by
    // position; their names are not compared.
    if (!first.is_array() || first.size() < 2 || !first[1].is_object()) return false;
    const Json& attrs = first[1];
    auto drop = [&](std::string what) {
        if (dropped) dropped->push_back(std::move(what));
    };

    // Key by key: a value of the wrong type keeps what memory holds (the
    // default at the first load), the other keys are still taken.
    for (const FieldInfo& f : kFields) {
        const bool ok =
            std::visit([&](auto member) { return readKey(attrs, f.key, this->*member); }, f.field);
        if (!ok) drop(std::string(f.key));
    }

    if (file.size() >= 2) {
        const Json& second = file[1];
        if (!second.is_array() || second.size() < 2 || !second[1].is_array()) {
            drop("Pet");  // no pet list at all: the pets stay as they are
            return true;
        }
        // The list replaces the pets as a whole, so an empty one clears them. Of three entries
        // with the second broken, two are kept and "Pet[1]" is reported, counting from 0 in the
        // file.
        std::vector<PetRecord> petList;
        petList.reserve(second[1].size());
        for (std::size_t i = 0; i < second[1].size(); ++i) {
            std::optional<PetRecord> p = PetRecord::fromJson(second[1][i]);
            if (p) {
                petList.push_back(std::move(*p));
            } else {
                drop("Pet[" + std::to_string(i) + "]");  // a broken entry is skipped
            }
        }
        pets = std::move(petList);
    }
    return true;
}

bool PlayerRecord::mergeFrom(const nlohmann::json& file, std::vector<std::string>* dropped) {
    // The copy has the ordered type, which selects the overload above. Fields are looked up by
    // key, so the plain type's sorted order does not matter to them.
    return mergeFrom(Json(file), dropped);
}
}  // namespace xiyou
