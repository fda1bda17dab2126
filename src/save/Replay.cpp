/*
 * Turns a replay into JSON and back, and wraps that JSON as a text that can be pasted. Encoding
 * runs JSON, deflate, Base64, then puts the prefix, version and checksum in front. Decoding undoes
 * this in reverse and stops at the first step that fails, with a message for the player. Every
 * value read from JSON passes through a Reader, which checks its type and bounds and remembers the
 * first failure.
 */
#include "save/Replay.h"

#include <fmt/format.h>

#include "engine/Base64.h"
#include "save/PackedText.h"
#include "save/SaveText.h"

namespace xiyou {

namespace {

using Json = nlohmann::json;

constexpr const char* kPrefix = "XYREPLAY";
// 4 MiB of JSON, against up to 1 MiB each for `info` and `zbl` before their quotes are escaped.
constexpr std::size_t kMaxPlain = 4u << 20;
// Bounds both the round count and the length of the damage list.
constexpr int kMaxRounds = 10;
constexpr std::size_t kMaxFighters = 12;
constexpr std::size_t kMaxSpeedSteps = 1000;
constexpr std::size_t kMaxRecordText = 1u << 20;

using packed::crcHex;
using packed::deflateText;
std::optional<std::string> inflateText(const std::string& text) {
    return packed::inflateText(text, kMaxPlain);
}

// Typed reads that fail on a missing or ill-typed key.
struct Reader {
    const Json& j;
    std::string* why;
    // Once false it stays false: `at` then returns null and the reads fall back to defaults. A
    // caller can therefore read key after key and test this once at the end.
    bool ok = true;

