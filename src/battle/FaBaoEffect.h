#pragma once
// FaBaoEffect: the mark of a magic treasure taking effect (one per `fbdata`
// row; treasure n from 1 is row n - 1): its glyph in a soft glow with a few
// sparks, shown beside the hero. It has no behaviour of its own: the battle
// controller removes it after half a second.
#include <memory>

#include "engine/Rng.h"
#include "scene/Node.h"
#include "scene/Shapes.h"
#include "scene/Sprite.h"

namespace xiyou {

class Game;

class FaBaoEffect : public Node {
public:
    static constexpr int kCount = 5;

    // Treasure n from 1, or nothing outside 1..5.
    static std::unique_ptr<FaBaoEffect> create(Game& game, int treasure, Rng& fxRng);

    FaBaoEffect(Game& game, int treasure, Rng& fxRng);

    int treasure() const { return treasure_; }
    Sprite* sprite;
    Shape* glow;
    Particles* particles;

private:
    int treasure_;
};

}  // namespace xiyou
