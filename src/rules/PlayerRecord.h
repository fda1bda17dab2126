#pragma once
// PlayerRecord: the player record `playerData` of GgInfo, typed. The hero and
// the account: level, experience, attributes, currencies, unlocked and
// deployed companions, stage, skill and treasure levels, titles, counters,
// and the list of trained pets.
//
// In the info file it is the pair form
//   [["ShuXing", {attribute map, keys in the fixed order}], ["Pet", [["pet", {...}], ...]]]
// One table of (key, field), `fields()`, drives the writing, the merge of a
// file into the record and the lookups by key. Numbers are doubles: a saved
// number reads back as a real, rules truncate where they need whole numbers.
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xiyou {

// One trained or looked-at pet. Keys we do not know are kept in `extra` and
// written back after the known ones, in their order.
struct PetRecord {
    std::string tag = "pet";  // first element of the pair
    std::string name;         // catalogue name (first column of `cwdata`)
    std::string sname;        // always ""
    double tlzz = 0;          // physique aptitude
    double gjzz = 0;          // attack aptitude
    double fyzz = 0;          // defence aptitude
    std::string jn;           // skills, "，" between them
    double dh = 0;            // cultivation
    double cz = 0;            // growth (a real)
    std::string c;            // tint colour as an HTML colour text, "" none
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    nlohmann::ordered_json toJson() const;
    // The pair ["pet", {...}] as a file holds it; nothing for a wrong shape
    // (not a pair of a text and a map, or a known key of the wrong type).
    // Known keys that are missing keep their defaults.
    static std::optional<PetRecord> fromJson(const nlohmann::ordered_json& j);

    bool operator==(const PetRecord&) const = default;
};

struct PlayerRecord {
    // --- the attribute map, in the order it is written ---
    std::string uid;     // account id on the game server, "" none
    std::string uname;   // hero name, "" the default name
    std::string upwd;    // account password as last entered
    std::string uhead;   // head portrait index as text, "" default
    double dj = 0;       // hero level
    double fs = 0;       // ascensions
    double jy = 1000;    // unspent experience
    double fbsp = 0;     // magic-treasure fragments
    double zbsp = 0;     // equipment fragments
    double tz = 10;      // physique
    double ll = 10;      // strength
    double nl = 10;      // endurance
    double cssmz = 150;  // base health
    double csshz = 41;   // base damage
    double csfyz = 15;   // base defence
    // Sums over the equipment bar, kept by GgInfo's equipment-sum operations.
    double zbsmz = 0;
    double zbshz = 0;
    double zbfyz = 0;
    double zbtz = 0;
    double zbll = 0;
    double zbnl = 0;
    double sysxd = 5;  // unallocated attribute points
    // Pet battle slots: `cwdata` index, -1 empty.
    double pet1 = -1, pet2 = -1, pet3 = -1, pet4 = -1, pet5 = -1;
    // Partner battle slots: `hbdata` index, -1 empty.
    double player1 = -1, player2 = -1, player3 = -1, player4 = -1, player5 = -1, player6 = -1,
           player7 = -1;
    std::vector<double> ktcw;                            // unlocked pets (`cwdata` indices)
    std::vector<double> ktp;                             // unlocked partners (`hbdata` indices)
    std::vector<double> wst;                             // tower floors cleared, from 1
    double gq1 = 1;                                      // idle stage chapter, from 1
    double gq2 = 1;                                      // idle stage step, 1..9
    double mxy = 0;                                      // jade
    double mjy = 0;                                      // kept and saved, read by no rule
    double myl = 0;                                      // kept and saved, read by no rule
    double jn1 = 0, jn2 = 0, jn3 = 0, jn4 = 0, jn5 = 0;  // hero skill levels
    double fb1 = 0, fb2 = 0, fb3 = 0, fb4 = 0, fb5 = 0;  // treasure levels, 0 locked
    // Decompose newly dropped equipment of a quality: fj1 orange, fj2 red,
    // fj3 purple, fj4 blue, fj5 green, fj6 white.
    double fj1 = 0, fj2 = 0, fj3 = 0, fj4 = 0, fj5 = 0, fj6 = 0;
    double lastlogintime = 0;       // Unix seconds of the last offline settlement, 0 never
    std::vector<std::string> lpm;   // gift codes redeemed
    std::vector<std::string> dlts;  // login days, eight-digit texts
    std::vector<std::string> jscw;  // unlocked titles
    std::string pdcw;               // worn title, "" none
    double dlsl = 0;                // fish caught
    double btsl = 0;                // treasure maps used
    double zgsl = 0;                // ghost-catching battles won
    // The mailbox and the recycle bin (src/inventory): one JSON text per
    // entry, newest last. Older files have neither key and start empty.
    std::vector<std::string> yj;   // mails
    std::vector<std::string> hsz;  // discarded or decomposed records

    // No save of this game was written before this time (2016-01-01 UTC).
    static constexpr double kEarliestLoginTime = 1451606400;
    // Nor after this one (3000-01-01 UTC): beyond it the number is no time.
    static constexpr double kLatestLoginTime = 32503680000;
    // A stored settlement time the time away can be counted from: finite and
    // not before any save could have been written (0, never settled, is not).
    bool loginTimeMakesSense() const {
        return lastlogintime >= kEarliestLoginTime && lastlogintime < kLatestLoginTime;
    }

    // --- the pet list ---
    std::vector<PetRecord> pets;

    // --- the (key, field) table ---
    using Field =
        std::variant<std::string PlayerRecord::*, double PlayerRecord::*,
                     std::vector<double> PlayerRecord::*, std::vector<std::string> PlayerRecord::*>;
    struct FieldInfo {
        std::string_view key;
        Field field;
    };
    // Every attribute key with its field, in the written order.
    static std::span<const FieldInfo> fields();

    // The number field of a key ("pet3", "jn1", "fj6", ...), or nothing when
    // the record has no number under that key.
    double* numberField(std::string_view key);
    const double* numberField(std::string_view key) const;

    // The numbered fields, straight: skill `jn1`..`jn5`, treasure `fb1`..`fb5`,
    // pet slot `pet1`..`pet5`, partner slot `player1`..`player7`. Nothing for
    // a number out of range, as numberField gives for "jn6".
    enum class Numbered { Skill, Treasure, PetSlot, PartnerSlot };
    double* numbered(Numbered kind, int n);
    const double* numbered(Numbered kind, int n) const;

    // --- the info file ---
    nlohmann::ordered_json toJson() const;
    // The merge of a file read back, key by key: every key of the record
    // takes the file's value when the file has it and the value has the
    // right type (a finite number, a text, a list); a value of the wrong type
    // keeps the key's current value, a list keeps its good entries. Keys only
    // the file has are dropped. The pet list is replaced whole by the file's,
    // broken pet entries skipped; without a pet list the pets stay.
    // `dropped` (when given) gets the keys and entries that were not taken.
    // False, and the record unchanged, only when the value is no record at
    // all: not a list whose first pair holds an attribute map.
    bool mergeFrom(const nlohmann::ordered_json& file, std::vector<std::string>* dropped = nullptr);
    bool mergeFrom(const nlohmann::json& file, std::vector<std::string>* dropped = nullptr);

    bool operator==(const PlayerRecord&) const = default;
};

}  // namespace xiyou
