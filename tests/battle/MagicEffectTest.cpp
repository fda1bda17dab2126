// The magic and treasure effects: each plays at the battle speed and goes.
#include <set>

#include "battle/BattleFixture.h"
#include "battle/FaBaoEffect.h"
#include "battle/MagicEffect.h"

namespace xiyou::testing {
namespace {

class MagicEffectTest : public BattleTest {};

TEST_F(MagicEffectTest, EveryMagicPlaysItsAnimationAndRemovesItself) {
    for (double speed : {2.0, 4.0}) {
        game.gameGlobal.attackSpeedScale = speed;
        std::set<std::string> looks;
        for (int i = 0; i < MagicEffect::kCount; ++i) {
            auto made = MagicEffect::create(game, i, game.rng);
            ASSERT_TRUE(made) << i;
            // The host takes ownership below. This reference only watches the effect and turns
            // false once it is gone, so it can be tested after the effect has removed itself.
            Ref<MagicEffect> fx(made.get());
            auto& placed = static_cast<MagicEffect&>(host().addChild(std::move(made)));
            placed.placed();
            EXPECT_EQ(placed.sprite->animation(), "攻击");
            EXPECT_DOUBLE_EQ(placed.sprite->speedScale, speed);
            EXPECT_GT(placed.particles->liveCount(), 0u) << i;
            looks.insert(placed.sprite->art);
            // The battle speed shortens the animation: 1 second at speed 2 lasts 0.5. The effect
            // must still be there after 80% of that, and be gone after the rest plus two frames to
            // spare.
            const double length = placed.sprite->animations.at("攻击").duration / speed;
            step(length * 0.8);
            EXPECT_TRUE(fx) << i;
            step(length * 0.2 + 2 * kFrame);
            EXPECT_FALSE(fx) << i;
        }
        // A set keeps one entry per look, so a full count means no two magics share a figure.
        EXPECT_EQ(looks.size(), static_cast<std::size_t>(MagicEffect::kCount));
    }
    // Magics are numbered from 0, so -1 and 11 lie just outside the range and give null.
    EXPECT_FALSE(MagicEffect::create(game, 11, game.rng));
    EXPECT_FALSE(MagicEffect::create(game, -1, game.rng));
}

TEST_F(MagicEffectTest, TreasuresAreNumberedFromOne) {
    std::set<std::string> looks;
    for (int n = 1; n <= FaBaoEffect::kCount; ++n) {
        auto fx = FaBaoEffect::create(game, n, game.rng);
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->treasure(), n);
        looks.insert(fx->sprite->art);
    }
    EXPECT_EQ(looks.size(), 5u);
    EXPECT_EQ(FaBaoEffect::create(game, 1, game.rng)->sprite->art, "fx-fantianyin");
    // Here 0 is already outside the range, since the numbers run from 1 to 5, the same numbers the
    // combatant tests find in host().treasures.
    EXPECT_FALSE(FaBaoEffect::create(game, 0, game.rng));
    EXPECT_FALSE(FaBaoEffect::create(game, 6, game.rng));
}

}  // namespace
}  // namespace xiyou::testing
