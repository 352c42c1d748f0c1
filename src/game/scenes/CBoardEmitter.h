#pragma once

namespace platform::particles {
class ParticleEmitter;
}

namespace Lark {

class CDrawableObject;

// An emitter spawned on a board and drawn either after a scene object or above the whole scene.
struct CBoardEmitter {
    // From the application's pool; handed back when it has stopped.
    platform::particles::ParticleEmitter* emitter = nullptr;
    // Seconds since the last test whether it still runs.
    float age = 0;
    // The object after which it is drawn; null: drawn above every object.
    CDrawableObject* afterObject = nullptr;
    // When set, the emitter moves with that object.
    CDrawableObject* followedObject = nullptr;
};

}  // namespace Lark
