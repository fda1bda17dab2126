/*
 * Builds a fighter from its catalogue template, gives it the stats of its side and shows what
 * happens to it: recoil, healing, floating texts and death. Team, level and position must be set
 * before ready(), which computes the side's base stats, applies the pet record's skills and
 * growth, and then starts the frame callback. Later health changes go through setHealthNum(),
 * which keeps the bar in step and raises the death flags. Chance comes from the battle found two
 * levels up the node tree, or from the game when that battle offers none.
 */
#include "battle/Combatant.h"

#include <algorithm>
#include <cmath>

#include "battle/CombatantHost.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

namespace {
// The floating text is centred over the combatant, wide enough for a magic's name with its
// prefix ("魔法:飞沙走石") or a few skill words with a number, and no wider than the room a
// combatant of the outer columns (72 from the frame's edge) has.
constexpr double kFloatWidth = 140;
constexpr double kRecoilDistance = 10;
// One way only: the push and the return take this long each, 0.3 in all.
constexpr double kRecoilTime = 0.15;
constexpr double kFloatRemoveAfter = 0.5;
// Half the width to the left puts the middle of the 140-wide box on the combatant's origin; the
// text then rises 26 units to the target.
constexpr Vec2 kFloatStart{-kFloatWidth / 2, -24};
constexpr Vec2 kFloatTarget{-kFloatWidth / 2, -50};
// Floating numbers rise over glowing magic: a wide, near-black rim keeps them legible.
constexpr double kFloatOutlineWidth = 2;
constexpr Color kFloatOutline{12, 6, 2, 255};
}  // namespace

Combatant::Combatant(Game& game, const CombatantTemplate& tpl, std::string catalogueName)
    : Node(catalogueName), game_(game), tpl_(tpl) {
    const double half = tpl.size / 2;
    sprite = &add<AnimatedSprite>("AnimatedSprite", std::string(tpl.art), Vec2{tpl.size, tpl.size});
    sprite->animations[std::string(kAnimIdle)] = {tpl.idle, true};
    sprite->animations[std::string(kAnimAttack)] = {tpl.attack, false};
    // Variants count from 1 and add their number to the attack animation's name; a template with 0
    // variants adds none.
    for (int v = 1; v <= tpl.attackVariants; ++v) {
        sprite->animations[std::string(kAnimAttack) + std::to_string(v)] = {tpl.variant, false};
    }
    sprite->animations[std::string(kAnimHurt)] = {tpl.hurt, false};
    sprite->animations[std::string(kAnimDeath)] = {tpl.death, false};

    // Holds the catalogue name, which applyPetRecord() uses as its lookup key. Changing this text
    // before ready() changes which record is found.
    lblName = &add<Label>("lblName", catalogueName, 12);
    lblName->position = {-45, -half - 30};
    lblName->size = {90, 16};
    lblName->align = Align::Center;
    lblNameShow = &add<Label>("lblNameShow", "", 12);
    lblNameShow->position = lblName->position;
    lblNameShow->size = lblName->size;
    lblNameShow->align = Align::Center;
    lblNameShow->color = {255, 230, 120, 255};
    lblNameShow->hide();

    healthBar = &add<ProgressBar>("ProgressBar", Vec2{50, 6});
    healthBar->position = {-25, -half - 12};
    healthBar->value = 100;

    // A hidden pattern: showFloat() copies its font size, place, box and outline into the label it
    // really shows.
    floatTemplate = &add<Label>("Label", "", 15);
    floatTemplate->position = kFloatStart;
    floatTemplate->size = {kFloatWidth, 20};
    floatTemplate->align = Align::Center;
    floatTemplate->bold = true;
    floatTemplate->outlineWidth = kFloatOutlineWidth;
    floatTemplate->outlineColor = kFloatOutline;
    floatTemplate->hide();

    sprite->play(std::string(kAnimIdle));
    sprite->signalAnimationFinished.connect(
        guard(), [this](const std::string& name) { onAnimationFinished(name); });
}

