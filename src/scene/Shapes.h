#pragma once
// Drawn shapes and particle systems for effects: the battle's magic bursts,
// reward sparkles, rings that mark a target. Both are plain nodes; the
// renderer draws them, the loop steps the particles, so an effect plays the
// same in a test as on the screen.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Loop.h"
#include "engine/Rng.h"
#include "engine/Signal.h"
#include "scene/Node.h"

namespace xiyou {

enum class ShapeType { Circle, Ring, RoundedRect, Line };

// A shape centred on its position, filling the box `size` (a circle with
// unequal sides is an ellipse). A line runs from the position to
// position + lineEnd instead.
class Shape : public Node {
public:
    Shape(std::string name = {}, ShapeType type = ShapeType::Circle, Vec2 size = {32, 32});
    NodeKind kind() const override { return NodeKind::Shape; }
    // A white circle of the default size.
    void resetForReuse() override;

    ShapeType type = ShapeType::Circle;
    Color fill = Color::white();
    double alpha = 1;         // 0..1, on top of the fill's own alpha (tweened by effects)
    double thickness = 4;     // ring and line width
    double cornerRadius = 8;  // rounded rectangle
    Vec2 lineEnd{32, 0};      // line: the end, relative to the start
    // 0: a crisp edge; up to 1: the edge fades out over that share of the
    // shape's half size (a glow).
    double softness = 0;
    bool additive = false;  // adds light instead of covering (fire, glows)

    Rect globalRect() const override;
};

// One live particle, in the coordinates of its Particles node.
struct Particle {
    Vec2 position;
    Vec2 velocity;
    double age = 0;
    double lifetime = 1;
    double sizeStart = 8;
    double sizeEnd = 2;
    double rotation = 0;
    double spin = 0;
    // 0..1 through its life.
    double life() const { return lifetime > 0 ? age / lifetime : 1; }
};

// How new particles are made.
struct ParticleParams {
    int amount = 16;              // particles per emit()
    double lifetime = 1;          // seconds
    double lifetimeRandom = 0.3;  // share of the lifetime taken off at random
    double speedMin = 40;
    double speedMax = 120;
    double direction = -1.5707963267948966;  // radians; -pi/2 is up the screen
    double spread = 3.141592653589793;       // half angle around `direction`; pi: all round
    Vec2 emitBox;                            // half size of the area particles start in
    Vec2 gravity;                            // units per second squared
    double damping = 0;                      // share of the velocity lost per second
    double sizeStart = 8;
    double sizeEnd = 2;
    double sizeRandom = 0.25;  // share of the size taken off at random
    double spinMax = 0;        // radians per second, either way
    Color colorStart = Color::white();
    Color colorEnd = Color::white();
    bool fade = true;  // alpha falls to 0 over the life
    std::string art;   // an art key drawn per particle; empty: soft dots
    bool additive = true;
};

// A particle system stepped by the loop. `emit()` bursts `params.amount`
// particles; `emitting` with `rate` keeps making them. `signalFinished` fires
// once all particles of the emissions so far have died and none are being
// made; with `freeWhenFinished` the node then frees itself.
class Particles : public Node {
public:
    // A system never holds more than this many; further ones are not made.
    static constexpr std::size_t kMaxParticles = 4000;

    Particles(std::string name, Rng& rng);
    NodeKind kind() const override { return NodeKind::Particles; }
    // No particles, the default parameters, nothing connected; stepped again
    // once it is back in a tree.
    void resetForReuse() override;

    ParticleParams params;
    bool emitting = false;  // continuous emission at `rate` per second
    double rate = 20;
    bool freeWhenFinished = false;
    Signal<> signalFinished;

    void emit();
    void emit(int count);
    // Advances every particle (the loop calls this each frame).
    void step(double dt);
    void clear();

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t liveCount() const { return particles_.size(); }
    // The colour of a particle at its point of life (fade applied).
    Color colorAt(const Particle& p) const;
    double sizeAt(const Particle& p) const;

    Rect globalRect() const override;

protected:
    void enteredTree() override;

private:
    void spawn();

    Rng& rng_;
    std::vector<Particle> particles_;
    double rateAcc_ = 0;
    bool armed_ = false;  // something was emitted since the last finish
    bool hooked_ = false;
};

}  // namespace xiyou
