#pragma once
// Player01: the hero's walking figure on a map. The host writes `moveVector`
// each frame (the idle map's wander, a joystick); the walker decays it, lets
// the arrow keys override it, plays "移动" or "站立", and slides at a fixed 60 Hz
// within its bounds and around its obstacles. It keeps a trail of its last five
// distinct positions for the followers, a name label and the title badge.
//
// Owned by the screen that shows it; every timer and connection dies with it.
#include <array>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;

class Player01 : public Node {
public:
    // How often the trail looks at the walker's position.
    static constexpr double kTrailPeriod = 0.25;
    static constexpr int kTrailSize = 5;
    // An axis below this size stops.
    static constexpr double kStopBelow = 0.05;

    explicit Player01(Game& game, std::string name = "Player01");

    // --- driving ---
    Vec2 moveVector;         // each axis -1..1
    double moveLength = 16;  // units per second per unit of direction and of moveSpeed
    double moveSpeed = 2;    // speed factor, also the decay per second of moveVector
    bool isAttack = false;   // an action animation plays: no walk/stand changes

    // The area the walker may stand in (frame or map units of its parent) and
    // rectangles it cannot enter; it slides along both.
    Rect bounds{-1e7, -1e7, 2e7, 2e7};
    std::vector<Rect> obstacles;

    // --- trail ---
    // The i-th newest trail point (1 = newest, up to 5); a point never filled
    // gives the walker's own position - (20, 20).
    Vec2 GetPositionArr(int i) const;
    const std::array<Vec2, kTrailSize>& trail() const { return trail_; }

    // --- looks ---
    AnimatedSprite& sprite() { return *sprite_; }
    Label& lblName() { return *name_; }
    // The title badge: a lacquered ribbon carrying the worn title.
    Shape& UIChengHao() { return *badge_; }
    // The number of the title image the badge shows ("001" .. "016"), "" when hidden.
    const std::string& chengHaoImage() const { return badgeImage_; }
    // Shows the worn title's badge (image number = its position in the title
    // list + 1, three digits), or hides the badge when none is worn.
    void ShuaXinChengHaoUI();
    // The badge for a given worn title (empty or unknown: hidden).
    void showChengHao(const std::string& pdcw);

    // The arrow keys steered the walker in the last frame (a host that
    // writes moveVector itself leaves it alone then).
    bool keyDriven() const { return keyDriven_; }

    // A scene change asked for by the walker; hosts connect it as they need.
    Signal<const std::string&> ChangeToScene;

    // The per-frame and the fixed-rate steps (the loop calls them).
    void frameStep(double dt);
    void physicsStep(double step);
    void trailTick();

private:
    void slide(Vec2 delta);

    Game& game_;
    AnimatedSprite* sprite_;
    Label* name_;
    Shape* badge_;
    Label* badgeText_;
    std::string badgeImage_;
    std::array<Vec2, kTrailSize> trail_{};
    bool justPressed_[4] = {false, false, false, false};
    bool keyDriven_ = false;
};

}  // namespace xiyou
