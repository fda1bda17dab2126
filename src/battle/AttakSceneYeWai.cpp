/*
 * Stages one automatic battle at a time: it picks the battle mode and random source, builds both
 * teams, and answers questions about targets while the fight runs. startWar() clears the last
 * battle, fills attakEmeyArr and attakPlayerArr, and starts the rounds through AttakAutoFun()
 * after a short wait. The field node owns the combatants, and the two arrays hold only Refs that
 * may turn null. Timers and tweens of a battle hang on battleLife_, so resetting it cancels them
 * together. EndThisWar() reports to the recorder and empties the field.
 */
#include "battle/AttakSceneYeWai.h"

#include <algorithm>

#include "battle/Combatant.h"
#include "battle/FaBaoEffect.h"
#include "battle/MagicEffect.h"
#include "battle/ReplayRecorder.h"
#include "engine/Utf8.h"
#include "flow/Game.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr double kTipGlideTime = 1.5;
constexpr double kTipGlideFrom = -50;
constexpr double kTipGlideTo = 300;
constexpr double kEffectLift = 20;
constexpr double kFaBaoStep = 20;
constexpr double kFaBaoShowTime = 0.5;
constexpr int kEffectZ = 100;

// Column centres shared by both teams, 108 apart around the middle (180) of the 360-wide scene.
constexpr double kColumns[3] = {72, 180, 288};
}  // namespace

// Builds the fixed layout once; the battles reuse it. Visual effects draw from fxRng_, seeded
// here, so that their random numbers do not use up those of a fight.
AttakSceneYeWai::AttakSceneYeWai(Game& game)
    : Node("AttakSceneYeWai"),
      game_(game),
      factory_(game),
      fxRng_(static_cast<std::uint64_t>(game.rng.range(0, 1 << 30))),
      magicPool_([this] { return std::make_unique<MagicEffect>(game_, fxRng_); }),
      floatPool_([] { return std::make_unique<Label>("LabelCopy"); }),
      rng_(&game.rng) {
    size = {360, 640};

    field = &add<Node>("field");
    field->zIndex = 1;
    // Damage and heal numbers stay readable over the magic that caused them.
    floats = &add<Node>("floats");
    floats->zIndex = kEffectZ + 1;

    // Two stand-ins the layout was drawn with; never part of a battle.
    playerPlaceholder = &ui::sprite(*this, "Player01", "hero", playerSlot(4), {64, 64});
    emeyPlaceholder = &ui::sprite(*this, "Emey01", "pet-caojingling", emeySlot(1), {46, 46});
    playerPlaceholder->hide();
    emeyPlaceholder->hide();

    lblTipMsg = &ui::label(*this, "lblTipMsg", "", {80, 296}, {200, 44}, 24);
    lblTipMsg->align = Align::Center;
    lblTipMsg->bold = true;
    lblTipMsg->color = {255, 236, 150, 255};
    lblTipMsg->zIndex = 20;

    lblHuiHeNum = &ui::label(*this, "lblHuiHeNum", "回合:1/10", {10, 8}, {120, 22}, 16);
    lblHuiHeNum->zIndex = 20;
    lblMonLevel = &ui::label(*this, "lblMonLevel", "", {10, 32}, {200, 22}, 14);
    lblMonLevel->zIndex = 20;
    lblMonLevel->color = {255, 200, 160, 255};

    btnJiaSu = &ui::button(*this, "btnJiaSu", "加速X2", {226, 8}, {84, 32}, ButtonStyle::Secondary);
    btnJiaSu->fontSize = 14;
    btnJiaSu->zIndex = 20;
    btnJiaSu->signalPressed.connect(guard(), [this] { _on_btnJiaSu_pressed(); });
    // Both speed buttons (this one and the idle panel's) show the speed in force.
    btnJiaSu->text = game_.gameGlobal.speedCaption();
    // The speed can also change from elsewhere, so the caption follows this signal and not the
    // button's own press.
    game_.gameGlobal.signalSpeedChanged.connect(
        guard(), [this] { btnJiaSu->text = game_.gameGlobal.speedCaption(); });

    // Low on the field, clear of the tips that rise from the middle.
    // Between the two sides and left of the idle map's stage strip: the
    // reward covers neither the monsters nor the names of the player's team.
    panelJiangLi = &ui::panel(*this, "panelJiangLi", {24, 246}, {266, 116}, PanelStyle::Dark);
    panelJiangLi->zIndex = 30;
    lblJiangLi = &ui::label(*panelJiangLi, "lblJiangLi", "", {12, 8}, {242, 100}, 15);
    lblJiangLi->wrap = true;
    lblJiangLi->vcenter = true;
    panelJiangLi->hide();

    particlesJiangLi = &add<Particles>("particlesJiangLi", fxRng_);
    particlesJiangLi->position = {180, 414};
    particlesJiangLi->zIndex = 31;
    ParticleParams& p = particlesJiangLi->params;
    p.amount = 40;
    p.lifetime = 1.2;
    p.speedMin = 40;
    p.speedMax = 140;
    p.spread = 3.14159;
    p.emitBox = {120, 6};
    p.gravity = {0, 90};
    p.sizeStart = 7;
    p.sizeEnd = 1;
    p.spinMax = 4;
    p.colorStart = {255, 235, 130, 255};
    p.colorEnd = {255, 140, 40, 255};
    particlesJiangLi->rate = 24;
    particlesJiangLi->hide();
}

