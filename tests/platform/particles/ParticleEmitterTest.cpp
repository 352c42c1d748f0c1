/*
 * Drives particle emitters with fixed time steps and checks their particles, states and drawing.
 * Most tests start from one simple definition that yields one particle per update, so expected
 * counts and positions can be worked out by counting updates. The tests follow the running,
 * interrupted and stopped states, then positions, limits, odd time values, seeding and copying.
 * The last one renders into a fake atlas that logs its calls.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/particles/ParticleEmitter.h"
#include "support/ParticleFakes.h"

using platform::particles::EmitterDefinition;
using platform::particles::EmitterPosition;
using platform::particles::EmitterState;
using platform::particles::kLoopOnce;
using platform::particles::kLoopRepeat;
using platform::particles::Particle;
using platform::particles::ParticleEmitter;
using platform::particles::TextureFrame;

namespace {

// 100 particles a second, each living a little over 0.5 s (so that no test sits on the edge of a
// sum of float steps), flying right at 100 px/s from a point: one per update.
std::shared_ptr<const EmitterDefinition> straightRight() {
    auto definition = std::make_shared<EmitterDefinition>();
    definition->name = "line";
    definition->texture = "dot.png";
    definition->rate = 100;
    // At 10 ms per update, one emission period is 20 updates and therefore 20 particles.
    definition->duration = 0.2f;
    // A particle is still alive at an age of 0.50 s and gone at 0.51 s, so it can be seen after 51
    // updates, counting the one that made it.
    definition->life = 0.505f;
    definition->speed = 100;
    definition->direction = 0;
    definition->spread = 0;
    definition->maxParticles = 500;
    return definition;
}

void run(ParticleEmitter& emitter, int updates) {
    for (int i = 0; i < updates; ++i) {
        // Times are in milliseconds while the definition counts in seconds: 10 ms at 100 a second
        // is one particle.
        emitter.update(10);
    }
}

TEST(ParticleEmitter, EmitsAtItsRateAndMovesParticlesAlongTheirDirection) {
    ParticleEmitter emitter(straightRight(), kLoopRepeat, 1);
    emitter.setPosition({100, 50, 0});
    EXPECT_EQ(emitter.getState(), EmitterState::Stopped);
    run(emitter, 1);
    EXPECT_TRUE(emitter.getParticles().empty()) << "a stopped emitter does nothing";
    emitter.setState(EmitterState::Running);
    run(emitter, 10);
    ASSERT_EQ(emitter.getParticles().size(), 10u);
    // The oldest was born at the first update and moved in the nine after it.
    const Particle& oldest = emitter.getParticles().front();
    // Nine moves of 100 px/s * 0.01 s are 9 pixels from the start at 100. The newest particle has
    // not moved yet.
    EXPECT_NEAR(oldest.x, 109, 1e-3);
    EXPECT_NEAR(oldest.y, 50, 1e-3);
    EXPECT_NEAR(emitter.getParticles().back().x, 100, 1e-3);
}

TEST(ParticleEmitter, DirectionAndGravityCountUpwardOnTheScreen) {
    // The shared definition is const, so a test that needs other values changes a copy of its own.
    auto definition = std::make_shared<EmitterDefinition>(*straightRight());
    definition->direction = 90;
    definition->gravityX = 0;
    definition->gravityY = -1000;
    ParticleEmitter emitter(definition, kLoopRepeat, 1);
    // The emitter's direction is added to the definition's: 90 - 90 gives 0, which is to the
    // right.
    emitter.setDirection(-90);  // turned back to the right
    emitter.setState(EmitterState::Running);
    run(emitter, 2);
    const Particle& first = emitter.getParticles().front();
    // After two updates the first particle has moved once, by 1 pixel. Gravity of -1000 over 0.01
    // s gives a screen velocity of +10, as the sign flips between the definition and the screen.
    EXPECT_NEAR(first.x, 1, 1e-3);
    EXPECT_GT(first.y, 0) << "gravity pulls down, and the screen's y grows down";
    EXPECT_NEAR(first.velocityY, 10, 1e-3);
}

TEST(ParticleEmitter, RunOnceEndsStoppedWhenTheLastParticleDies) {
    ParticleEmitter emitter(straightRight(), kLoopOnce, 1);
    emitter.setState(EmitterState::Running);
    run(emitter, 20);
    EXPECT_EQ(emitter.getParticles().size(), 20u) << "0.2 s of emission";
    EXPECT_EQ(emitter.getState(), EmitterState::Running);
    // After 50 updates the oldest particle is 0.49 s old, just short of its life.
    run(emitter, 30);
    EXPECT_EQ(emitter.getParticles().size(), 20u) << "no more are made, none has died yet";
    EXPECT_EQ(emitter.getState(), EmitterState::Running);
    // After 80 updates even the particle born at update 20 would be 0.60 s old, so all have died
    // and the emitter has stopped by itself.
    run(emitter, 30);
    EXPECT_TRUE(emitter.getParticles().empty());
    EXPECT_EQ(emitter.getState(), EmitterState::Stopped);
}

TEST(ParticleEmitter, RepeatingKeepsEmitting) {
    ParticleEmitter emitter(straightRight(), kLoopRepeat, 1);
    emitter.setState(EmitterState::Running);
    // 300 updates are 3 s, or 15 periods of 0.2 s, so emission has to carry on across the end of
    // each period.
    run(emitter, 300);
    EXPECT_EQ(emitter.getState(), EmitterState::Running);
    // The ages present are 0, 0.01 and so on up to 0.50 s, which makes 51.
    EXPECT_EQ(emitter.getParticles().size(), 51u) << "0.5 s of life at 100 a second, and the newest";
}

TEST(ParticleEmitter, InterruptedEmitsNoMoreAndStopsWhenItsParticlesAreGone) {
    ParticleEmitter emitter(straightRight(), kLoopRepeat, 1);
    // Interrupting only has meaning for a running emitter; a stopped one stays stopped.
    emitter.setState(EmitterState::Interrupted);
    EXPECT_EQ(emitter.getState(), EmitterState::Stopped) << "nothing to interrupt";
    emitter.setState(EmitterState::Running);
    run(emitter, 10);
    emitter.setState(EmitterState::Interrupted);
    run(emitter, 1);
    EXPECT_EQ(emitter.getParticles().size(), 10u);
    // The newest particle was born at update 10 and is now 0.46 s old, so the emitter still waits
    // for it. Fifteen more updates bring it past 0.505 s.
    run(emitter, 45);
    EXPECT_EQ(emitter.getState(), EmitterState::Interrupted);
    run(emitter, 15);
    EXPECT_EQ(emitter.getState(), EmitterState::Stopped);
    EXPECT_TRUE(emitter.getParticles().empty());
}

TEST(ParticleEmitter, ResumingAnInterruptedEmitterEmitsAgain) {
    ParticleEmitter emitter(straightRight(), kLoopRepeat, 1);
    emitter.setState(EmitterState::Running);
    run(emitter, 5);
    emitter.setState(EmitterState::Interrupted);
    run(emitter, 5);
    emitter.setState(EmitterState::Running);
    run(emitter, 5);
    // Five from before the interruption and five from after it. The pause adds none, and resuming
    // does not make up for it.
    EXPECT_EQ(emitter.getParticles().size(), 10u);
}

TEST(ParticleEmitter, StoppingRemovesEveryParticleAtOnceAndRestartBeginsAgain) {
    ParticleEmitter emitter(straightRight(), kLoopOnce, 1);
    emitter.setState(EmitterState::Running);
    run(emitter, 15);
    emitter.setState(EmitterState::Stopped);
    EXPECT_TRUE(emitter.getParticles().empty());
    // Starting after a stop begins a new run. The 15 updates spent here would leave only 5
    // particles of the 20 if restart did not reset the elapsed time.
    emitter.setState(EmitterState::Running);
    run(emitter, 15);
    emitter.restart();
    EXPECT_EQ(emitter.getState(), EmitterState::Running);
    EXPECT_TRUE(emitter.getParticles().empty());
    run(emitter, 20);
    EXPECT_EQ(emitter.getParticles().size(), 20u) << "a whole run again after the restart";
}

TEST(ParticleEmitter, SettingThePositionTakesTheParticlesAlongMovingLeavesThem) {
    auto definition = std::make_shared<EmitterDefinition>(*straightRight());
    // Without speed the particles stay where they were born, so positions can be compared exactly.
    definition->speed = 0;
    ParticleEmitter emitter(definition, kLoopRepeat, 1);
    emitter.setState(EmitterState::Running);
    run(emitter, 1);
    emitter.setPosition({10, 20, 0});
    EXPECT_EQ(emitter.getParticles()[0].x, 10);
    EXPECT_EQ(emitter.getParticles()[0].y, 20);
    // Unlike setPosition, move affects only where later particles are born: the old one stays at
    // 10 and the new one appears at 50.
    emitter.move({50, 20, 0});
    run(emitter, 1);
    ASSERT_EQ(emitter.getParticles().size(), 2u);
    EXPECT_EQ(emitter.getParticles()[0].x, 10);
    EXPECT_EQ(emitter.getParticles()[1].x, 50);
    EXPECT_EQ(emitter.getPosition().x, 50);
}

TEST(ParticleEmitter, InterpolationSpreadsNewParticlesAlongTheWay) {
    auto definition = std::make_shared<EmitterDefinition>(*straightRight());
    definition->speed = 0;
    definition->rate = 400;  // four per update
    for (const bool interpolation : {true, false}) {
        ParticleEmitter emitter(definition, kLoopRepeat, 1);
        emitter.setInterpolation(interpolation);
        emitter.setState(EmitterState::Running);
        // The way from 0 to 40 is divided among the four particles of the next update, at 40 * k /
        // 4, with the last at the new position. Without interpolation all four are born at the
        // end.
        emitter.move({40, 0, 0});
        run(emitter, 1);
        std::vector<float> xs;
        for (const Particle& particle : emitter.getParticles()) {
            xs.push_back(particle.x);
        }
        EXPECT_EQ(xs, interpolation ? (std::vector<float>{10, 20, 30, 40}) : (std::vector<float>{40, 40, 40, 40}));
    }
}

TEST(ParticleEmitter, TheLiveCountStaysWithinTheMaximum) {
    auto definition = std::make_shared<EmitterDefinition>(*straightRight());
    definition->rate = 100000;
    definition->maxParticles = 7;
    ParticleEmitter emitter(definition, kLoopRepeat, 1);
    emitter.setState(EmitterState::Running);
    // 1e9 ms at 100000 a second would call for 1e11 particles, so the limit has to hold within a
    // single huge step, and in the ordinary steps after it.
    emitter.update(1e9f);
    run(emitter, 3);
    EXPECT_EQ(emitter.getParticles().size(), 7u);
}

TEST(ParticleEmitter, UnusableTimesCountAsNoTime) {
    ParticleEmitter emitter(straightRight(), kLoopRepeat, 1);
    emitter.setState(EmitterState::Running);
    run(emitter, 1);
    // None of these may make a particle, remove one or change an age. A NaN added to the age would
    // also fail the check below, since NaN equals nothing.
    for (const float bad : {-10.0f, NAN, -INFINITY}) {
        emitter.update(bad);
    }
    ASSERT_EQ(emitter.getParticles().size(), 1u);
    EXPECT_EQ(emitter.getParticles()[0].age, 0);
}

// Gives direction, speed, life and place a variation, so that the seed has an effect on the
// result.
std::vector<Particle> afterUpdates(uint64_t seed, int updates) {
    auto definition = std::make_shared<EmitterDefinition>(*straightRight());
    definition->spread = 90;
    definition->speedVariation = 30;
    definition->lifeVariation = 0.2f;
    definition->areaHalfWidth = 5;
    definition->gravityY = -50;
    ParticleEmitter emitter(definition, kLoopRepeat, seed);
    emitter.setPosition({512, 384, 0});
    emitter.setState(EmitterState::Running);
    run(emitter, updates);
    // Copies the particles out, because the emitter that holds them ends with this function.
    return {emitter.getParticles().begin(), emitter.getParticles().end()};
}

bool samePlaces(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact comparison is intended: the same seed has to repeat the same arithmetic. Life is
        // included because it varies too but does not show in the position.
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].life != b[i].life) {
            return false;
        }
    }
    return true;
}

TEST(ParticleEmitter, TheSameSeedGivesTheSamePositionsAfterNUpdates) {
    const std::vector<Particle> first = afterUpdates(42, 37);
    // One particle per update and none dead yet. The size check also makes the element accesses
    // below valid.
    ASSERT_EQ(first.size(), 37u);
    EXPECT_TRUE(samePlaces(first, afterUpdates(42, 37)));
    EXPECT_FALSE(samePlaces(first, afterUpdates(43, 37)));
    // The particles do spread: not all on one line.
    EXPECT_NE(first[0].y, first[1].y);
}

TEST(ParticleEmitter, ADuplicateIsAStoppedIndependentCopy) {
    // The emitter holds a pointer to the frame, and the copy must hold the same one, so the test
    // compares addresses.
    static const TextureFrame frame{};
    ParticleEmitter original(straightRight(), kLoopOnce, 1);
    original.setPosition({3, 4, 5});
    original.setDirection(30);
    original.setTextureFrame(&frame);
    original.setState(EmitterState::Running);
    run(original, 5);
    const std::unique_ptr<ParticleEmitter> copy = original.duplicate(2);
    EXPECT_EQ(copy->getName(), "line");
    EXPECT_EQ(&copy->getDefinition(), &original.getDefinition()) << "definitions are shared";
    // Settings such as position, direction, loop mode and frame carry over, but the running state
    // and the five live particles do not.
    EXPECT_EQ(copy->getState(), EmitterState::Stopped);
    EXPECT_TRUE(copy->getParticles().empty());
    EXPECT_EQ(copy->getLoopMode(), kLoopOnce);
    EXPECT_EQ(copy->getPosition().z, 5);
    EXPECT_EQ(copy->getDirection(), 30);
    EXPECT_EQ(copy->getTextureFrame(), &frame);
    copy->setState(EmitterState::Running);
    run(*copy, 2);
    // Running the copy must not add to or age out anything in the original.
    EXPECT_EQ(original.getParticles().size(), 5u);
}

TEST(ParticleEmitter, RendersOneRunThroughItsAtlas) {
    std::vector<std::string> log;
    LoggingAtlas atlas(64, 32, "", log);
    // The numbers are the left, top, right and bottom texture coordinates, all different so that a
    // swapped corner shows in the checks below.
    const TextureFrame frame{&atlas, 0.25f, 0.5f, 0.75f, 1.0f};
    auto definition = std::make_shared<EmitterDefinition>(*straightRight());
    definition->additive = true;
    definition->speed = 0;
    definition->sizeStart = 10;
    definition->sizeEnd = 30;
    definition->colorStart = {255, 0, 0, 255};
    definition->colorEnd = {0, 0, 255, 0};
    ParticleEmitter emitter(definition, kLoopRepeat, 1);
    emitter.render(1);
    // The log stays completely empty: with nothing to draw, not even the blend mode is set.
    EXPECT_TRUE(log.empty()) << "no texture frame yet";
    emitter.setTextureFrame(&frame);
    emitter.render(1);
    EXPECT_TRUE(log.empty()) << "no particles";
    emitter.setPosition({100, 200, 0});
    emitter.setState(EmitterState::Running);
    run(emitter, 2);
    emitter.render(0.5f);
    // The blend mode is set once and one flush ends the run, however many particles lie between.
    // The opacity given to render goes to each addParticle call and is not mixed into the vertex
    // colour.
    EXPECT_EQ(log, (std::vector<std::string>{"setBlendMode additive", "addParticle 0.5", "addParticle 0.5", "flush"}));
    // The first particle is 0.01 s old.
    const platform::particles::ParticleVertices& v = atlas.particles[0];
    // The fraction of life used up is about 0.0198, so the size is about 10.4 and the corners lie
    // about 5.2 from the centre.
    const float t = 0.01f / 0.505f;
    const float half = (10 + 20 * t) / 2;
    EXPECT_NEAR(v.corners[0].x, 100 - half, 1e-4);
    EXPECT_NEAR(v.corners[0].y, 200 - half, 1e-4);
    EXPECT_NEAR(v.corners[2].x, 100 + half, 1e-4);
    EXPECT_NEAR(v.corners[2].y, 200 + half, 1e-4);
    // Corners go round from the top left: 1 is top right, 2 bottom right and 3 bottom left.
    EXPECT_EQ(v.corners[1].u, 0.75f);
    EXPECT_EQ(v.corners[1].v, 0.5f);
    EXPECT_EQ(v.corners[3].u, 0.25f);
    EXPECT_EQ(v.corners[3].v, 1.0f);
    // 0xAARRGGBB, 2 % of the way from opaque red to transparent blue.
    EXPECT_EQ(v.color, 0xFAFA0005u) << std::hex << v.color;
    EXPECT_EQ(atlas.particles[1].color, 0xFFFF0000u) << "the newest is just born";
}

}  // namespace