    const Json* at(const char* key) {
        if (!ok) return nullptr;
        auto it = j.find(key);
        if (it == j.end()) {
            fail(key);
            return nullptr;
        }
        return &*it;
    }
    void fail(const std::string& key) {
        // Written on the first failure only, so the reason names the key that went wrong first.
        if (ok && why) *why = "bad or missing " + key;
        ok = false;
    }
    std::int64_t integer(const char* key, std::int64_t lo, std::int64_t hi) {
        const Json* v = at(key);
        if (!v) return lo;
        if (!v->is_number_integer()) {
            fail(key);
            return lo;
        }
        const auto x = v->get<std::int64_t>();
        // The value is still returned when out of range; it is the cleared `ok` that gets the
        // result thrown away.
        if (x < lo || x > hi) fail(key);
        return x;
    }
    std::string text(const char* key, std::size_t max) {
        const Json* v = at(key);
        if (!v) return {};
        // `max` counts bytes, not characters, so a Chinese character usually uses three. get_ref
        // measures the string without copying it.
        if (!v->is_string() || v->get_ref<const std::string&>().size() > max) {
            fail(key);
            return {};
        }
        return v->get<std::string>();
    }
    bool flag(const char* key) {
        const Json* v = at(key);
        if (!v) return false;
        if (!v->is_boolean()) {
            fail(key);
            return false;
        }
        return v->get<bool>();
    }
    const Json* list(const char* key, std::size_t max) {
        const Json* v = at(key);
        if (!v) return nullptr;
        if (!v->is_array() || v->size() > max) {
            fail(key);
            return nullptr;
        }
        return v;
    }
};

// 2^53, up to which a double holds every whole number exactly.
constexpr std::int64_t kBig = std::int64_t{1} << 53;

}  // namespace

std::string Replay::opponent() const {
    switch (kind) {
        case ReplayKind::StageBoss:
            return "关卡首领 " + stage;
        case ReplayKind::Tower:
            return fmt::format("武神塔第{}层", value);
        case ReplayKind::WorldBoss:
            // The value 101 has a name of its own; other values are shown as the number.
            return value == 101 ? std::string("世界BOSS 入门") : fmt::format("世界BOSS {}", value);
    }
    return {};
}

std::string Replay::outcomeText() const {
    // `won` is looked at first, so `decided` matters only for a fight that was not won.
    if (won) return "胜利";
    return decided ? "失败" : "未分胜负";
}

Json toJson(const Replay& r) {
    Json j = Json::object();
    j["rules"] = r.rules;
    j["kind"] = static_cast<int>(r.kind);
    j["value"] = r.value;
    j["stage"] = r.stage;
    // A decimal text: JSON readers elsewhere keep integers only to 2^53.
    j["seed"] = std::to_string(r.seed);
    j["at"] = r.at;
    j["when"] = r.when;
    j["info"] = r.info;
    j["zbl"] = r.zbl;
    Json fighters = Json::array();
    for (const ReplayFighter& f : r.fighters) {
        fighters.push_back({{"side", f.side},
                            {"name", f.name},
                            {"shown", f.shown},
                            {"dj", f.level},
                            {"hp", f.hp},
                            {"gj", f.attack},
                            {"fy", f.defence},
                            {"jn", f.skills}});
    }
    j["fighters"] = std::move(fighters);
    j["speed0"] = r.speedAtStart;
    Json speed = Json::array();
    // A list whose first element is not a string becomes a JSON array, so a step is written like
    // [2.5,1], the two-element form replayFromJson expects.
    for (const ReplaySpeedStep& s : r.speed) speed.push_back({s.at, s.step});
    j["speed"] = std::move(speed);
    j["won"] = r.won;
    j["decided"] = r.decided;
    j["rounds"] = r.rounds;
    Json rounds = Json::array();
    for (const auto& d : r.roundDamage) rounds.push_back({d[0], d[1]});
    j["damage"] = std::move(rounds);
    return j;
}

std::optional<Replay> replayFromJson(const Json& j, std::string* why) {
    if (!j.is_object()) {
        if (why) *why = "not an object";
        return std::nullopt;
    }
    // From here the keys are read straight through; a failure does not return at once but is
    // caught by the test of `in.ok` at the end.
    Reader in{j, why};
    Replay r;
    r.rules = static_cast<int>(in.integer("rules", 0, 1 << 30));
    r.kind = static_cast<ReplayKind>(in.integer("kind", 0, kReplayKinds - 1));
    r.value = static_cast<int>(in.integer("value", 0, 1 << 20));
    r.stage = in.text("stage", 32);
    // 20 is the digit count of the largest 64-bit value, 18446744073709551615.
    const std::string seed = in.text("seed", 20);
    if (in.ok) {
        // stoull would also take leading spaces and a sign, turning "-1" into a huge seed, so
        // anything but digits is refused first.
        if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos) {
            in.fail("seed");
        } else {
            // Twenty digits can still be too large: 18446744073709551616 makes stoull throw, which
            // becomes an ordinary failure here.
            try {
                r.seed = std::stoull(seed);
            } catch (const std::exception&) {
                in.fail("seed");
            }
        }
    }
    r.at = in.integer("at", 0, kBig);
    r.when = in.text("when", 64);
    r.info = in.text("info", kMaxRecordText);
    r.zbl = in.text("zbl", kMaxRecordText);
    if (const Json* list = in.list("fighters", kMaxFighters)) {
        for (const Json& f : *list) {
            if (!f.is_object()) {
                in.fail("fighters");
                break;
            }
            // Shares `why` with the outer reader, so the reason names the fighter's own key, such
            // as "bad or missing hp".
            Reader fr{f, why};
            ReplayFighter x;
            x.side = static_cast<int>(fr.integer("side", 0, 1));
            x.name = fr.text("name", 64);
            x.shown = fr.text("shown", 64);
            x.level = static_cast<int>(fr.integer("dj", 0, 1 << 30));
            x.hp = fr.integer("hp", -kBig, kBig);
            x.attack = fr.integer("gj", -kBig, kBig);
            x.defence = fr.integer("fy", -kBig, kBig);
            x.skills = fr.text("jn", 512);
            if (!fr.ok) {
                // Set directly, because `in.fail` would replace the reason the fighter's reader
                // has just written.
                in.ok = false;
                break;
            }
            r.fighters.push_back(std::move(x));
        }
    }
    r.speedAtStart = static_cast<int>(in.integer("speed0", 0, 3));
    if (const Json* list = in.list("speed", kMaxSpeedSteps)) {
        for (const Json& s : *list) {
            // The shape and type tests must come before the `get` calls, which throw on a value of
            // the wrong type.
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number_integer() ||
                s[0].get<double>() < 0 || s[1].get<int>() < 0 || s[1].get<int>() > 3) {
                in.fail("speed");
                break;
            }
            r.speed.push_back({s[0].get<double>(), s[1].get<int>()});
        }
    }
    r.won = in.flag("won");
    r.decided = in.flag("decided");
    r.rounds = static_cast<int>(in.integer("rounds", 0, kMaxRounds));
    if (const Json* list = in.list("damage", kMaxRounds)) {
        for (const Json& d : *list) {
            if (!d.is_array() || d.size() != 2 || !d[0].is_number_integer() ||
                !d[1].is_number_integer()) {
                in.fail("damage");
                break;
            }
            r.roundDamage.push_back({d[0].get<std::int64_t>(), d[1].get<std::int64_t>()});
        }
    }
    // A partly filled replay is dropped here, whichever key failed.
    if (!in.ok) return std::nullopt;
    return r;
}

