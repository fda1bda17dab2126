// Combatant: the action (approach, strikes, return), taking hits and the
// choice of magic.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/Combatant.h"
#include "battle/CombatantHost.h"
#include "flow/Game.h"
#include "rules/Numbers.h"
#include "rules/tables/Magic.h"

namespace xiyou {

namespace {
constexpr double kCastFromHomeWait = 0.1;
constexpr double kApproachOffset = 15;

// The hero's skill slots: the level of slot n is the record's jn<n>.
constexpr std::array<std::string_view, 5> kHeroSkillSlots{"大手印", "烈风卷", "狮搏", "飞沙走石",
                                                          "地狱火"};

std::int64_t mul(std::int64_t v, double k) { return toInt64(static_cast<double>(v) * k); }

bool has(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

// The sound of a blow taken, from what its float says: rising again first,
// then a blow that did nothing, then the magic burst, else a plain hit.
Cue blowCue(const std::string& text, std::int64_t damage) {
    if (has(text, "复活") || has(text, "重生")) return Cue::Revive;
    if (damage == 0 && (has(text, "闪避") || has(text, "招架"))) return Cue::Dodge;
    if (has(text, "法爆")) return Cue::Crit;
    return Cue::Hit;
}

}  // namespace

// --- the action ---

void Combatant::frame(double dt) {
    // Outside a tree nobody steps the figure: do it here so the strike
    // sequence still advances.
    if (!sprite->tree()) sprite->step(dt);
    // `moveTimerEnd` is false during the approach, and the first strike clears `startAttak` in the
    // same call that sets `moveTimerEnd` again, so one request cannot start two actions.
    if (!moveTimerEnd || !startAttak || isOutScene) return;
    CombatantHost* h = host();
    if (!h || !h->GetToAttackObj(teamNum)) return;  // no living opponent: keep waiting
    beginAction();
}

// Uses the host without a null check, so it may only be called after `frame` has found one.
void Combatant::beginAction() {
    CombatantHost* h = host();
    moveTimerEnd = false;
    enterBody2D = Ref<Combatant>(h->GetToAttackObjRand(teamNum));
    const int magic = GetMagicResourceIndex();
    Combatant* target = enterBody2D.get();
    moveToAttack = true;
    // A row with `ma` 0 is cast from home; other magic walks up to the target as a plain blow
    // does.
    if ((magic >= 0 && mfdata[static_cast<std::size_t>(magic)].ma == 0) || !target) {
        timerMove_ = game_.loop.after(kCastFromHomeWait, guard(), [this] { onTimerMove(); });
        return;
    }
    // The stopping point lies beside the target, with the vertical side set by the team: for a
    // target at (200, 100), team 0 stops at (215, 115) and the other side at (215, 85).
    const Vec2 to =
        target->position + Vec2{kApproachOffset, teamNum == 0 ? kApproachOffset : -kApproachOffset};
    glideTo(to, game_.gameGlobal.moveTime);
    timerMove_ = game_.loop.after(game_.gameGlobal.moveTime, guard(), [this] { onTimerMove(); });
}

// One timer callback serves both legs of the action, and the two flags tell which leg has ended.
// Only the homeward leg emits `signalAttackEnd`.
void Combatant::onTimerMove() {
    if (moveToAttack) {
        moveToAttack = false;
        moveTimerEnd = true;
        int strikes = 1;
        if (hasSkill("高级连击") && rng().percent(55)) strikes = 2;
        // Healing comes once per action, before the first strike, however many strikes follow: an
        // attack of 100 restores 20.
        if (hasSkill("高级再生")) heal(mul(attakNum, 0.2), "再生");
        // The total stays fixed and selects the floating text, while `AttakTimes` counts down to
        // the end of the action.
        AttakTotalTimes = strikes;
        AttakTimes = strikes;
        strike();
    } else if (moveToStart) {
        moveToStart = false;
        AttakEnd = true;
        signalAttackEnd.emit();
    }
}

void Combatant::strike() {
    Combatant* target = enterBody2D.get();
    // The target chosen at the start may have fallen during the approach or between two strikes,
    // so a living one is drawn in its place.
    if (!target || !target->alive()) {
        CombatantHost* h = host();
        target = h ? h->GetToAttackObjRand(teamNum) : nullptr;
        enterBody2D = Ref<Combatant>(target);
    }
    if (!target) {
        // Nobody left to hit: the action ends with the walk home instead of
        // waiting for an animation that never plays.
        AttakTimes = 0;
        startAttak = false;
        finishStrikes();
        return;
    }
    const double rarity = game_.ggInfo.GetXiYouDuXiShuStr(lblName->text);
    // The magic is worked out again, not remembered from `beginAction`; the same skill text and
    // round give the same row.
    const int magic = GetMagicResourceIndex();
    if (magic >= 0) {
        magicStrike(magic, rarity);
    } else {
        normalStrike(*target, rarity);
    }
    // Tells `onAnimationFinished` that an attack is under way; without it the end of the animation
    // would lead neither to a second strike nor to the walk home.
    isAttack = true;
    if (teamNum == 0) {
        // Counted once per strike from the attack value, before any defence, and after
        // `normalStrike` may have changed `attakNum`.
        const double dealt = static_cast<double>(mul(attakNum, rarity));
        game_.ggInfo.SetRenWuAdd("伤害数", dealt);
        if (game_.gameGlobal.AttackShiJieBOSS > 0)
            game_.ggInfo.SetRenWuAdd("世界BOSS伤害数", dealt);
    }
    startAttak = false;
}

void Combatant::playAttack(bool variants) {
    std::string name(kAnimAttack);
    if (variants) {
        // The number is drawn before checking that the figure has it, so a figure with only "攻击1"
        // plays the plain attack on a 2 or 3.
        const std::string variant = name + std::to_string(rng().range(1, 3));
        if (sprite->animations.count(variant)) name = variant;
    }
    sprite->play(name);
}

void Combatant::normalStrike(Combatant& target, double rarity) {
    playAttack(true);
    if (AttakTotalTimes == 2) {
        showFloat("连击", std::to_string(AttakTimes));
    } else {
        showFloat("普通攻击", "");
    }
    // Both factors change the stored attack for the rest of the battle.
    if (hasSkill("高级必杀") && rng().percent(10)) {
        attakNum = mul(attakNum, 1.8);
        game_.sound.cue(Cue::Crit);
    }
    // The cut applies at each strike and accumulates: without a critical, an attack of 100 strikes
    // with 80 and then 64. The healing below uses the reduced value.
    if (hasSkill("高级连击")) attakNum = mul(attakNum, 0.8);
    if (hasSkill("高级吸血")) heal(mul(attakNum, 0.3), "吸血");

    Ref<Combatant> keep(&target);
    target.heartFun(mul(attakNum, rarity));
    AttakTimes -= 1;
    // Checked through the Ref, since the plain reference may no longer be usable after the hit. A
    // lost target also cancels the remaining strike.
    const bool died = !keep || keep->isOutScene;
    if (died) AttakTimes = 0;
    if (died || AttakTimes <= 0) enterBody2D = Ref<Combatant>();
}

void Combatant::magicStrike(int magicIndex, double rarity) {
    const MagicRow& row = mfdata[static_cast<std::size_t>(magicIndex)];
    playAttack(false);
    signalMagciStart.emit();
    game_.sound.cue(Cue::Skill);
    AttakTimes -= 1;
    showFloat("魔法:", std::string(row.name));

    CombatantHost* h = host();
    if (!h) return;
    std::vector<Combatant*> targets = h->GetToAttackArrObj(teamNum);
    // Random targets are dropped until `sl` remain, so five opponents and an `sl` of 3 mean two
    // draws. The survivors keep their field order.
    while (static_cast<int>(targets.size()) > row.sl) {
        const int drop = rng().range(0, static_cast<int>(targets.size()) - 1);
        targets.erase(targets.begin() + drop);
    }
    std::vector<Ref<Combatant>> refs(targets.begin(), targets.end());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        Combatant* t = refs[i].get();
        // A target that disappeared while an earlier one was being hit is skipped.
        if (!t) continue;
        std::string text;
        const std::int64_t damage =
            isHero() ? heroMagicDamage(magicIndex, text) : mul(attakNum, rarity);
        // Read before the hit, which may move or remove the target.
        const Vec2 at = t->position;
        t->heartFun(damage, text);
        if (row.rp == 1 || i == 0) h->ShowMagicByIndexAndPos(magicIndex, teamNum, at);
    }
}

std::int64_t Combatant::heroMagicDamage(int magicIndex, std::string& text) {
    GgInfo& gi = game_.ggInfo;
    const MagicRow& row = mfdata[static_cast<std::size_t>(magicIndex)];
    // A magic that is not among the hero's slots uses the level of slot 1.
    int slot = 1;
    for (std::size_t i = 0; i < kHeroSkillSlots.size(); ++i) {
        if (kHeroSkillSlots[i] == row.name) slot = static_cast<int>(i) + 1;
    }
    CombatantHost* h = host();
    const double bonus = gi.GetPlayerZengShangXiSHu();
    const double z = 1 + bonus;
    if (bonus > 0 && h) h->ShowFaBaoByIndexAndPos(5, teamNum, startPosition);
    const double f = gi.GetPlayerFaBaoXiSHu(rng());
    if (f > 1) {
        text = "法爆";
        if (h) h->ShowFaBaoByIndexAndPos(1, teamNum, startPosition);
    }
    const double level = wholePart(static_cast<double>(gi.GetPlayerJN(slot)));
    // Attack and skill level are scaled and converted separately, then added. With attack 100,
    // `shxs` 2, level 3, `f` 1 and a bonus of 0.5, that is 300 + 36 = 336.
    return toInt64(static_cast<double>(attakNum) * row.shxs * f * z) + toInt64(level * 8 * f * z);
}

void Combatant::onAnimationFinished(const std::string& animation) {
    if (healthNum_ <= 0) {
        isOutScene = true;
        AttakEnd = true;
        moveToStart = false;
        // The fallen stay on the field until it is cleared, but their name
        // and their empty bar go once they have fallen.
        if (animation == kAnimDeath) {
            lblName->hide();
            lblNameShow->hide();
            healthBar->hide();
        }
    } else {
        sprite->play(std::string(kAnimIdle));
    }
    // Hurt animations end here too; a combatant with no attack under way must not start walking.
    if (!isAttack) return;
    if (AttakTimes > 0) {
        // Another animation may end while the next strike is waiting, and must not schedule a
        // second one.
        if (!game_.loop.pending(timerAttackTimes_)) {
            timerAttackTimes_ =
                game_.loop.after(game_.gameGlobal.moveTime, guard(), [this] { strike(); });
        }
    } else {
        finishStrikes();
    }
}

void Combatant::finishStrikes() {
    // Cleared first, so that later animation ends do not restart the walk.
    isAttack = false;
    walkHome();
}

void Combatant::walkHome() {
    if (healthNum_ > 0) sprite->play(std::string(kAnimIdle));
    glideTo(startPosition, game_.gameGlobal.moveTime);
    moveToStart = true;
    // Approach and return share `timerMove_`, so an older timer is cancelled before the new one
    // replaces it.
    game_.loop.cancel(timerMove_);
    timerMove_ = game_.loop.after(game_.gameGlobal.moveTime, guard(), [this] { onTimerMove(); });
}

// --- taking a hit ---

void Combatant::heartFun(std::int64_t value, std::string text) {
    GgInfo& gi = game_.ggInfo;
    Rng& rng = this->rng();
    CombatantHost* h = host();
    const bool hero = isHero();

    // Defence is subtracted, but a tenth of the blow always counts: 100 against defence 30 gives
    // 70, against 95 it gives 10 instead of 5.
    std::int64_t damage = std::max(value - fangYuNum, value / 10);
    // Chances are drawn only for those who have them, all from the fight's one generator.
    // Reordering these checks would shift every later draw and break a replay.
    if (hero && gi.GetPlayerShanBi(rng) == 1) {
        text += "闪避";
        damage = 0;
    }
    if (hasSkill("高级幸运") && rng.percent(10)) {
        text += "幸运";
        damage = mul(damage, 0.8);
    }
    if (hasSkill("高级躲避") && rng.percent(5)) {
        text += "闪避";
        damage = 0;
    }
    if (hasSkill("高级招架") && rng.percent(5)) {
        text += "招架";
        damage = 0;
    }
    if (teamNum == 0) gi.SetRenWuAdd("受伤数", static_cast<double>(value));
    // A dodged blow skips the reduction and its effect. With a factor of 0.25, damage 80 becomes
    // 60.
    if (hero && damage > 0) {
        const double j = gi.GetPlayerJianShangXiSHu();
        if (j > 0) {
            damage = toInt64(static_cast<double>(damage) - static_cast<double>(damage) * j);
            if (h) h->ShowFaBaoByIndexAndPos(4, teamNum, startPosition);
        }
    }
    double health = healthNum_ - static_cast<double>(damage);
    // Drawn only when the blow would kill. Health is set, not added: a maximum of 250 returns with
    // 50, whatever the excess damage.
    if (hero && health <= 0 && gi.GetPlayerFuHuo(rng) == 1) {
        text += "复活";
        health = std::trunc(static_cast<double>(maxHealthNum) * 0.2);
        if (h) h->ShowFaBaoByIndexAndPos(3, teamNum, startPosition);
    }
    // A second chance, reached only if the hero's revival has not already raised health above 0.
    if (health <= 0 && hasSkill("高级重生") && rng.percent(5)) {
        text += "重生";
        health = std::trunc(static_cast<double>(maxHealthNum) * 0.2);
    }
    game_.sound.cue(blowCue(text, damage));
    if (h) h->noteDamage(teamNum, damage);
    showFloat(text, std::to_string(-damage));
    // Stored before the animation starts, because `onAnimationFinished` decides from the health
    // whether the combatant has fallen.
    setHealthNum(health);
    if (health <= 0) {
        sprite->play(std::string(kAnimDeath));
        DeadFun();
    } else {
        sprite->play(std::string(kAnimHurt));
        recoil();
    }
}

// --- magic ---

int Combatant::GetMagicResourceIndex() {
    const std::string text = game_.ggInfo.GetPlayerJiNengStr(lblName->text);
    if (text.empty()) return -1;
    // The skills are named with "," between them; the round picks one in turn.
    const std::string_view all = text;
    const int count = static_cast<int>(std::count(all.begin(), all.end(), ',')) + 1;
    CombatantHost* h = host();
    const int round = h ? h->currentRound() : 1;
    // With three skills, round 5 picks index 1, the second. Adding `count` keeps the index in
    // range even for a round below 1.
    const int pick = (((round - 1) % count) + count) % count;
    std::size_t start = 0;
    // `pick` is smaller than the number of names, so each search is sure to find a comma.
    for (int k = 0; k < pick; ++k) start = all.find(',', start) + 1;
    const std::size_t end = all.find(',', start);
    const std::string_view name =
        all.substr(start, end == std::string_view::npos ? all.npos : end - start);
    for (std::size_t i = 0; i < mfdata.size(); ++i) {
        // Matches when the skill text contains the row's name, so extra characters around it do no
        // harm; the first such row in table order wins.
        if (name.find(mfdata[i].name) != std::string_view::npos) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace xiyou
