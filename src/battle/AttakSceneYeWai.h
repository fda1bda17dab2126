#pragma once
// AttakSceneYeWai: the battle controller. One automatic battle of the hero's
// team against a group of monsters on a 360x640 field: it builds both teams
// for the battle mode flagged in GameGlobal, lets every living combatant act
// once per round (the player's side first), decides the battle, grants the
// mode's reward and raises its end flags. A host screen holds one controller
// as a layer and reuses it for every battle.
//
// Hosting it:
//   ctl.warBegin = true; ctl.visible = true; ctl.showMsgEnd = false;
//   ctl.startWar();
//   ... poll: when ctl.attakEnd && ctl.showMsgEnd the battle is over and its
//   fighters are gone: clear warBegin, attakEnd, showMsgEnd, isWuShenTa and
//   hide the layer. `EndThisWar()` stops a battle at once, with no reward.
// `signalMsg(text, wait)` carries the one-line results ("战斗胜利", the reward
// text, "战斗失败", speed tips); `signalNeedShake` asks for a camera shake.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/CombatantFactory.h"
#include "battle/CombatantHost.h"
#include "battle/MagicEffect.h"
#include "engine/Lifetime.h"
#include "engine/Loop.h"
#include "engine/Rng.h"
#include "engine/Signal.h"
#include "flow/GameGlobal.h"
#include "scene/Button.h"
#include "scene/Node.h"
#include "scene/NodePool.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;
class Combatant;
class ReplayRecorder;

class AttakSceneYeWai : public Node, public CombatantHost {
public:
    static constexpr int kMaxRounds = 10;
    static constexpr int kMaxOrdinaryMonsters = 5;

    explicit AttakSceneYeWai(Game& game);
    ~AttakSceneYeWai() override;

    // --- flags shared with the host ---
    bool attakEnd = false;    // decided or stopped; cleared by the host
    bool showMsgEnd = false;  // the field was cleared after the result; cleared by the host
    bool warBegin = false;    // set by the host before starting
    bool isWuShenTa = false;  // a tower floor
    bool won = false;         // the battle in view (or last decided) was won
    int attackHuiHeNum = 1;   // current round, 1..10
    // The sides of the running battle (GameGlobal's battle half): the
    // player's in deployment order, the enemies in creation order; and the
    // first member of each still in the battle, or nothing.
    std::vector<Ref<Combatant>> attakPlayerArr;
    std::vector<Ref<Combatant>> attakEmeyArr;
    Combatant* GetToAttakEmey() const;
    Combatant* GetToAttakPlayer() const;

    // --- the fight's own chance and what it dealt ---
    // Stage-boss, tower and world-boss fights draw from a generator of their
    // own, seeded from the game's at the start, so that a replay of the seed
    // fights the same fight; every other battle draws from the game's.
    // `replaySeed` (a replay sets it) is the seed of the next start instead.
    std::optional<std::uint64_t> replaySeed;
    BattleMode fightMode() const { return fightMode_; }
    bool ownRng() const { return rng_ == &fightRng_; }
    std::uint64_t fightSeed() const { return fightRng_.seedValue(); }
    // Per round from 1: damage taken by the monsters (dealt by the player's
    // side) and by the player's side.
    std::vector<std::array<std::int64_t, 2>> roundDamage;
    // Told of every start, team and end of a fight (the city's replay
    // recorder); null records nothing.
    ReplayRecorder* recorder = nullptr;

    Signal<const std::string&, double> signalMsg;
    Signal<> signalNeedShake;

    // --- parts ---
    Label* lblTipMsg;
    Label* lblHuiHeNum;
    Label* lblMonLevel;
    Panel* panelJiangLi;
    Label* lblJiangLi;
    Particles* particlesJiangLi;
    Node* field;
    Node* floats;  // the combatants' floating numbers, over the effects
    Sprite* playerPlaceholder;
    Sprite* emeyPlaceholder;
    Button* btnJiaSu;

    // --- for hosts ---
    // The start routine: builds both teams and starts round 1 after the
    // opening wait. Does nothing unless `warBegin` is set.
    void startWar();
    // Stops the battle at once: "战斗结束", no reward, the field cleared.
    void EndThisWar();
    void _on_btnJiaSu_pressed();

    // --- for combatants ---
    Combatant* GetToAttackObj(int team) override;
    Combatant* GetToAttackObjRand(int team) override;
    std::vector<Combatant*> GetToAttackArrObj(int team) override;
    int currentRound() const override { return attackHuiHeNum; }
    void ShowMagicByIndexAndPos(int magicIndex, int team, Vec2 position) override;
    void ShowFaBaoByIndexAndPos(int treasure, int team, Vec2 position) override;
    Label* takeFloatLabel() override;
    Rng* battleRng() override { return rng_; }
    void noteDamage(int team, std::int64_t damage) override;

    // --- the turn loop (driven by the combatants' signals) ---
    void AttakAutoFun();
    void GetSignalAttackEnd() { AttakAutoFun(); }
    void SpriteMagicStart() { signalNeedShake.emit(); }

    // --- the teams ---
    void DynamicAddEmey();
    void DynamicAddEmeyWuShenTa();
    void DynamicAddEmeyShiJieBOSS();
    void DynamicAddPlayer();

    // --- the rewards of a won battle, one per mode ---
    void JiangLiJiSuan();
    void JiangLiJiSuanWuShenTa();
    void JiangLiJiSuanZhuaGui();
    void JiangLiJiSuanBaoTu();

    // Formation slots 0..5 of each side, in field coordinates.
    static Vec2 playerSlot(int slot);
    static Vec2 emeySlot(int slot);
    // Level of the tower monster in slot i of floor F.
    static int towerLevel(int floor, int slot);

    // Monsters placed in the running battle (the kill counter's amount).
    int placedMonsters() const { return static_cast<int>(attakEmeyArr.size()); }

private:
    Combatant* placeCombatant(std::unique_ptr<Combatant> c, int team, Vec2 at);
    bool decide();
    void victory();
    void defeat();
    void clearField();
    void freeCombatants();
    void showReward(const std::string& text);
    void setHuiHeLabel();
    std::vector<Ref<Combatant>>& opponents(int team);

    Game& game_;
    CombatantFactory factory_;
    // Scatters the particles of effects; its own generator so that what an
    // effect looks like never changes how a battle goes.
    Rng fxRng_;
    // A magic burst and a floating number come and go with every strike:
    // they are kept for the next one.
    NodePool<MagicEffect> magicPool_;
    NodePool<Label> floatPool_;
    Rng fightRng_;
    Rng* rng_;
    BattleMode fightMode_ = BattleMode::Idle;
    Lifetime battleLife_;  // every wait of one battle; ended when the field clears
    bool tipRemembered_ = false;
    Vec2 tipStart_;
    Vec2 rewardStart_;
};

}  // namespace xiyou