AttakSceneYeWai::~AttakSceneYeWai() = default;

namespace {
// Returns the first entry that has not left the scene, or null. Unlike GetToAttackObj() it does
// not ask whether the combatant is alive.
Combatant* firstInBattle(const std::vector<Ref<Combatant>>& list) {
    for (const auto& ref : list) {
        Combatant* c = ref.get();
        if (c && !c->isOutScene) return c;
    }
    return nullptr;
}
}  // namespace

Combatant* AttakSceneYeWai::GetToAttakEmey() const { return firstInBattle(attakEmeyArr); }
Combatant* AttakSceneYeWai::GetToAttakPlayer() const { return firstInBattle(attakPlayerArr); }

Vec2 AttakSceneYeWai::playerSlot(int slot) {
    // Slots 0 to 2 form the first row and 3 to 5 the second; others are clamped. Slot 4 falls in
    // column 4 % 3 = 1 of the second row, at (180, 530).
    const int s = std::clamp(slot, 0, 5);
    return {kColumns[s % 3], s < 3 ? 432.0 : 530.0};
}

Vec2 AttakSceneYeWai::emeySlot(int slot) {
    const int s = std::clamp(slot, 0, 5);
    return {kColumns[s % 3], s < 3 ? 108.0 : 206.0};
}

// --- start and stop ---

