/*
 * Computes bounds for drawn shapes and runs a small particle simulation. Entering a tree hooks
 * step() to the loop's frames; a step spawns what the rate owes, then moves, ages and removes
 * particles, and last reports the finish. Particle positions stay relative to the node until
 * globalRect() turns their extent into global coordinates. colorAt() and sizeAt() derive the look
 * from a particle's age and leave its state alone.
 */
#include "scene/Shapes.h"

#include <algorithm>
#include <cmath>

#include "scene/SceneTree.h"

namespace xiyou {

namespace {
// Holding t to 0..1 keeps the result within a byte. The subtraction is done in int, so a falling
// channel works too: 200 to 100 at 0.25 gives 175.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}
}  // namespace

Shape::Shape(std::string n, ShapeType t, Vec2 s) : Node(std::move(n)), type(t) { size = s; }

void Shape::resetForReuse() {
    Node::resetForReuse();
    size = {32, 32};
    type = ShapeType::Circle;
    fill = Color::white();
    alpha = 1;
    thickness = 4;
    cornerRadius = 8;
    lineEnd = {32, 0};
    softness = 0;
    additive = false;
}

Rect Shape::globalRect() const {
    const Vec2 p = globalPosition();
    const Vec2 s = globalScale();
    if (type == ShapeType::Line) {
        const Vec2 e{p.x + lineEnd.x * s.x, p.y + lineEnd.y * s.y};
        // Half the stroke, at the larger axis scale, pads every side, so a flat line still has a
        // box: (0,0) to (32,0) with thickness 4 at scale 1 gives (-2,-2), 36 by 4.
        const double pad = thickness * std::max(std::fabs(s.x), std::fabs(s.y)) / 2;
        const double x0 = std::min(p.x, e.x) - pad;
        const double y0 = std::min(p.y, e.y) - pad;
        return {x0, y0, std::fabs(e.x - p.x) + 2 * pad, std::fabs(e.y - p.y) + 2 * pad};
    }
    const double w = size.x * std::fabs(s.x);
    const double h = size.y * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Particles::Particles(std::string n, Rng& rng) : Node(std::move(n)), rng_(rng) {}

void Particles::resetForReuse() {
    Node::resetForReuse();
    params = ParticleParams{};
    emitting = false;
    rate = 20;
    freeWhenFinished = false;
    signalFinished.disconnectAll();
    clear();
    hooked_ = false;
}

void Particles::enteredTree() {
    // A second registration would step the particles twice a frame.
    if (hooked_ || !tree()) return;
    hooked_ = true;
    tree()->loop().onFrame(guard(), [this](double dt) { step(dt); });
}

void Particles::emit() { emit(params.amount); }

void Particles::emit(int count) {
    if (tree() && !tree()->decorations) {
        armed_ = count > 0;  // still "finishes" at the next step
        return;
    }
    for (int i = 0; i < count; ++i) spawn();
}

void Particles::spawn() {
    if (particles_.size() >= kMaxParticles) return;
    const ParticleParams& q = params;
    Particle p;
    p.position = {rng_.real(-q.emitBox.x, q.emitBox.x), rng_.real(-q.emitBox.y, q.emitBox.y)};
    const double angle = q.direction + rng_.real(-q.spread, q.spread);
    const double speed =
        rng_.real(std::min(q.speedMin, q.speedMax), std::max(q.speedMin, q.speedMax));
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    const double lifeCut = std::clamp(q.lifetimeRandom, 0.0, 1.0);
    // The cut only shortens: a lifetime of 1 with 0.3 gives 0.7 to 1. The floor keeps life()
    // dividing by a positive number.
    p.lifetime = std::max(0.01, q.lifetime * (1 - rng_.real(0, lifeCut)));
    // One cut scales both sizes, so their ratio is the same for every particle.
    const double sizeCut = 1 - rng_.real(0, std::clamp(q.sizeRandom, 0.0, 1.0));
    p.sizeStart = std::max(0.0, q.sizeStart * sizeCut);
    p.sizeEnd = std::max(0.0, q.sizeEnd * sizeCut);
    p.spin = q.spinMax > 0 ? rng_.real(-q.spinMax, q.spinMax) : 0;
    p.rotation = q.spinMax > 0 ? rng_.real(-3.14159, 3.14159) : 0;
    particles_.push_back(p);
    armed_ = true;
}

void Particles::step(double dt) {
    // Zero, negative, NaN and infinite steps are dropped before they can spoil the accumulator or
    // positions.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (emitting && rate > 0 && (!tree() || tree()->decorations)) {
        // Fractions carry over between frames: rate 20 at dt 0.016 adds 0.32, so the first
        // particle comes on the fourth frame. The cap below is at least 1, or a rate under one per
        // second would never reach a whole particle.
        rateAcc_ += rate * dt;
        // A long frame does not flood the system: at most one second's worth.
        rateAcc_ = std::min(rateAcc_, std::max(1.0, rate));
        while (rateAcc_ >= 1) {
            rateAcc_ -= 1;
            spawn();
        }
    }
    // Floored at 0 so that heavy damping stops a particle instead of reversing it: damping 3 at dt
    // 0.5 would otherwise give -0.5.
    const double keep = std::clamp(1 - params.damping * dt, 0.0, 1.0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += params.gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (armed_ && particles_.empty() && !emitting) {
        // Disarmed before the signal, so a handler that calls emit() arms a new round that stays
        // armed.
        armed_ = false;
        signalFinished.emit();
        if (freeWhenFinished) queueFree();
    }
}

// Ends the round silently: with armed_ cleared, no finish signal follows.
void Particles::clear() {
    particles_.clear();
    rateAcc_ = 0;
    armed_ = false;
}

Color Particles::colorAt(const Particle& p) const {
    const double t = p.life();
    const Color& a = params.colorStart;
    const Color& b = params.colorEnd;
    Color c{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
    if (params.fade) {
        // Full for the first third, then out.
        const double f = t < 0.35 ? 1.0 : std::max(0.0, 1 - (t - 0.35) / 0.65);
        // The factor is 1 up to t 0.35, 0.5 at 0.675 and 0 at 1.
        c.a = static_cast<std::uint8_t>(std::lround(c.a * f));
    }
    return c;
}

double Particles::sizeAt(const Particle& p) const {
    const double t = std::clamp(p.life(), 0.0, 1.0);
    return p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
}

Rect Particles::globalRect() const {
    // The box around the live particles (nothing when none live).
    if (particles_.empty()) {
        const Vec2 g = globalPosition();
        return {g.x, g.y, 0, 0};
    }
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const Particle& p : particles_) {
        // Takes the larger of both sizes, so the box covers the particle at any age.
        const double r = std::max(p.sizeStart, p.sizeEnd) / 2;
        x0 = std::min(x0, p.position.x - r);
        y0 = std::min(y0, p.position.y - r);
        x1 = std::max(x1, p.position.x + r);
        y1 = std::max(y1, p.position.y + r);
    }
    const Vec2 g = globalPosition();
    const Vec2 s = globalScale();
    return {g.x + x0 * s.x, g.y + y0 * s.y, (x1 - x0) * std::fabs(s.x), (y1 - y0) * std::fabs(s.y)};
}

}  // namespace xiyou
