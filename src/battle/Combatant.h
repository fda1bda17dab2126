#pragma once
// Combatant: one fighter on the battle field (the hero, a partner, a pet or a
// monster), built from one combatant template. The battle controller owns it
// through its field node, places it, tells it when to act and hears back
// through `signalAttackEnd` and `signalMagciStart`.
//
// An action runs on the game's loop: approach (a glide, or a short wait for a
// magic cast from home), one or two strikes each paced by the end of the
// strike animation, the glide home, then `signalAttackEnd`. Every wait and
// tween carries the combatant's guard, so a combatant removed mid-action
// never runs a callback again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/CombatantTemplate.h"
#include "engine/Loop.h"
#include "engine/Rng.h"
#include "engine/Signal.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;
class CombatantHost;

class Combatant : public Node {
public:
    // The name every hero-only rule keys on.
    static constexpr std::string_view kHeroName = "小虾米";

    Combatant(Game& game, const CombatantTemplate& tpl, std::string catalogueName);

    // --- parts, addressed by name as well ("lblName", "lblNameShow",
    //     "ProgressBar", "Label", "AnimatedSprite") ---
    Label* lblName;
    Label* lblNameShow;
    ProgressBar* healthBar;
    Label* floatTemplate;  // hidden template of the floating texts
    AnimatedSprite* sprite;

    // --- fields, in the game's order; the controller reads and writes several ---
    Vec2 startPosition;
    int teamNum = 1;  // 0 the player's side, 1 the monsters
    bool canAttak = false;
    bool startAttak = false;
    bool moveToAttack = false;
    int AttakTimes = 1;
    int AttakTotalTimes = 1;
    bool AttakEnd = false;
    bool isOutScene = false;
    bool moveToStart = false;
    bool moveTimerEnd = true;
    std::int64_t maxHealthNum = 40;
    std::int64_t attakNum = 10;
    std::int64_t fangYuNum = 5;
    bool isAttack = false;
    int dj = 0;
    int tz = 10;
    int ll = 10;
    int nl = 10;
    std::string cwjnStr;
    Ref<Combatant> enterBody2D;

    // Current health; the setter refreshes the bar and marks the combatant
    // dead at 0 or below.
    double healthNum() const { return healthNum_; }
    void setHealthNum(double value);

    Signal<> signalAttackEnd;
    Signal<> signalMagciStart;

    // --- called by the controller ---
    // Set-up: once, right after the combatant joined the field.
    void ready();
    // Shows a display name in place of the catalogue name.
    void SetName(const std::string& text);
    // Takes a hit of `value` with a prefix for the floating text.
    void heartFun(std::int64_t value, std::string text = "");
    // The `mfdata` row cast this round, -1 for none.
    int GetMagicResourceIndex();
    void DeadFun();

    // --- queries ---
    const std::string& catalogueName() const { return lblName->text; }
    bool isHero() const { return lblName->text == kHeroName; }
    bool hasSkill(std::string_view skill) const;
    bool alive() const { return !isOutScene && !freed(); }
    const CombatantTemplate& combatantTemplate() const { return tpl_; }
    // Floating texts shown so far (newest last), for tests and tools.
    const std::vector<std::string>& floatLog() const { return floatLog_; }

private:
    CombatantHost* host() const;
    // The host last found and the node it was found on: asked at every
    // strike, the same while that node lives and stays the figure's host.
    mutable Ref<Node> hostNode_;
    mutable CombatantHost* host_ = nullptr;
    // The fight's generator (its host's), else the game's.
    Rng& rng() const;
    void setUpSide0();
    void setUpSide1();
    void applyPetRecord();

    void frame(double dt);
    void beginAction();
    void onTimerMove();
    void strike();
    void normalStrike(Combatant& target, double rarity);
    void magicStrike(int magicIndex, double rarity);
    std::int64_t heroMagicDamage(int magicIndex, std::string& text);
    void onAnimationFinished(const std::string& animation);
    void finishStrikes();
    void walkHome();

    void glideTo(Vec2 to, double seconds);
    void recoil();
    void heal(std::int64_t amount, const std::string& text);
    void showFloat(const std::string& prefix, const std::string& value);
    void playAttack(bool variants);

    Game& game_;
    const CombatantTemplate& tpl_;
    double healthNum_ = 40;
    bool readyDone_ = false;
    TaskId timerMove_ = 0;
    TaskId timerAttackTimes_ = 0;
    TaskId timerHealthLable_ = 0;
    TaskId moveTween_ = 0;
    bool recoiling_ = false;
    Vec2 recoilBase_;
    std::vector<std::string> floatLog_;
};

}  // namespace xiyou
