// AttakSceneYeWai: building the two teams for the battle mode.
#include <algorithm>
#include <array>
#include <vector>

#include "battle/AttakSceneYeWai.h"
#include "battle/Combatant.h"
#include "flow/Game.h"
#include "rules/Numbers.h"
#include "rules/tables/Companions.h"

namespace xiyou {

namespace {
constexpr int kLastPetRow = static_cast<int>(cwdata.size()) - 1;
constexpr double kWorldBossScale = 1.7;

// One world-boss slot: a row of the pet or the partner catalogue.
struct BossSlot {
    // Chooses the factory call: GetHuoBanConst for true, GetPetConst for false. The same row
    // number therefore means different fighters in the two catalogues.
    bool partner;
    int row;
};

// The length of the list also limits the team: boss 5 allows six slots by its number, but its
// three rows place three fighters.
std::vector<BossSlot> worldBossSlots(int boss) {
    switch (boss) {
        case 101:
        case 1:
        case 2:
            return {{false, 17}, {false, 21}};
        case 3:
            return {{false, 20}, {false, 18}};
        case 4:
            return {{true, 6}, {true, 1}};
        case 5:
            return {{true, 7}, {true, 2}, {true, 5}};
        case 6:
            return {{true, 7}, {true, 2}, {true, 5}, {true, 6}};
        case 7:
            return {{true, 7}, {true, 2}, {true, 5}, {true, 6}, {true, 8}};
        default:
            return {{true, 7}, {true, 2}, {true, 5}, {true, 6}, {true, 8}, {true, 9}};
    }
}
}  // namespace

// The tests run from the highest band down. Floor 3, slot 2 gives 20 + 5 + 2 = 27; floor 20, slot
// 1 gives 200 + 5 + 5 = 210; floor 30, slot 1 gives 900 + 5 + 200 = 1105, the extra 200 going to
// slot 1 alone.
int AttakSceneYeWai::towerLevel(int floor, int slot) {
    if (floor > 25) return floor * 30 + 5 * slot + (slot == 1 ? 200 : 0);
    if (floor > 15) return floor * 10 + 5 + 5 * slot;
    return (floor - 1) * 10 + 5 + slot;
}

// Random choices here go through rng_, which in a stage-boss fight is the seeded generator.
// Adding, dropping or reordering a draw changes the fight that a stored seed reproduces.
void AttakSceneYeWai::DynamicAddEmey() {
    GameGlobal& gg = game_.gameGlobal;
    GgInfo& gi = game_.ggInfo;
    const bool shouLing = gg.AttackShouLing == 1;
    // The draw gives 2..6; a sixth monster has no slot in a five-monster
    // formation, so a draw of 6 places five.
    int count = 2 + rng_->range(0, 4);
    if (shouLing) count = kMaxOrdinaryMonsters;
    // Capping makes five the likeliest size: 2 in 5, against 1 in 5 each for two, three and four.
    count = std::min(count, kMaxOrdinaryMonsters);

    const int heroLevel = toInt(wholePart(gi.playerData.dj));
    int level = heroLevel;
    // Heroes of level 11 to 49 get monsters ten levels lower: 11 meets 1 and 49 meets 39, while 50
    // meets 50.
    if (heroLevel >= 11 && heroLevel <= 49) level = heroLevel - 10;
    // Comes after the hero-based level because a stage boss takes its level from the stage number
    // instead.
    if (shouLing) level = toInt(wholePart(gi.stageNumber()));

    std::string label = "怪物等级：";
    std::string name;
    std::string second;
    // The first matching flag wins, so a stage boss keeps its title even if a quest flag is set as
    // well.
    if (shouLing) {
        label = "首领挑战：";
        name = "关卡首领";
    } else if (gg.AttackZhuaGui > 0) {
        label = "抓鬼任务：";
        name = "野鬼";
        second = gi.GetGuiName();
    } else if (gg.AttackBaoTu > 0) {
        label = "宝图任务：";
        name = "强盗";
        second = "强盗首领";
    }
    lblMonLevel->text = label + std::to_string(level);

    for (int i = 0; i < count; ++i) {
        int row = 2;  // 草精灵 for the young hero
        if (heroLevel <= 10) {
            if (count == 5 && i >= 4) row = 3;  // 变异草精灵
        } else {
            row = rng_->range(0, kLastPetRow);
        }
        auto c = factory_.GetPetConst(row);
        // A row without a fighter leaves its slot empty; the others keep their places because the
        // slot follows i, not the number placed.
        if (!c) continue;
        // Must precede placing: the set-up derives health, attack and defence from dj.
        c->dj = level;
        Combatant* placed = placeCombatant(std::move(c), 1, emeySlot(i));
        if (!placed) continue;
        // The second name goes to slot 1 alone, so one monster of the group stands out as the
        // leader.
        if (!name.empty()) placed->SetName(i == 1 && !second.empty() ? second : name);
    }
    // Counts what was really placed, skipped rows excluded; JiangLiJiSuan() multiplies the
    // experience by it.
    gg.yeWaiEmeyXuHao = placedMonsters();
}

void AttakSceneYeWai::DynamicAddEmeyWuShenTa() {
    const int floor = game_.gameGlobal.AttackGuanQia;
    // Floor 1 has two guards, floor 2 three, and from floor 5 on all six slots fill. The fixed
    // tables below hold exactly floor + 1 rows, so a change to this count must change them too.
    const int count = std::min(floor + 1, 6);
    static constexpr std::array<int, 2> kFloor1{3, 4};
    static constexpr std::array<int, 3> kFloor2{3, 4, 5};
    static constexpr std::array<int, 4> kFloor3{6, 7, 8, 9};
    for (int i = 0; i < count; ++i) {
        int row;
        if (floor == 1) {
            row = kFloor1[static_cast<std::size_t>(i)];
        } else if (floor == 2) {
            row = kFloor2[static_cast<std::size_t>(i)];
        } else if (floor == 3) {
            row = kFloor3[static_cast<std::size_t>(i)];
        } else {
            row = rng_->range(0, kLastPetRow);
        }
        auto c = factory_.GetPetConst(row);
        if (!c) continue;
        c->dj = towerLevel(floor, i);
        Combatant* placed = placeCombatant(std::move(c), 1, emeySlot(i));
        if (placed) placed->SetName("武神坛守卫");
    }
    // Shows the level of slot 0, the lowest of the group.
    lblMonLevel->text = "怪物等级：" + std::to_string(towerLevel(floor, 0));
}

void AttakSceneYeWai::DynamicAddEmeyShiJieBOSS() {
    const int boss = game_.gameGlobal.AttackShiJieBOSS;
    const int slots = std::min(boss + 1, 6);
    // Boss 4 fights at level 4000; 101 is a special number with a level of its own.
    const int level = boss == 101 ? 500 : boss * 1000;
    const std::vector<BossSlot> rows = worldBossSlots(boss);
    for (int i = 0; i < slots && i < static_cast<int>(rows.size()); ++i) {
        const BossSlot& s = rows[static_cast<std::size_t>(i)];
        auto c = s.partner ? factory_.GetHuoBanConst(s.row) : factory_.GetPetConst(s.row);
        if (!c) continue;
        c->dj = level;
        if (boss < 4) c->sprite->scale = {kWorldBossScale, kWorldBossScale};
        Combatant* placed = placeCombatant(std::move(c), 1, emeySlot(i));
        if (!placed) continue;
        // Base values the bosses carry; stored after the set-up, they do not
        // enter the stats.
        if (boss == 1) {
            placed->ll = 500;
            placed->tz = 500000;
            placed->nl = 500;
        } else if (boss == 101) {
            placed->ll = 250;
            placed->tz = 250000;
            placed->nl = 250;
        }
    }
    lblMonLevel->text = "怪物等级：" + std::to_string(level);
}

// The order of these calls is the order of action, since the turn loop walks the team from its
// front: hero, partners, then pets. Slot numbers only decide where they stand.
void AttakSceneYeWai::DynamicAddPlayer() {
    GgInfo& gi = game_.ggInfo;
    if (Combatant* hero = placeCombatant(factory_.GetPlayerConst(), 0, playerSlot(4))) {
        if (!gi.playerData.uname.empty()) hero->SetName(gi.playerData.uname);
    }
    placeCombatant(factory_.GetWarPlayer(2), 0, playerSlot(3));
    placeCombatant(factory_.GetWarPlayer(3), 0, playerSlot(5));
    placeCombatant(factory_.GetWarPet(1), 0, playerSlot(1));
    placeCombatant(factory_.GetWarPet(2), 0, playerSlot(2));
    placeCombatant(factory_.GetWarPet(3), 0, playerSlot(0));
}

}  // namespace xiyou