void AttakSceneYeWai::startWar() {
    // Does nothing until warBegin is set, so a call before then leaves the current state
    // untouched.
    if (!warBegin) return;
    // The reward of the last battle is on disk before this one begins.
    game_.commitSaves();
    GameGlobal& gg = game_.gameGlobal;
    gg.attakWarBegin = true;
    isWuShenTa = gg.AttackGuanQia > 0;
    won = false;
    roundDamage.clear();
    // The order decides when several flags are set: tower first, then world boss, then stage boss,
    // with idle as the remainder.
    fightMode_ = isWuShenTa                ? BattleMode::Tower
                 : gg.AttackShiJieBOSS > 0 ? BattleMode::WorldBoss
                 : gg.AttackShouLing == 1  ? BattleMode::StageBoss
                                           : BattleMode::Idle;
    // Idle battles draw from the game's generator. The other modes switch to fightRng_, whose
    // recorded seed can repeat the same draws.
    rng_ = &game_.rng;
    if (fightMode_ != BattleMode::Idle) {
        std::uint64_t seed = 0;
        if (replaySeed) {
            seed = *replaySeed;
        } else {
            // Two 30-bit draws become the high and low halves of a 60-bit seed: a high half of 1
            // and a low half of 5 give 1073741824 + 5 = 1073741829.
            seed = static_cast<std::uint64_t>(game_.rng.range(0, (1 << 30) - 1)) << 30 |
                   static_cast<std::uint64_t>(game_.rng.range(0, (1 << 30) - 1));
        }
        fightRng_.seed(seed);
        rng_ = &fightRng_;
        // Called with the seed set and before the first draw from fightRng_.
        if (recorder) recorder->fightStarting(*this);
    }
    // A replay seed serves one start only; the next battle rolls its own unless it is set again.
    replaySeed.reset();
    battleLife_.reset();  // the result timer and every tween of an earlier battle
    attakEnd = false;
    freeCombatants();
    playerPlaceholder->hide();
    emeyPlaceholder->hide();

    // The glide moves the label, so its layout position is saved before the first battle. Reading
    // it anew each time would start every battle from where the last one left the text.
    if (!tipRemembered_) {
        tipStart_ = lblTipMsg->position;
        rewardStart_ = lblJiangLi->position;
        tipRemembered_ = true;
    }
    lblTipMsg->position = tipStart_;
    panelJiangLi->hide();
    lblJiangLi->position = rewardStart_;
    particlesJiangLi->emitting = false;
    particlesJiangLi->clear();
    particlesJiangLi->hide();
    lblTipMsg->text = "进入战斗";
    lblTipMsg->show();
    const Vec2 from = tipStart_ + Vec2{kTipGlideFrom, 0};
    const Vec2 to = tipStart_ + Vec2{kTipGlideTo, 0};
    // The glide stops before the text reaches the idle map's stage strip on
    // the right (x 298 on): the text is centred in its label, about one em
    // per character.
    constexpr double kTextRightEdge = 290;
    const double textWidth =
        lblTipMsg->fontSize * static_cast<double>(utf8::length(lblTipMsg->text));
    // Centred text ends at x + (label width + text width) / 2. Four characters at size 24 are 96
    // wide, so with a 200-wide label the limit is 290 - 148 = 142, short of the glide's end at 80
    // + 300 = 380.
    const double rightmost = kTextRightEdge - (lblTipMsg->size.x + textWidth) / 2;
    game_.loop.tween(kTipGlideTime, battleLife_.guard(), [this, from, to, rightmost](double t) {
        Vec2 at = from.lerp(to, t);
        at.x = std::min(at.x, rightmost);
        lblTipMsg->position = at;
    });

    attakPlayerArr.clear();
    attakEmeyArr.clear();

    // Provisional monster count: at least as many as the player's side can
    // field. Tower and world-boss battles keep it; the others overwrite it.
    GgInfo& gi = game_.ggInfo;
    const int side = 1 + gi.GetPlayerKaiTongPlayer(2) + gi.GetPlayerKaiTongPlayer(3) +
                     gi.GetPlayerKaiTongChongWu(1) + gi.GetPlayerKaiTongChongWu(2);
    // A roll of 2 with a side of 4 gives 4. In a seeded fight this draw is part of the sequence
    // even where the count is overwritten, so removing or moving it would shift the later draws
    // and break replays.
    gg.yeWaiEmeyXuHao = std::max(rng_->range(1, 5), side);

    if (isWuShenTa) {
        DynamicAddEmeyWuShenTa();
    } else if (gg.AttackShiJieBOSS > 0) {
        DynamicAddEmeyShiJieBOSS();
    } else {
        DynamicAddEmey();
    }
    DynamicAddPlayer();
    // Runs once both teams stand in their places, so startPosition is the final slot of each
    // combatant.
    for (auto* list : {&attakPlayerArr, &attakEmeyArr}) {
        for (auto& ref : *list) {
            if (Combatant* c = ref.get()) c->startPosition = c->position;
        }
    }
    attackHuiHeNum = 1;
    if (recorder && ownRng()) recorder->teamsBuilt(*this);
    // Bound to battleLife_, so a battle cleared during the wait never reaches its first round.
    game_.loop.after(gg.attackWaitTime, battleLife_.guard(), [this] {
        lblTipMsg->hide();  // "进入战斗" ends as the fight begins
        attackHuiHeNum = 1;
        setHuiHeLabel();
        AttakAutoFun();
    });
}