// Expects the tree battle, field, combatant. Without a parent or grandparent there is no host and
// the result is null; an owner that is no CombatantHost gives null too, and that answer is cached
// like any other.
CombatantHost* Combatant::host() const {
    Node* field = parent();
    Node* owner = field ? field->parent() : nullptr;
    if (!owner) return nullptr;
    // A live node keeps its type: the cast is done again only for another one.
    if (hostNode_.get() != owner) {
        hostNode_ = Ref<Node>(owner);
        host_ = dynamic_cast<CombatantHost*>(owner);
    }
    return host_;
}

// Looked up at each call, so a combatant placed in a battle with its own generator draws from that
// one.
Rng& Combatant::rng() const {
    CombatantHost* h = host();
    Rng* r = h ? h->battleRng() : nullptr;
    return r ? *r : game_.rng;
}

// A plain substring search, so a skill also counts as present when its name is part of a longer
// one.
bool Combatant::hasSkill(std::string_view skill) const {
    return cwjnStr.find(skill) != std::string::npos;
}

// The bar is clamped to 0..100, but the stored health is not: it may fall below zero. A maximum of
// 0 shows an empty bar instead of dividing by it. Calling again at zero is harmless, as DeadFun()
// only sets flags.
void Combatant::setHealthNum(double value) {
    healthNum_ = value;
    healthBar->value = maxHealthNum > 0 ? healthNum_ / static_cast<double>(maxHealthNum) * 100 : 0;
    healthBar->value = std::clamp(healthBar->value, 0.0, 100.0);
    if (healthNum_ <= 0) DeadFun();
}

// Covers the catalogue name with a second label rather than overwriting it, so the pet record can
// still be found by the original name.
void Combatant::SetName(const std::string& text) {
    lblName->hide();
    lblNameShow->text = text;
    lblNameShow->show();
}

void Combatant::DeadFun() {
    isOutScene = true;
    moveToStart = false;
    AttakEnd = true;
}

// --- set-up ---

void Combatant::ready() {
    // A second pass would draw new stats and register a second frame callback.
    if (readyDone_) return;
    readyDone_ = true;
    startPosition = position;
    floatTemplate->hide();
    healthBar->fillColor = teamNum == 0 ? Color{90, 210, 90, 255} : Color{230, 70, 60, 255};

    if (teamNum == 0) {
        setUpSide0();
    } else {
        setUpSide1();
    }
    // Needed even though applyPetRecord() does the same at its end: that method returns early for
    // an empty name, and the set-up methods write the health without touching the bar.
    setHealthNum(healthNum_);
    sprite->speedScale = game_.gameGlobal.attackSpeedScale;
    applyPetRecord();

    game_.loop.onFrame(guard(), [this](double dt) { frame(dt); });
}

void Combatant::setUpSide0() {
    GgInfo& gi = game_.ggInfo;
    maxHealthNum = toInt64(static_cast<double>(gi.GetPlayerSMZ()));
    healthNum_ = static_cast<double>(maxHealthNum);
    attakNum = toInt64(static_cast<double>(gi.GetPlayerSHZ()));
    fangYuNum = toInt64(static_cast<double>(gi.GetPlayerFYZ()));
}

