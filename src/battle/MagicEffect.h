#pragma once
// MagicEffect: the short visual burst of one magic skill (one per `mfdata`
// row), drawn over the field where the skill lands. When placed it plays its
// animation "攻击" at the battle speed and removes itself at the end. The
// look is procedural: the skill's art glyph, a flash, a ring or slashes and
// a burst of particles, each skill with its own colours and motion.
#include <memory>

#include "engine/Rng.h"
#include "scene/Node.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"

namespace xiyou {

class Game;

class MagicEffect : public Node {
public:
    static constexpr int kCount = 11;

    // A new effect of that magic row, or nothing beyond the table. `fxRng`
    // scatters the particles and must outlive the effect.
    static std::unique_ptr<MagicEffect> create(Game& game, int magicIndex, Rng& fxRng);
    static bool known(int magicIndex) { return magicIndex >= 0 && magicIndex < kCount; }

    MagicEffect(Game& game, int magicIndex, Rng& fxRng);
    // The parts without a look (for a pool): `setUp` gives it one.
    MagicEffect(Game& game, Rng& fxRng);

    // Takes the look of a magic row (one of the table).
    void setUp(int magicIndex);
    // Starts the animation at the battle speed; the effect frees itself when
    // the animation ends.
    void placed();

    // Its five parts as they stand before any look, nothing else.
    void resetForReuse() override;

    int magicIndex() const { return index_; }
    AnimatedSprite* sprite;
    Particles* particles;
    Shape* flash;
    Shape* ring;
    Shape* slash;

private:
    void animate(double t);

    Game& game_;
    int index_ = 0;
    bool placed_ = false;
};

}  // namespace xiyou