std::string ReplayText::encode(const Replay& r) {
    const std::string body = base64Encode(deflateText(toJson(r).dump()).value_or(std::string()));
    const std::string head = fmt::format("{}{}", kPrefix, kVersion);
    // For version 1 this gives "XYREPLAY1.", eight hex digits, "." and the body.
    return fmt::format("{}.{}.{}", head, crcHex(body), body);
}

std::optional<Replay> ReplayText::decode(const std::string& raw, std::string& error) {
    // Whatever a chat app or an editor put around it goes.
    std::string text;
    // One character over the limit is enough: the loop stops there, and the size test below sees
    // that the text is too long without copying the rest.
    text.reserve(std::min(raw.size(), kMaxText + 1));
    for (char c : raw) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
        if (text.size() > kMaxText) break;
    }
    const std::string prefix = kPrefix;
    if (text.empty()) {
        error = "剪贴板里没有回放文本";
        return std::nullopt;
    }
    if (text.size() > kMaxText || text.compare(0, prefix.size(), prefix) != 0) {
        error = "这不是西游挂机传的回放文本";
        return std::nullopt;
    }
    const std::size_t dot1 = text.find('.', prefix.size());
    // Without a first dot the second is npos too, so one test covers both.
    const std::size_t dot2 = dot1 == std::string::npos ? dot1 : text.find('.', dot1 + 1);
    if (dot2 == std::string::npos) {
        error = "回放文本不完整，已损坏";
        return std::nullopt;
    }
    // In "XYREPLAY1.", the prefix ends at 8 and dot1 is 9, leaving "1". The version is compared
    // before the checksum, so a text of another version gets its own message instead of being
    // called damaged.
    if (text.substr(prefix.size(), dot1 - prefix.size()) != std::to_string(kVersion)) {
        error = "回放文本的版本不同，无法导入";
        return std::nullopt;
    }
    const std::string body = text.substr(dot2 + 1);
    // The checksum covers the Base64 characters, not the bytes they stand for, so the whitespace
    // had to go first. It is compared as text, and crcHex writes lower case.
    if (text.substr(dot1 + 1, dot2 - dot1 - 1) != crcHex(body)) {
        error = "回放文本已损坏（校验不符）";
        return std::nullopt;
    }
    const auto packed = base64Decode(body);
    const auto plain = packed ? inflateText(*packed) : std::nullopt;
    if (!plain) {
        error = "回放文本已损坏";
        return std::nullopt;
    }
    // Nesting deeper than a replay's is refused before parsing, as the saves do.
    const Json j = SaveText::depthOk(*plain) ? Json::parse(*plain, nullptr, false) : Json();
    // Bad syntax gives a discarded value, while text nested too deeply gives a null, which
    // replayFromJson refuses as not an object. Both end in the same message.
    auto r = j.is_discarded() ? std::nullopt : replayFromJson(j);
    if (!r) {
        error = "回放文本已损坏";
        return std::nullopt;
    }
    return r;
}

}  // namespace xiyou