void Combatant::setUpSide1() {
    GgInfo& gi = game_.ggInfo;
    Rng& rng = this->rng();
    // Guarantees level 1 at least, which keeps the upper bounds of both draws below from going
    // negative.
    if (dj <= 0) dj = 1;
    tz = 11 + dj + rng.range(0, (10 * dj) / 3);
    // Both values share one budget, so a high tz leaves less room for ll. At level 10, tz is 21 to
    // 54; with 21 the second draw reaches up to 49, with 54 only up to 16. At level 1, tz is at
    // most 15 and the bound is still 1.
    ll = 11 + dj + rng.range(0, 6 * dj + 10 - tz);
    nl = 10 + dj;
    maxHealthNum = toInt64(static_cast<double>(gi.GetYeGuaiSMZ(dj, tz)));
    healthNum_ = static_cast<double>(maxHealthNum);
    attakNum = toInt64(static_cast<double>(gi.GetYeGuaiSHZ(dj, ll)));
    fangYuNum = toInt64(static_cast<double>(gi.GetYeGuaiFYZ(dj, nl)));

    // A young hero who never ascended meets monsters at half strength.
    const double heroLevel = gi.playerData.dj;
    const double ascensions = gi.playerData.fs;
    if (heroLevel < 100 && ascensions < 1) {
        maxHealthNum /= 2;
        // The current health is a double and is truncated to match the integer division of the
        // maximum: 301 becomes 150 in both.
        healthNum_ = std::trunc(healthNum_ / 2);
        attakNum /= 2;
        fangYuNum /= 2;
    }
    const double gq1 = gi.playerData.gq1;
    if (gq1 > 100 && game_.gameGlobal.AttackShouLing > 0) {
        // Grows in whole steps: stages 101 to 8999 give 1, 9000 gives 2, 18000 gives 3. Health
        // alone is scaled; attack and defence stay.
        const double factor = 1 + std::trunc(wholePart(gq1) / 9000);
        maxHealthNum = toInt64(static_cast<double>(maxHealthNum) * factor);
        healthNum_ = std::trunc(healthNum_ * factor);
    }
}

// Runs after the side's set-up because it multiplies those results, for monsters as well as for
// the player's side.
void Combatant::applyPetRecord() {
    if (lblName->text.empty()) return;
    const PetRecord* pet = game_.ggInfo.GetChongWuObj(lblName->text);
    // Without a record the skill string stays as it was, so the three skill bonuses below can
    // still apply while the growth factors do not.
    if (pet) cwjnStr = pet->jn;

    if (hasSkill("高级防御")) fangYuNum = toInt64(static_cast<double>(fangYuNum) * 1.1);
    if (hasSkill("高级强壮")) {
        maxHealthNum = toInt64(static_cast<double>(maxHealthNum) * 1.1);
        healthNum_ = std::trunc(healthNum_ * 1.1);
    }
    if (hasSkill("高级强力")) attakNum = toInt64(static_cast<double>(attakNum) * 1.1);

    if (pet) {
        const double fHealth = pet->tlzz / 2000 * 1.5;
        // Growth comes on top of the skill bonus: an attack of 1000 with 高级强力 becomes 1100, and a
        // gjzz of 2000 gives a factor of 1.5, so 1650.
        const double fAttack = pet->gjzz / 2000 * 1.5;
        const double fDefence = pet->fyzz / 2000 * 1.5;
        attakNum = toInt64(static_cast<double>(attakNum) * fAttack);
        fangYuNum = toInt64(static_cast<double>(fangYuNum) * fDefence);
        maxHealthNum = toInt64(static_cast<double>(maxHealthNum) * fHealth);
        healthNum_ = std::trunc(healthNum_ * fHealth);
        if (teamNum == 0) {
            Color c;
            // Reached for monsters with a record only. These draws use the fight's generator, so
            // even a mere colour shifts the draws that follow it.
            if (!pet->c.empty() && Color::fromHtml(pet->c, c)) sprite->tint = c;
        } else if (rng().range(0, 5) == 0) {
            // One pet-based monster in six wears a random colour.
            const int r = rng().range(0, 255);
            const int g = rng().range(0, 255);
            const int b = rng().range(0, 255);
            sprite->tint = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(b), 255};
        }
    }
    setHealthNum(healthNum_);
}

// --- movement and texts ---

void Combatant::glideTo(Vec2 to, double seconds) {
    // Drops the movement still running, as two tweens would both write the position; the new one
    // starts from wherever the combatant stands now.
    game_.loop.cancel(moveTween_);
    const Vec2 from = position;
    moveTween_ = game_.loop.tween(seconds, guard(),
                                  [this, from, to](double t) { position = from.lerp(to, t); });
}

