#include "battle/MagicEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "flow/Game.h"

namespace xiyou {

namespace {

constexpr double kPi = std::numbers::pi;

// How one skill looks: colours of the flash and particles, what the burst
// does, and how long the whole effect lasts at speed 1.
struct MagicLook {
    const char* art;
    Color core;
    Color edge;
    double duration;
    int amount;
    double speedMin, speedMax;
    double direction, spread;
    Vec2 emitBox;
    Vec2 gravity;
    double sizeStart, sizeEnd;
    double spin;
    bool ring;   // an expanding ring
    bool slash;  // a diagonal slash line
    double flashSize;
};

constexpr std::array<MagicLook, MagicEffect::kCount> kLooks{{
    // 破血斩: a red double slash spraying blood drops
    {"fx-poxuezhan",
     {255, 60, 60, 255},
     {120, 0, 0, 255},
     0.7,
     26,
     60,
     160,
     0.6,
     0.8,
     {6, 6},
     {0, 260},
     7,
     2,
     0,
     false,
     true,
     70},
    // 大手印: a golden palm slams down, a shock ring
    {"fx-dashouyin",
     {255, 220, 110, 255},
     {255, 150, 40, 255},
     0.9,
     30,
     30,
     140,
     -kPi / 2,
     kPi,
     {20, 4},
     {0, 120},
     9,
     3,
     0,
     true,
     false,
     120},
    // 烈焰斩: a fiery slash, sparks rising
    {"fx-lieyanzhan",
     {255, 150, 50, 255},
     {255, 40, 0, 255},
     0.7,
     28,
     50,
     150,
     -kPi / 2,
     0.9,
     {14, 6},
     {0, -80},
     8,
     2,
     0,
     false,
     true,
     80},
    // 烈风卷: a whirlwind, pale green gusts swirling
    {"fx-liefengjuan",
     {200, 255, 225, 255},
     {90, 200, 160, 255},
     1.0,
     36,
     40,
     110,
     -kPi / 2,
     kPi,
     {26, 26},
     {0, -60},
     6,
     2,
     9,
     true,
     false,
     90},
    // 狮搏: a lion's roar, golden shock all round
    {"fx-shibo",
     {255, 200, 70, 255},
     {255, 120, 0, 255},
     0.8,
     32,
     90,
     200,
     0,
     kPi,
     {4, 4},
     {0, 0},
     7,
     1,
     0,
     true,
     false,
     100},
    // 飞沙走石: flying sand and stones, brown, falling
    {"fx-feishazoushi",
     {210, 180, 120, 255},
     {110, 80, 40, 255},
     1.0,
     44,
     60,
     170,
     -kPi / 2,
     1.2,
     {30, 10},
     {0, 380},
     8,
     5,
     6,
     false,
     false,
     70},
    // 地狱烈火: a great pillar of red fire
    {"fx-diyuliehuo",
     {255, 90, 40, 255},
     {180, 0, 0, 255},
     1.0,
     50,
     60,
     180,
     -kPi / 2,
     0.5,
     {22, 6},
     {0, -120},
     12,
     3,
     0,
     false,
     false,
     130},
    // 地狱火: orange hellfire licking upwards
    {"fx-diyuhuo",
     {255, 160, 40, 255},
     {255, 60, 0, 255},
     0.9,
     40,
     50,
     150,
     -kPi / 2,
     0.6,
     {16, 6},
     {0, -100},
     10,
     2,
     0,
     false,
     false,
     100},
    // 火山石: glowing rocks raining from above
    {"fx-huoshanshi",
     {255, 110, 30, 255},
     {90, 30, 20, 255},
     0.9,
     24,
     100,
     180,
     kPi / 2,
     0.35,
     {30, 4},
     {0, 300},
     10,
     6,
     5,
     true,
     false,
     90},
    // 三昧真火: blue true fire
    {"fx-sanmeizhenhuo",
     {140, 190, 255, 255},
     {40, 70, 255, 255},
     1.0,
     46,
     50,
     150,
     -kPi / 2,
     0.7,
     {18, 6},
     {0, -110},
     11,
     2,
     0,
     false,
     false,
     110},
    // 荡魔剑: bright sword streaks falling, a holy ring
    {"fx-dangmojian",
     {220, 240, 255, 255},
     {120, 170, 255, 255},
     0.8,
     30,
     160,
     260,
     kPi / 2,
     0.15,
     {36, 4},
     {0, 200},
     5,
     2,
     0,
     true,
     true,
     90},
}};

}  // namespace

std::unique_ptr<MagicEffect> MagicEffect::create(Game& game, int magicIndex, Rng& fxRng) {
    if (!known(magicIndex)) return nullptr;
    return std::make_unique<MagicEffect>(game, magicIndex, fxRng);
}

MagicEffect::MagicEffect(Game& game, int magicIndex, Rng& fxRng) : MagicEffect(game, fxRng) {
    setUp(magicIndex);
}

MagicEffect::MagicEffect(Game& game, Rng& fxRng) : game_(game) {
    flash = &add<Shape>("flash");
    ring = &add<Shape>("ring");
    slash = &add<Shape>("slash");
    sprite = &add<AnimatedSprite>("AnimatedSprite");
    particles = &add<Particles>("particles", fxRng);
}

void MagicEffect::resetForReuse() {
    Node::resetForReuse();
    // Whatever was hung on it in its last use goes; its own parts stay.
    for (std::size_t i = children().size(); i-- > 0;) {
        Node& c = *children()[i];
        if (&c != flash && &c != ring && &c != slash && &c != sprite && &c != particles) {
            removeChild(c);
        }
    }
    for (Node* part :
         {static_cast<Node*>(flash), static_cast<Node*>(ring), static_cast<Node*>(slash),
          static_cast<Node*>(sprite), static_cast<Node*>(particles)}) {
        part->resetForReuse();
    }
    index_ = 0;
    placed_ = false;
}

void MagicEffect::setUp(int magicIndex) {
    index_ = std::clamp(magicIndex, 0, kCount - 1);
    name = "Magic" + std::string(index_ + 1 < 10 ? "0" : "") + std::to_string(index_ + 1);
    const MagicLook& look = kLooks[static_cast<std::size_t>(index_)];

    flash->type = ShapeType::Circle;
    flash->size = {look.flashSize, look.flashSize};
    flash->fill = look.core;
    flash->softness = 1;
    flash->additive = true;
    flash->alpha = 0;

    ring->type = ShapeType::Ring;
    ring->size = {20, 20};
    ring->fill = look.edge;
    ring->thickness = 5;
    ring->softness = 0.3;
    ring->additive = true;
    ring->visible = look.ring;
    ring->alpha = 0;

    slash->type = ShapeType::Line;
    slash->fill = look.core;
    slash->thickness = 6;
    slash->additive = true;
    slash->visible = look.slash;
    slash->alpha = 0;

    sprite->art = look.art;
    sprite->size = {72, 72};
    sprite->animations["攻击"] = {look.duration, false};

    ParticleParams& p = particles->params;
    p.amount = look.amount;
    p.speedMin = look.speedMin;
    p.speedMax = look.speedMax;
    p.direction = look.direction;
    p.spread = look.spread;
    p.emitBox = look.emitBox;
    p.gravity = look.gravity;
    p.damping = 0.8;
    p.sizeStart = look.sizeStart;
    p.sizeEnd = look.sizeEnd;
    p.spinMax = look.spin;
    p.colorStart = look.core;
    p.colorEnd = look.edge;
    p.additive = true;
}

void MagicEffect::placed() {
    if (placed_) return;
    placed_ = true;
    const double speed = std::max(0.01, game_.gameGlobal.attackSpeedScale);
    const MagicLook& look = kLooks[static_cast<std::size_t>(index_)];
    sprite->speedScale = speed;
    sprite->play("攻击");
    const double seconds = look.duration / speed;
    particles->params.lifetime = seconds * 0.9;
    particles->emit();

    sprite->signalAnimationFinished.connect(guard(), [this](const std::string&) { queueFree(); });
    game_.loop.tween(seconds, guard(), [this](double t) { animate(t); });
    // Outside a tree nobody steps the figure: step it here so the effect
    // still ends (in a tree, the figure steps itself).
    if (!tree()) {
        game_.loop.onFrame(guard(), [this](double dt) {
            if (!sprite->tree()) sprite->step(dt);
        });
    }
    animate(0);
}

void MagicEffect::animate(double t) {
    const MagicLook& look = kLooks[static_cast<std::size_t>(index_)];
    // The flash pops in the first fifth and fades; the ring spreads; the
    // slash cuts across in the first half.
    const double pop = t < 0.2 ? t / 0.2 : 1.0;
    flash->alpha = t < 0.2 ? pop : std::max(0.0, 1.0 - (t - 0.2) / 0.8);
    flash->scale = Vec2{0.4 + 0.6 * pop, 0.4 + 0.6 * pop};
    if (look.ring) {
        const double r = 20 + t * look.flashSize * 1.2;
        ring->size = {r, r};
        ring->alpha = std::max(0.0, 1.0 - t);
    }
    if (look.slash) {
        const double cut = std::min(1.0, t * 2);
        slash->position = {-40, -40};
        slash->lineEnd = {80 * cut, 80 * cut};
        slash->alpha = t < 0.5 ? 1.0 : std::max(0.0, 1.0 - (t - 0.5) * 2);
    }
    const double grow = 0.6 + 0.5 * std::sin(std::min(1.0, t * 1.5) * std::numbers::pi / 2);
    sprite->scale = {grow, grow};
    sprite->tint = Color::white().withAlpha(
        static_cast<std::uint8_t>(255 * std::clamp(1.3 - t * 1.3 + 0.3, 0.0, 1.0)));
}

}  // namespace xiyou
