/*
 * Simulates one effect's particles and hands them to an atlas as coloured quads. Each update first
 * ages and moves the living particles, then emits new ones between the previous and the current
 * position, and finally stops the emitter once nothing is left to show. Fractions of a particle
 * are carried over in owed, so the rate does not depend on the length of a frame. Rendering
 * changes no emitter state.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/particles/ParticleAtlas.h"

namespace platform::particles {

namespace {

// A life of 0 would divide by 0 when the colour is interpolated.
constexpr float kShortestLife = 0.001f;
// Particles owed are summed from float time steps (0.01 s is not exact); a particle owed but for
// this much is emitted, so a run of d seconds at r a second gives r x d particles.
constexpr float kOwedTolerance = 1e-4f;

float lerpParticle(float from, float to, float t) {
    return from + (to - from) * t;
}

// Rounds to the nearest whole value. The cap keeps the result within 8 bits, so it cannot spill
// into a neighbouring channel when packed; negative values and NaN give 0.
uint32_t channel(float value) {
    return value > 0 ? static_cast<uint32_t>(std::min(value, 255.0f) + 0.5f) : 0;
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<const EmitterDefinition> definition, int32_t loopMode, uint64_t seed)
    : definition(std::move(definition)), loopMode(loopMode), random(seed) {
}

// The copy takes over the settings but not the living particles, run time or owed fraction. Its
// previous position equals its position, so its first emission is not smeared along a path.
std::unique_ptr<ParticleEmitter> ParticleEmitter::duplicate(uint64_t seed) const {
    auto copy = std::make_unique<ParticleEmitter>(definition, loopMode, seed);
    copy->position = position;
    copy->previous = position;
    copy->direction = direction;
    copy->interpolation = interpolation;
    copy->textureFrame = textureFrame;
    return copy;
}

// Stopped wipes the run, while Interrupted only ends emission and lets living particles finish.
// Interrupting a stopped emitter does nothing.
void ParticleEmitter::setState(EmitterState newState) {
    switch (newState) {
        case EmitterState::Stopped:
            particles.clear();
            runTime = 0;
            owed = 0;
            emissionDone = false;
            break;
        case EmitterState::Running:
            // Resuming from Interrupted skips this and keeps particles and run time. From Stopped,
            // previous is reset so that moves made meanwhile do not spread the first particles.
            if (state == EmitterState::Stopped) {
                particles.reserve(static_cast<size_t>(definition->maxParticles));
                previous = position;
            }
            break;
        case EmitterState::Interrupted:
            if (state == EmitterState::Stopped) {
                return;
            }
            break;
    }
    state = newState;
}

void ParticleEmitter::restart() {
    // Stopping first is what clears the old run; setting Running on a running emitter would reset
    // nothing.
    setState(EmitterState::Stopped);
    setState(EmitterState::Running);
}

// Carries the living particles along, unlike move, which leaves them behind and lets the next
// update spread new ones along the path.
void ParticleEmitter::setPosition(const EmitterPosition& newPosition) {
    const float dx = newPosition.x - position.x;
    const float dy = newPosition.y - position.y;
    for (Particle& particle : particles) {
        particle.x += dx;
        particle.y += dy;
    }
    position = newPosition;
    previous = newPosition;
}

void ParticleEmitter::move(const EmitterPosition& newPosition) {
    position = newPosition;
}

void ParticleEmitter::update(float milliseconds) {
    if (state == EmitterState::Stopped) {
        return;
    }
    // A negative or non-finite step counts as 0, so ages never run backwards and NaN does not
    // enter the particles.
    const float seconds = std::isfinite(milliseconds) && milliseconds > 0 ? milliseconds / 1000.0f : 0.0f;
    // Advancing first frees the room of expired particles, and new ones are not aged in the update
    // that creates them.
    advanceParticles(seconds);
    if (state == EmitterState::Running && !emissionDone) {
        emit(seconds);
    }
    previous = position;
    if (particles.empty() && (state == EmitterState::Interrupted || emissionDone)) {
        setState(EmitterState::Stopped);
    }
}

void ParticleEmitter::advanceParticles(float seconds) {
    // The file counts y upward, the screen downward.
    const float accelerationX = definition->gravityX;
    const float accelerationY = -definition->gravityY;
    // Survivors are moved forward in place. kept never overtakes the particle being read, so none
    // is overwritten unread and their order stays.
    size_t kept = 0;
    for (Particle& particle : particles) {
        particle.age += seconds;
        if (particle.age >= particle.life) {
            continue;
        }
        particle.velocityX += accelerationX * seconds;
        particle.velocityY += accelerationY * seconds;
        particle.x += particle.velocityX * seconds;
        particle.y += particle.velocityY * seconds;
        particles[kept++] = particle;
    }
    particles.resize(kept);
}

void ParticleEmitter::emit(float seconds) {
    const float duration = definition->duration;
    if (repeats()) {
        owed += definition->rate * seconds;
        runTime = std::fmod(runTime + seconds, duration);
    } else {
        // Only the part of the step inside the duration emits: at run time 0.95 of 1 second, a
        // step of 0.1 counts as 0.05.
        const float window = std::clamp(duration - runTime, 0.0f, seconds);
        owed += definition->rate * window;
        runTime += window;
        emissionDone = runTime >= duration;
    }
    // At 20 a second and steps of 0.016, owed grows by 0.32; the fourth step reaches 1.28, emits
    // one and keeps 0.28.
    const float whole = std::floor(owed + kOwedTolerance);
    owed -= whole;
    const size_t room = static_cast<size_t>(definition->maxParticles) - particles.size();
    // Comparing as floats first avoids casting a value too large for size_t. Particles beyond the
    // room are dropped, not owed for later.
    const size_t count = whole >= static_cast<float>(room) ? room : static_cast<size_t>(whole);
    for (size_t i = 0; i < count; ++i) {
        // Four particles get t 0.25, 0.5, 0.75 and 1, so the last one appears at the current
        // position.
        const float t = interpolation ? static_cast<float>(i + 1) / static_cast<float>(count) : 1.0f;
        spawn(lerpParticle(previous.x, position.x, t), lerpParticle(previous.y, position.y, t));
    }
}

void ParticleEmitter::spawn(float x, float y) {
    const EmitterDefinition& d = *definition;
    const float degrees = d.direction + direction + random.around(0, d.spread * 0.5f);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float speed = std::max(0.0f, random.around(d.speed, d.speedVariation));
    Particle particle;
    particle.life = std::max(kShortestLife, random.around(d.life, d.lifeVariation));
    particle.x = x + random.around(0, d.areaHalfWidth);
    particle.y = y + random.around(0, d.areaHalfHeight);
    particle.velocityX = std::cos(radians) * speed;
    // A direction of 90 degrees gives a velocityY of -speed, which is up on the screen.
    particle.velocityY = -std::sin(radians) * speed;
    particles.push_back(particle);
}

ParticleVertices ParticleEmitter::makeVertices(const Particle& particle) const {
    const EmitterDefinition& d = *definition;
    const float t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
    const float half = lerpParticle(d.sizeStart, d.sizeEnd, t) * 0.5f;
    const TextureFrame frame = textureFrame != nullptr ? *textureFrame : TextureFrame{};
    ParticleVertices vertices;
    // The corners run clockwise on the screen from the top left, and the texture coordinates must
    // follow the same order.
    vertices.corners[0] = {particle.x - half, particle.y - half, frame.u0, frame.v0};
    vertices.corners[1] = {particle.x + half, particle.y - half, frame.u1, frame.v0};
    vertices.corners[2] = {particle.x + half, particle.y + half, frame.u1, frame.v1};
    vertices.corners[3] = {particle.x - half, particle.y + half, frame.u0, frame.v1};
    const auto mixed = [&](size_t i) {
        return channel(lerpParticle(d.colorStart[i], d.colorEnd[i], t));
    };
    // Packed as alpha, red, green, blue from the top byte. White fading from alpha 255 to 0 is
    // 0x80FFFFFF at half its life.
    vertices.color = mixed(3) << 24 | mixed(0) << 16 | mixed(1) << 8 | mixed(2);
    return vertices;
}

void ParticleEmitter::render(float alphaFactor) const {
    if (textureFrame == nullptr || textureFrame->atlas == nullptr || particles.empty()) {
        return;
    }
    ParticleAtlas& atlas = *textureFrame->atlas;
    atlas.setBlendMode(definition->additive);
    for (const Particle& particle : particles) {
        atlas.addParticle(makeVertices(particle), alphaFactor);
    }
    atlas.flush();
}

}  // namespace platform::particles
