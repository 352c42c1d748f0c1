#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/particles/EmitterDefinition.h"
#include "platform/particles/ParticleRandom.h"
#include "platform/particles/ParticleRecords.h"

namespace platform::particles {

// A live particle: position and velocity in screen pixels (y down), age and life in seconds.
struct Particle {
    float x = 0;
    float y = 0;
    float velocityX = 0;
    float velocityY = 0;
    float age = 0;
    float life = 1;
};

struct EmitterPosition {
    float x = 0;
    float y = 0;
    float z = 0;
};

// One effect at one place: it emits particles of its definition while running and moves them
// with every update. Particles are kept in a buffer reserved for the definition's maximum when
// the emitter starts, so running it allocates nothing per particle. The particle manager owns
// every emitter.
class ParticleEmitter {
public:
    ParticleEmitter(std::shared_ptr<const EmitterDefinition> definition, int32_t loopMode, uint64_t seed);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // A stopped emitter of the same definition, loop mode, position, direction, interpolation and
    // texture, drawing from its own random stream.
    std::unique_ptr<ParticleEmitter> duplicate(uint64_t seed) const;

    const std::string& getName() const { return definition->name; }
    const EmitterDefinition& getDefinition() const { return *definition; }

    EmitterState getState() const { return state; }
    // Stopped removes every particle at once. Running starts a stopped emitter from the beginning
    // and lets an interrupted one emit again. Interrupted stops the emission and lets the live
    // particles finish; a stopped emitter stays stopped.
    void setState(EmitterState newState);
    // Stopped, then running from the beginning.
    void restart();

    // 1 (kLoopRepeat) emits again after every run; anything else runs once, after which the
    // emitter stops by itself when its last particle is gone.
    int32_t getLoopMode() const { return loopMode; }
    void setLoopMode(int32_t mode) { loopMode = mode; }

    EmitterPosition getPosition() const { return position; }
    // Moves the emitter together with its live particles.
    void setPosition(const EmitterPosition& newPosition);
    // Moves the emitter only: live particles stay where they are and new ones appear at the new
    // place (spread along the way since the last update while interpolation is on).
    void move(const EmitterPosition& newPosition);

    // Degrees added to the definition's direction, counter-clockwise on the screen.
    float getDirection() const { return direction; }
    void setDirection(float degrees) { direction = degrees; }

    void setInterpolation(bool enabled) { interpolation = enabled; }
    // Starts the random stream again from the seed.
    void reseed(uint64_t seed) { random.reseed(seed); }

    // Null until the atlases are built.
    void setTextureFrame(const TextureFrame* frame) { textureFrame = frame; }
    const TextureFrame* getTextureFrame() const { return textureFrame; }

    // Advances the emitter by that time; a negative or non-finite time counts as 0.
    void update(float milliseconds);

    std::span<const Particle> getParticles() const { return particles; }
    // The particle's quad and colour as the atlas draws it, in the texture's frame.
    ParticleVertices makeVertices(const Particle& particle) const;
    // Hands every live particle to the texture's atlas (blend mode, particles, flush); nothing
    // without particles or before the atlases are built.
    void render(float alphaFactor) const;

private:
    bool repeats() const { return loopMode == kLoopRepeat; }
    void advanceParticles(float seconds);
    void emit(float seconds);
    void spawn(float x, float y);

    std::shared_ptr<const EmitterDefinition> definition;
    int32_t loopMode;
    ParticleRandom random;
    EmitterState state = EmitterState::Stopped;
    EmitterPosition position;
    // Where the emitter stood at the last update, for interpolation.
    EmitterPosition previous;
    float direction = 0;
    bool interpolation = true;
    const TextureFrame* textureFrame = nullptr;
    // Seconds into the current run, and particles owed but not yet emitted.
    float runTime = 0;
    float owed = 0;
    bool emissionDone = false;
    std::vector<Particle> particles;
};

}  // namespace platform::particles