void AttakSceneYeWai::EndThisWar() {
    if (tipRemembered_) lblTipMsg->position = tipStart_;
    lblTipMsg->text = "战斗结束";
    lblTipMsg->show();
    // Read before attakEnd is set, so a second call on a finished battle does not report to the
    // recorder again.
    const bool wasRunning = !attakEnd;
    attakEnd = true;
    game_.gameGlobal.attakWarBegin = false;
    // Only the round limit ends a fight this way on its own; a host that
    // stops one (a new challenge) leaves nothing to replay.
    if (recorder && ownRng() && wasRunning) {
        // A round counter past the limit means the fight ran its full course; anything lower means
        // it was cut short.
        if (attackHuiHeNum > kMaxRounds) {
            recorder->fightEnded(*this);
        } else {
            recorder->fightStopped();
        }
    }
    clearField();
}

Label* AttakSceneYeWai::takeFloatLabel() {
    // Lines the layer up with the field at each take, so a label placed in field coordinates
    // appears over its combatant.
    floats->position = field->position;
    return &floatPool_.take(*floats);
}

// Queues everything in the field and the number layer for removal. Signals are cut first, so a
// combatant still waiting to be freed cannot drive the next battle's turns. The team arrays are
// left to the caller.
void AttakSceneYeWai::freeCombatants() {
    for (auto& child : floats->children()) child->queueFree();
    for (auto& child : field->children()) {
        if (auto* c = dynamic_cast<Combatant*>(child.get())) {
            c->signalAttackEnd.disconnectAll();
            c->signalMagciStart.disconnectAll();
        }
        child->queueFree();
    }
}

void AttakSceneYeWai::clearField() {
    freeCombatants();
    attakPlayerArr.clear();
    attakEmeyArr.clear();
    showMsgEnd = true;
    // Drops the pending timers and tweens, which would otherwise act on a battle that is over.
    battleLife_.reset();
}

// Hands the combatant to the field and lists it under its team: 0 is the player's side, any other
// number the monsters'. A null input gives null and changes nothing. Team and position are set
// before ready() runs, and the signals are connected after it, so nothing emitted during ready()
// reaches the scene. The returned pointer does not own the combatant.
Combatant* AttakSceneYeWai::placeCombatant(std::unique_ptr<Combatant> c, int team, Vec2 at) {
    if (!c) return nullptr;
    c->teamNum = team;
    c->position = at;
    Combatant& placed = static_cast<Combatant&>(field->addChild(std::move(c)));
    placed.ready();
    auto& list = team == 0 ? attakPlayerArr : attakEmeyArr;
    list.emplace_back(&placed);
    placed.signalAttackEnd.connect(guard(), [this] { GetSignalAttackEnd(); });
    placed.signalMagciStart.connect(guard(), [this] { SpriteMagicStart(); });
    return &placed;
}

// --- target choice ---

std::vector<Ref<Combatant>>& AttakSceneYeWai::opponents(int team) {
    // The argument is the attacker's team, so team 0 gets the monsters.
    return team == 0 ? attakEmeyArr : attakPlayerArr;
}

// Takes the first living opponent in the order they were placed, or null when none is left.
Combatant* AttakSceneYeWai::GetToAttackObj(int team) {
    for (auto& ref : opponents(team)) {
        Combatant* c = ref.get();
        if (c && c->alive()) return c;
    }
    return nullptr;
}

