/*
 * Moves and dresses the walking figure through callbacks registered with the game loop. The frame
 * step settles direction and animation, the physics step turns the direction into movement, and a
 * timer samples the position into the trail. They share moveVector, which fades each frame unless
 * an arrow key overwrites it. Key presses arrive by signal as flags that the next frame step reads
 * and clears.
 */
#include "overworld/Player01.h"

#include <algorithm>
#include <cmath>

#include "battle/CombatantTemplate.h"
#include "flow/Game.h"
#include "rules/tables/Titles.h"

namespace xiyou {

namespace {
constexpr const char* kAnimWalk = "移动";
constexpr const char* kAnimStand = "站立";

// Gives the slot in justPressed_, or -1 for an action that does not steer, which must not be used
// as an index.
int actionIndex(InputAction a) {
    switch (a) {
        case InputAction::Left:
            return 0;
        case InputAction::Right:
            return 1;
        case InputAction::Up:
            return 2;
        case InputAction::Down:
            return 3;
        default:
            return -1;
    }
}

// An axis moves towards zero by `by` without crossing it.
double decay(double v, double by) {
    if (std::fabs(v) < Player01::kStopBelow) return 0;
    if (v > 0) return std::max(0.0, v - by);
    return std::min(0.0, v + by);
}

// The comparisons are strict, so rectangles that merely touch do not overlap and the walker can
// stand flush against an obstacle.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

Player01::Player01(Game& game, std::string n) : Node(std::move(n)), game_(game) {
    // The same figure the hero fights as.
    sprite_ = &add<AnimatedSprite>("AnimatedSprite", std::string(heroTemplate().art), Vec2{56, 56});
    sprite_->animations[kAnimWalk] = Animation{0.6, true};
    sprite_->animations[kAnimStand] = Animation{1.2, true};
    sprite_->play(kAnimStand);

    name_ = &add<Label>("lblName", "小虾米", 13);
    name_->position = {-60, -54};
    name_->size = {120, 18};
    name_->align = Align::Center;
    name_->color = {255, 244, 200, 255};

    badge_ = &add<Shape>("UIChengHao", ShapeType::RoundedRect, Vec2{84, 22});
    badge_->position = {0, -72};
    badge_->fill = {150, 30, 24, 255};
    badge_->alpha = 0.9;
    badge_->cornerRadius = 10;
    badge_->visible = false;
    badgeText_ = &badge_->add<Label>("lblChengHao", "", 12);
    badgeText_->position = {-42, -11};
    badgeText_->size = {84, 22};
    badgeText_->align = Align::Center;
    badgeText_->color = {255, 226, 120, 255};
    badgeText_->bold = true;

    Loop& loop = game.loop;
    loop.onFrame(guard(), [this](double dt) { frameStep(dt); });
    loop.onPhysics(guard(), [this](double step) { physicsStep(step); });
    loop.every(kTrailPeriod, guard(), [this] { trailTick(); });
    // A key pressed and let go within one frame still turns the walker.
    game.tree.signalAction.connect(guard(), [this](InputAction a, bool pressed) {
        const int i = actionIndex(a);
        if (i >= 0 && pressed) justPressed_[i] = true;
    });
}

Vec2 Player01::GetPositionArr(int i) const {
    i = std::clamp(i, 1, kTrailSize);
    // The trail is stored oldest first, so with five points i = 1 reads slot 4 and i = 5 reads
    // slot 0.
    const Vec2 p = trail_[static_cast<std::size_t>(kTrailSize - i)];
    if (p == Vec2{0, 0}) return position - Vec2{20, 20};
    return p;
}

void Player01::showChengHao(const std::string& pdcw) {
    const auto it = std::find(chengHaoArr.begin(), chengHaoArr.end(), pdcw);
    if (pdcw.empty() || it == chengHaoArr.end()) {
        // No title worn, or a name the title list does not know: no badge.
        badge_->visible = false;
        badgeText_->text.clear();
        badgeImage_.clear();
        return;
    }
    const int number = static_cast<int>(it - chengHaoArr.begin()) + 1;
    std::string digits = std::to_string(number);
    // Pads to three digits, 7 becoming "007". The count is unsigned and would wrap for a fourth
    // digit, so the title list must stay below 1000 entries.
    digits.insert(0, 3 - digits.size(), '0');
    badgeImage_ = digits;
    badgeText_->text = pdcw;
    badge_->visible = true;
}

void Player01::ShuaXinChengHaoUI() { showChengHao(game_.ggInfo.playerData.pdcw); }

void Player01::frameStep(double dt) {
    // The fade is linear: at the default speed of 2 a full axis is gone in about half a second. It
    // runs before the keys are read, so a held key restores full length.
    moveVector.x = decay(moveVector.x, dt * moveSpeed);
    moveVector.y = decay(moveVector.y, dt * moveSpeed);

    const SceneTree& tree = game_.tree;
    auto down = [&](InputAction a) { return tree.actionHeld(a) || justPressed_[actionIndex(a)]; };
    const bool left = down(InputAction::Left);
    const bool right = down(InputAction::Right);
    const bool up = down(InputAction::Up);
    const bool dn = down(InputAction::Down);
    // Cleared only after all four directions are read, so each press counts for one frame.
    std::fill(std::begin(justPressed_), std::end(justPressed_), false);
    const Vec2 keys{(right ? 1.0 : 0.0) - (left ? 1.0 : 0.0), (dn ? 1.0 : 0.0) - (up ? 1.0 : 0.0)};
    keyDriven_ = keys.x != 0 || keys.y != 0;
    // Normalizing keeps diagonals from being faster: right and down together give about (0.71,
    // 0.71).
    if (keyDriven_) moveVector = keys.normalized();
    if (left != right) sprite_->flipH = left;

    if (!isAttack) {
        const bool moving = moveVector.x != 0 || moveVector.y != 0;
        const char* want = moving ? kAnimWalk : kAnimStand;
        // Starts an animation on a change, or when the current one has stopped, and leaves a
        // running one alone.
        if (sprite_->animation() != want || !sprite_->playing()) sprite_->play(want);
    }
}

void Player01::physicsStep(double step) {
    if (moveVector.x == 0 && moveVector.y == 0) return;
    sprite_->flipH = !(moveVector.x > 0);
    // With the defaults a full direction covers 16 * 2 = 32 units per second.
    slide(moveVector * (moveLength * moveSpeed * step));
}

void Player01::slide(Vec2 delta) {
    // Axis by axis, so that a blocked axis stops while the other goes on. A
    // walker put outside its bounds (a new map) is brought inside first.
    auto hits = [this](Vec2 p) {
        // Only a 16 by 8 box around the position collides, not the whole sprite.
        const Rect foot{p.x - 8, p.y - 4, 16, 8};
        return std::any_of(obstacles.begin(), obstacles.end(),
                           [&](const Rect& r) { return overlaps(foot, r); });
    };
    // std::clamp needs its low end not above its high end, so the width and height of bounds must
    // not be negative.
    auto clampX = [this](double x) { return std::clamp(x, bounds.x, bounds.x + bounds.w); };
    auto clampY = [this](double y) { return std::clamp(y, bounds.y, bounds.y + bounds.h); };
    Vec2 p{clampX(position.x), clampY(position.y)};
    const Vec2 tryX{clampX(p.x + delta.x), p.y};
    if (!hits(tryX)) p = tryX;
    // Starts from the x just accepted, so the final corner itself has been tested against the
    // obstacles.
    const Vec2 tryY{p.x, clampY(p.y + delta.y)};
    if (!hits(tryY)) p = tryY;
    position = p;
}

void Player01::trailTick() {
    if (!visible) return;
    // Standing still adds nothing, so the trail keeps distinct points instead of collapsing onto
    // one spot.
    if (position == trail_.back()) return;
    // The rotation brings the oldest point to the last slot, where the new position overwrites it.
    std::rotate(trail_.begin(), trail_.begin() + 1, trail_.end());
    trail_.back() = position;
}

}  // namespace xiyou
