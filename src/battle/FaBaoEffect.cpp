/*
 * Builds the picture of one treasure as three child nodes: a glow, a glyph and a burst of sparks.
 * The glyph's art and the colour shared by glow and sparks come from one row of a fixed table.
 * create checks the number before it constructs, while the constructor indexes the table directly
 * and emits the sparks at once.
 */
#include "battle/FaBaoEffect.h"

#include <array>

#include "flow/Game.h"

namespace xiyou {

namespace {
struct FaBaoLook {
    const char* art;
    Color glow;
};

constexpr std::array<FaBaoLook, FaBaoEffect::kCount> kLooks{{
    {"fx-fantianyin", {255, 210, 90, 255}},   // 番天印: a golden seal
    {"fx-taixu", {150, 190, 255, 255}},       // 太虚: a blue void
    {"fx-yinyanghu", {240, 240, 240, 255}},   // 阴阳护: white light
    {"fx-yinglongyu", {120, 255, 170, 255}},  // 影龙玉: jade green
    {"fx-linglongta", {255, 225, 130, 255}},  // 玲珑塔: a warm pagoda glow
}};
}  // namespace

std::unique_ptr<FaBaoEffect> FaBaoEffect::create(Game& game, int treasure, Rng& fxRng) {
    if (treasure < 1 || treasure > kCount) return nullptr;
    return std::make_unique<FaBaoEffect>(game, treasure, fxRng);
}

FaBaoEffect::FaBaoEffect(Game& /*game*/, int treasure, Rng& fxRng)
    : Node("FaBao" + std::to_string(treasure)), treasure_(treasure) {
    // Treasure 1 reads entry 0 and treasure 5 entry 4. The index has no check here, so direct
    // construction needs a number in 1..kCount.
    const FaBaoLook& look = kLooks[static_cast<std::size_t>(treasure - 1)];
    glow = &add<Shape>("glow", ShapeType::Circle, Vec2{60, 60});
    glow->fill = look.glow;
    glow->softness = 1;
    glow->additive = true;
    glow->alpha = 0.8;

    sprite = &add<Sprite>("Sprite", look.art, Vec2{40, 40});

    particles = &add<Particles>("particles", fxRng);
    ParticleParams& p = particles->params;
    p.amount = 10;
    p.lifetime = 0.45;
    p.speedMin = 20;
    p.speedMax = 60;
    p.emitBox = {14, 14};
    p.sizeStart = 5;
    p.sizeEnd = 1;
    p.colorStart = look.glow;
    p.colorEnd = Color::white();
    particles->emit();
}

}  // namespace xiyou
