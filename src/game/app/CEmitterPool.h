#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::particles {
class ParticleEmitter;
class ParticleManager;
}  // namespace platform::particles

namespace Lark {

// The game's emitters by name. Game code never runs the emitters loaded from the particle files:
// it takes a private copy by name and hands it back when done. Returned copies wait, stopped, in
// a free pool and serve the next request for their name, so a copy is made only when more of one
// effect run at once than ever before. The manager owns every emitter; the pool and the active
// list only refer to them, and the pool only grows.
class CEmitterPool {
public:
    using Emitter = platform::particles::ParticleEmitter;

    // Not owned; null until the particles are set up and again after they are released.
    void SetManager(platform::particles::ParticleManager* newManager) { manager = newManager; }

    // With a season suffix, the name with the suffix is tried first (and it alone). Then the first
    // pooled emitter of exactly that name, else a new registered duplicate of the manager's first
    // emitter of that name; the result is active. Null when the name is unknown.
    Emitter* Get(std::string_view name, std::string_view seasonSuffix);
    // Out of the active list, into the pool once, and stopped; null is ignored.
    void Release(Emitter* emitter);
    // Every active emitter stopped and appended to the pool in order.
    void StopAll();
    // Forgets both lists, before the manager releases the emitters.
    void Clear();

    const std::vector<Emitter*>& GetFree() const { return free; }
    const std::vector<Emitter*>& GetActive() const { return active; }

private:
    Emitter* Take(std::string_view name);

    platform::particles::ParticleManager* manager = nullptr;
    std::vector<Emitter*> free;
    std::vector<Emitter*> active;
};

}  // namespace Lark