Combatant* AttakSceneYeWai::GetToAttackObjRand(int team) {
    auto& list = opponents(team);
    if (list.empty()) return nullptr;
    const int r = rng_->range(0, static_cast<int>(list.size()) - 1);
    // Scans from the rolled entry to the end, then falls back to the first living one. With four
    // opponents of which only entry 1 lives, a roll of 2 finds nothing in 2 and 3 and the fallback
    // returns entry 1. A living entry right after dead ones is therefore picked more often.
    for (std::size_t i = static_cast<std::size_t>(r); i < list.size(); ++i) {
        Combatant* c = list[i].get();
        if (c && c->alive()) return c;
    }
    return GetToAttackObj(team);
}

// The plain pointers do not notice when a combatant is freed, so use the list at once and do not
// store it. It is empty when no opponent lives.
std::vector<Combatant*> AttakSceneYeWai::GetToAttackArrObj(int team) {
    std::vector<Combatant*> out;
    for (auto& ref : opponents(team)) {
        Combatant* c = ref.get();
        if (c && c->alive()) out.push_back(c);
    }
    return out;
}

// Adds up damage per round; team is the side that was hit. Rounds count from 1, so round 3 goes to
// index 2, and rounds without damage before it are filled with zeros. In each pair, the first
// number is what the player's side dealt.
void AttakSceneYeWai::noteDamage(int team, std::int64_t damage) {
    if (attackHuiHeNum < 1) return;
    const auto round = static_cast<std::size_t>(attackHuiHeNum);
    if (roundDamage.size() < round) roundDamage.resize(round, {0, 0});
    // Damage to the monsters was dealt by the player's side, and back.
    roundDamage[round - 1][team == 1 ? 0 : 1] += damage;
}

// --- effects ---

void AttakSceneYeWai::ShowMagicByIndexAndPos(int magicIndex, int /*team*/, Vec2 position) {
    // Tested before the pool is asked, so an unknown index takes no effect node.
    if (!MagicEffect::known(magicIndex)) return;
    MagicEffect& effect = magicPool_.take(*this);
    effect.setUp(magicIndex);
    // The given position is relative to the field, but the effect is a child of the scene, so the
    // field's offset is added. It must be set before placed() is called.
    effect.position = field->position + position + Vec2{0, -kEffectLift};
    effect.zIndex = kEffectZ;
    effect.placed();
}

void AttakSceneYeWai::ShowFaBaoByIndexAndPos(int treasure, int /*team*/, Vec2 position) {
    auto effect = FaBaoEffect::create(game_, treasure, fxRng_);
    if (!effect) return;
    game_.sound.cue(Cue::Treasure);
    // Spreads treasures sideways around number 5: number 7 lands 40 to the right, number 3 lands
    // 40 to the left.
    effect->position = field->position + position + Vec2{(treasure - 5) * kFaBaoStep, -kEffectLift};
    effect->zIndex = kEffectZ;
    Node& placed = addChild(std::move(effect));
    Node* p = &placed;
    // Guarded by the node itself, so if it is freed within the half second the timer does not
    // touch the stale pointer.
    game_.loop.after(kFaBaoShowTime, placed.guard(), [p] { p->queueFree(); });
}

// --- speed ---

void AttakSceneYeWai::_on_btnJiaSu_pressed() {
    // The new caption arrives through signalSpeedChanged; only a non-empty tip is passed on as a
    // message.
    const std::string tip = game_.gameGlobal.stepSpeed(btnJiaSu->text);
    if (!tip.empty()) signalMsg.emit(tip, 0);
}

// The label is not bound to the counter, so call this after each change of attackHuiHeNum that
// should show.
void AttakSceneYeWai::setHuiHeLabel() {
    lblHuiHeNum->text = "回合:" + std::to_string(attackHuiHeNum) + "/10";
}

}  // namespace xiyou