void Combatant::recoil() {
    // A second hit during a recoil starts over from the same resting place.
    if (!recoiling_) recoilBase_ = position;
    recoiling_ = true;
    game_.loop.cancel(moveTween_);
    const Vec2 base = recoilBase_;
    // y grows downwards, so the player's side is pushed down and the monsters up, by 10.
    const Vec2 away = base + Vec2{0, teamNum == 0 ? kRecoilDistance : -kRecoilDistance};
    position = base;
    // The way back starts from the end callback of the way out, and the recoil counts as over only
    // once the combatant has returned.
    moveTween_ = game_.loop.tween(
        kRecoilTime, guard(), [this, base, away](double t) { position = base.lerp(away, t); },
        [this, base, away] {
            moveTween_ = game_.loop.tween(
                kRecoilTime, guard(),
                [this, base, away](double t) { position = away.lerp(base, t); },
                [this] { recoiling_ = false; });
        });
}

// Health stops at the maximum while the text names the full amount: 950 of 1000 healed by 100
// gives 1000 and shows 100.
void Combatant::heal(std::int64_t amount, const std::string& text) {
    const double healed =
        std::min(healthNum_ + static_cast<double>(amount), static_cast<double>(maxHealthNum));
    setHealthNum(healed);
    showFloat(text, std::to_string(amount));
}

void Combatant::showFloat(const std::string& prefix, const std::string& value) {
    floatLog_.push_back(prefix + value);
    // Keeps the latest 64 texts by dropping the oldest.
    if (floatLog_.size() > 64) floatLog_.erase(floatLog_.begin());
    game_.loop.cancel(timerHealthLable_);
    timerHealthLable_ = game_.loop.after(game_.gameGlobal.healthLableTime, guard(),
                                         [this] { floatTemplate->hide(); });
    // Nobody looks (a headless run): the log is all there is of it.
    if (tree() && !tree()->decorations) return;

    // Over the effects when the battle has a layer for it, at the combatant's
    // place; on the combatant otherwise.
    CombatantHost* h = host();
    Label* pooled = h ? h->takeFloatLabel() : nullptr;
    // A label from the host lies in a layer of the battle and needs the combatant's position
    // added; one added to the combatant itself is already relative to it.
    const Vec2 at = pooled ? position : Vec2{};
    Label& copy = pooled ? *pooled : add<Label>("LabelCopy");
    // Sets the whole look anew, since a label from the host may still carry its last use.
    copy.text = prefix + value;
    copy.fontSize = floatTemplate->fontSize;
    copy.position = at + floatTemplate->position;
    copy.size = floatTemplate->size;
    copy.align = floatTemplate->align;
    copy.bold = true;
    copy.outline = true;
    copy.outlineWidth = floatTemplate->outlineWidth;
    copy.outlineColor = floatTemplate->outlineColor;
    copy.zIndex = 10;
    // The sign is read from the value, not from the prefix: a leading minus gives red, anything
    // else the colour of the side.
    const bool isLoss = !value.empty() && value.front() == '-';
    copy.color = isLoss ? Color{255, 90, 70, 255}
                        : (teamNum == 0 ? Color{120, 255, 140, 255} : Color{255, 230, 120, 255});
    copy.show();
    const Vec2 from = copy.position;
    const Vec2 to = at + kFloatTarget;
    Label* c = &copy;
    // Both the rise and the removal hang on the label's own guard, so they end with the label and
    // not with the combatant.
    game_.loop.tween(game_.gameGlobal.healthLableTime, copy.guard(),
                     [c, from, to](double t) { c->position = from.lerp(to, t); });
    game_.loop.after(kFloatRemoveAfter, copy.guard(), [c] { c->queueFree(); });
}

}  // namespace xiyou
