/*
 * Gathers one fight into a pending replay while the battle controller reports its stages, then
 * hands it to the replay store. The start fills in mode, seed, saves and speed, the built teams
 * add the fighters, and the end adds the result and empties current_. Speed changes arrive in
 * between through a signal. Without a pending replay the later steps do nothing, and a new start
 * replaces one still pending.
 */
#include "battle/ReplayRecorder.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/AttakSceneYeWai.h"
#include "battle/Combatant.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

namespace {
ReplayKind kindOf(BattleMode mode) {
    switch (mode) {
        case BattleMode::Tower:
            return ReplayKind::Tower;
        case BattleMode::WorldBoss:
            return ReplayKind::WorldBoss;
        default:
            return ReplayKind::StageBoss;
    }
}
}  // namespace

ReplayRecorder::ReplayRecorder(Game& game) : game_(game) {
    game_.gameGlobal.signalSpeedChanged.connect(life_.guard(), [this] {
        if (!current_) return;
        // Times count from the start of the fight: a press at loop time 112.5 in a fight begun at
        // 100 is stored as 12.5, which ReplayRun compares with its own elapsed time.
        current_->speed.push_back({game_.loop.now() - startedAt_, game_.gameGlobal.speedStep});
    });
}

void ReplayRecorder::fightStarting(AttakSceneYeWai& battle) {
    GameGlobal& gg = game_.gameGlobal;
    GgInfo& gi = game_.ggInfo;
    Replay r;
    r.rules = kBattleRulesVersion;
    r.kind = kindOf(battle.fightMode());
    switch (r.kind) {
        case ReplayKind::Tower:
            r.value = gg.AttackGuanQia;
            break;
        case ReplayKind::WorldBoss:
            r.value = gg.AttackShiJieBOSS;
            break;
        case ReplayKind::StageBoss:
            r.value = toInt(wholePart(gi.stageNumber()));
            break;
    }
    r.stage = fmt::format("{}-{}", toInt64(gi.playerData.gq1), toInt64(gi.playerData.gq2));
    r.seed = battle.fightSeed();
    r.at = game_.clock.unixSeconds();
    const LocalDateTime t = game_.clock.local();
    r.when = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
    // Both saves are kept as text taken at this moment, because ReplayRun rebuilds the teams from
    // them.
    r.info = game_.saves.serialiseInfo();
    r.zbl = game_.saves.serialiseZhuangbeilan();
    r.speedAtStart = gg.speedStep;
    current_ = std::move(r);
    startedAt_ = game_.loop.now();
}

std::vector<ReplayFighter> ReplayRecorder::fighters(AttakSceneYeWai& battle) {
    std::vector<ReplayFighter> out;
    // Players come before enemies, each in list order. ReplayRun compares whole lists, so a change
    // of order here makes older recordings fail to start.
    for (auto* list : {&battle.attakPlayerArr, &battle.attakEmeyArr}) {
        for (auto& ref : *list) {
            Combatant* c = ref.get();
            if (!c) continue;
            ReplayFighter f;
            f.side = c->teamNum;
            f.name = c->catalogueName();
            f.shown = c->lblNameShow->visible ? c->lblNameShow->text : std::string();
            f.level = c->teamNum == 1 ? c->dj : 0;
            f.hp = c->maxHealthNum;
            f.attack = c->attakNum;
            f.defence = c->fangYuNum;
            f.skills = c->cwjnStr;
            out.push_back(std::move(f));
        }
    }
    return out;
}

void ReplayRecorder::teamsBuilt(AttakSceneYeWai& battle) {
    if (current_) current_->fighters = fighters(battle);
}

void ReplayRecorder::fightEnded(AttakSceneYeWai& battle) {
    if (!current_) return;
    // The replay is moved out and current_ emptied before the store is called, so a later speed
    // change no longer touches it.
    Replay r = std::move(*current_);
    current_.reset();
    r.won = battle.won;
    // A round counter beyond kMaxRounds means the limit ran out without a decision; the count
    // stored below is capped at that limit.
    r.decided = battle.attackHuiHeNum <= AttakSceneYeWai::kMaxRounds;
    r.rounds = std::min(battle.attackHuiHeNum, AttakSceneYeWai::kMaxRounds);
    r.roundDamage = battle.roundDamage;
    // Leaves exactly one damage pair for each counted round, cutting extras and filling gaps with
    // zeros, as ReplayRun::roundDamage does.
    r.roundDamage.resize(static_cast<std::size_t>(r.rounds), {0, 0});
    // The store writes its own file; whatever happens there, the fight and
    // its saves go on.
    game_.replays.add(game_.gameGlobal.quHao, std::move(r));
}

}  // namespace xiyou
