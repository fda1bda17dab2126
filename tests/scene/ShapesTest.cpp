/*
 * Checks the geometry of simple shapes and the life of particle bursts against values worked out
 * by hand. Particles are moved either by the loop, which honours pausing, or by calling step
 * directly when one exact step matters. A burst is emitted, ages, and signals its finish once when
 * it has run empty, after which it may free itself. Randomness comes from generators with fixed
 * seeds, so runs repeat.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/SceneTree.h"
#include "scene/Shapes.h"

namespace xiyou {
namespace {

TEST(ShapeTest, IsCentredOnItsPositionAndALineSpansItsEnds) {
    Node parent;
    parent.position = {100, 100};
    parent.scale = {2, 2};
    auto& c = parent.add<Shape>("c", ShapeType::Circle, Vec2{30, 20});
    c.position = {10, 0};
    // The parent doubles everything: the centre is at 100 + 2 * 10 = 120 and the size 30 by 20
    // becomes 60 by 40, half of it on each side.
    const Rect r = c.globalRect();
    EXPECT_DOUBLE_EQ(r.x, 120 - 30);
    EXPECT_DOUBLE_EQ(r.y, 100 - 20);
    EXPECT_DOUBLE_EQ(r.w, 60);
    EXPECT_DOUBLE_EQ(r.h, 40);
    auto& l = parent.add<Shape>("l", ShapeType::Line);
    l.lineEnd = {-10, 5};
    l.thickness = 2;
    // The end lies at (-20, 10) from the start after scaling, so the box runs leftward from 100 to
    // 80. The thickness grows to 4 and adds 2 on each side, which gives 78 and a width of 24.
    const Rect lr = l.globalRect();
    EXPECT_DOUBLE_EQ(lr.x, 100 - 20 - 2);
    EXPECT_DOUBLE_EQ(lr.y, 100 - 2);
    EXPECT_DOUBLE_EQ(lr.w, 20 + 4);
    EXPECT_DOUBLE_EQ(lr.h, 10 + 4);
}

class ParticlesTest : public ::testing::Test {
protected:
    Loop loop;
    SceneTree tree{loop};
    Rng rng{42};
    Particles& make() {
        auto& p = tree.root().add<Particles>("p", rng);
        p.params.lifetime = 1;
        // Lifetimes are spread from 0.5 to 1 s: the random share only shortens them.
        p.params.lifetimeRandom = 0.5;
        return p;
    }
};

TEST_F(ParticlesTest, BurstLivesItsLifetimeThenSignalsFinishedOnce) {
    Particles& p = make();
    int finished = 0;
    p.signalFinished.connect(Guard::none(), [&] { ++finished; });
    p.params.amount = 30;
    p.emit();
    EXPECT_EQ(p.liveCount(), 30u);
    for (const Particle& q : p.particles()) {
        EXPECT_GE(q.lifetime, 0.5 - 1e-9);
        EXPECT_LE(q.lifetime, 1.0 + 1e-9);
    }
    for (int i = 0; i < 27; ++i) loop.advance(1.0 / 60);  // 0.45 s: all still alive
    EXPECT_EQ(p.liveCount(), 30u);
    EXPECT_EQ(finished, 0);
    // Brings the total to 67 frames, about 1.12 s, past the longest possible lifetime.
    for (int i = 0; i < 40; ++i) loop.advance(1.0 / 60);
    EXPECT_EQ(p.liveCount(), 0u);
    EXPECT_EQ(finished, 1);
    loop.advance(1);
    EXPECT_EQ(finished, 1) << "an empty system does not finish again";
    p.emit(3);
    loop.advance(1.1);
    EXPECT_EQ(finished, 2);
}

TEST_F(ParticlesTest, WithoutDecorationsABurstMakesNothingButStillFinishesAndFrees) {
    // Set before the burst is emitted. The burst makes no particles, yet the next frame must still
    // report the finish, or an effect waiting for it would stay forever.
    tree.decorations = false;
    Particles& p = make();
    p.freeWhenFinished = true;
    int finished = 0;
    p.signalFinished.connect(Guard::none(), [&] { ++finished; });
    p.params.amount = 30;
    p.emit();
    EXPECT_EQ(p.liveCount(), 0u);
    loop.advance(1.0 / 60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tree.root().find("p"), nullptr)
        << "an effect waiting on its burst is not left behind";
}

TEST_F(ParticlesTest, MotionFollowsVelocityGravityAndDamping) {
    Particles& p = make();
    p.params.speedMin = p.params.speedMax = 100;
    p.params.direction = 0;  // to the right
    p.params.spread = 0;
    p.params.gravity = {0, 200};
    p.params.lifetime = 10;
    p.params.lifetimeRandom = 0;
    p.emit(1);
    // Gravity first raises the downward speed to 200 * 0.5 = 100, and that new speed moves the
    // particle by 50. Moving first would leave y at 0.
    p.step(0.5);
    const Particle& q = p.particles().front();
    EXPECT_NEAR(q.velocity.x, 100, 1e-9);
    EXPECT_NEAR(q.velocity.y, 100, 1e-9);
    EXPECT_NEAR(q.position.x, 50, 1e-9);
    EXPECT_NEAR(q.position.y, 50, 1e-9);  // semi-implicit: velocity first, then position
    p.params.damping = 1;
    p.params.gravity = {};
    p.step(0.5);
    // Damping takes off a share of 1 * 0.5, so 100 becomes 50; an exponential decay would give
    // about 61.
    EXPECT_NEAR(p.particles().front().velocity.x, 50, 1e-9);
}

TEST_F(ParticlesTest, ColourSizeAndFadeAcrossTheLife) {
    Particles& p = make();
    p.params.colorStart = {255, 0, 0, 255};
    p.params.colorEnd = {0, 0, 255, 255};
    p.params.sizeStart = 10;
    p.params.sizeEnd = 2;
    // Built by hand, since colour and size depend only on the age relative to the lifetime and on
    // the values set here.
    Particle q;
    q.lifetime = 1;
    q.sizeStart = 10;
    q.sizeEnd = 2;
    q.age = 0;
    EXPECT_EQ(p.colorAt(q), (Color{255, 0, 0, 255}));
    EXPECT_DOUBLE_EQ(p.sizeAt(q), 10);
    q.age = 0.5;
    const Color mid = p.colorAt(q);
    EXPECT_NEAR(mid.r, 128, 1);
    EXPECT_NEAR(mid.b, 128, 1);
    // Both end colours are opaque, so the lower alpha can come only from fading.
    EXPECT_LT(mid.a, 255);
    EXPECT_DOUBLE_EQ(p.sizeAt(q), 6);
    q.age = 1;
    EXPECT_EQ(p.colorAt(q).a, 0);
    p.params.fade = false;
    EXPECT_EQ(p.colorAt(q).a, 255);
}

TEST_F(ParticlesTest, ContinuousEmissionAndItsLimits) {
    Particles& p = make();
    // Even the shortest lifetime, 50 s, outlasts the 31 s simulated here, so no particle dies and
    // the counts show emission alone.
    p.params.lifetime = 100;
    p.emitting = true;
    p.rate = 60;
    for (int i = 0; i < 60; ++i) loop.advance(1.0 / 60);
    EXPECT_NEAR(static_cast<double>(p.liveCount()), 60, 1);
    // One long frame makes at most a second's worth.
    p.step(30);
    // About 60 from before and 60 for the long frame, with room for rounding; without the limit it
    // would add 1800.
    EXPECT_LE(p.liveCount(), 122u);
    // Never more than the cap, however much is asked.
    p.emit(100000);
    EXPECT_EQ(p.liveCount(), Particles::kMaxParticles);
    // Bad frame times change nothing.
    p.step(-1);
    // NaN compares false with everything, so a plain test for negative times would let it through.
    p.step(std::nan(""));
    EXPECT_EQ(p.liveCount(), Particles::kMaxParticles);
}

TEST_F(ParticlesTest, FreesItselfWhenFinishedIfAskedAndPausesWithTheGame) {
    Particles& p = make();
    p.freeWhenFinished = true;
    p.emit(5);
    loop.setPaused(true);
    loop.advance(5);
    EXPECT_EQ(p.liveCount(), 5u) << "a paused game's effects stand still";
    loop.setPaused(false);
    loop.advance(1.1);
    tree.applyDeferred();
    EXPECT_EQ(tree.root().find("p"), nullptr);
}

// Neither system is in a tree, so both are stepped by hand. Results are compared exactly, because
// equal seeds and equal calls must give equal draws.
TEST_F(ParticlesTest, TheSameSeedMakesTheSameBurst) {
    Rng a(9), b(9);
    Particles pa("a", a), pb("b", b);
    pa.emit(20);
    pb.emit(20);
    pa.step(0.3);
    pb.step(0.3);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(pa.particles()[i].position, pb.particles()[i].position);
        EXPECT_EQ(pa.particles()[i].lifetime, pb.particles()[i].lifetime);
    }
}

}  // namespace
}  // namespace xiyou
