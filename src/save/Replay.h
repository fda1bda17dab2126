#pragma once
// Replay: what one stage-boss, tower or world-boss fight started from and how
// it ended. A battle is deterministic from its seed, so a replay is the fight's
// inputs, not a film: the player record and equipment bar the teams were built
// from, the mode and its value, the seed of the fight's generator and the
// speed steps pressed; with the teams as they stood at the start and the
// damage of every round, which a replay must meet again.
//
// As text (shared by the player):
//   "XYREPLAY" version "." crc32 (8 hex digits of the rest) "." Base64 of the
//   zlib-compressed JSON of the replay (`toJson`).
// Unlike a save export it is not sealed: a replay changes nothing when it is
// watched, and another player (with another pass phrase) must be able to open it.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace xiyou {

enum class ReplayKind { StageBoss = 0, Tower = 1, WorldBoss = 2 };
inline constexpr int kReplayKinds = 3;

// One combatant as it stood when the fight began.
struct ReplayFighter {
    int side = 0;         // 0 the player's, 1 the monsters
    std::string name;     // catalogue name
    std::string shown;    // the name on the field ("" when it shows the catalogue name)
    int level = 0;        // a monster's level (0 on the player's side)
    std::int64_t hp = 0;  // maximum health
    std::int64_t attack = 0;
    std::int64_t defence = 0;
    std::string skills;  // the pet skills it fights with
    bool operator==(const ReplayFighter&) const = default;
};

// A press of a speed button: the step in force from `at` seconds after the start.
struct ReplaySpeedStep {
    double at = 0;
    int step = 0;  // 0..3: 加速X2..加速X5
    bool operator==(const ReplaySpeedStep&) const = default;
};

struct Replay {
    int rules = 0;  // the battle rules version it was recorded with
    ReplayKind kind = ReplayKind::StageBoss;
    int value = 0;      // the tower floor, the world boss's value, the stage level
    std::string stage;  // the stage "3-7" when it was fought
    std::uint64_t seed = 0;
    std::int64_t at = 0;                  // Unix seconds of the start
    std::string when;                     // local date and time of the start, as shown
    std::string info;                     // the player record's JSON text at the start
    std::string zbl;                      // the equipment bar's JSON text at the start
    std::vector<ReplayFighter> fighters;  // both teams, in placing order
    int speedAtStart = 0;
    std::vector<ReplaySpeedStep> speed;
    // How it ended: won, lost, or undecided after the last round (not won).
    bool won = false;
    bool decided = false;
    int rounds = 0;
    // Per round from 1: damage dealt by the player's side, by the monsters.
    std::vector<std::array<std::int64_t, 2>> roundDamage;

    // "关卡首领 5-3", "武神塔第12层", "世界BOSS 3" ...
    std::string opponent() const;
    // "胜利", "失败", "未分胜负".
    std::string outcomeText() const;
};

nlohmann::json toJson(const Replay& r);
// Nothing for a value that is not a replay (a missing or ill-typed key, a
// value outside its bounds); the reason in `why`.
std::optional<Replay> replayFromJson(const nlohmann::json& j, std::string* why = nullptr);

class ReplayText {
public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxText = 1u << 20;  // a replay is a few kilobytes

    static std::string encode(const Replay& r);
    // The replay of a text, or nothing and the player's message in `error`
    // (not a replay, damaged, another version).
    static std::optional<Replay> decode(const std::string& text, std::string& error);
};

}  // namespace xiyou
