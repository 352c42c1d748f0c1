/*
 * Hands out particle emitters by name and takes them back for reuse. Take moves one from the free
 * list to the active list or has the manager duplicate its original; Release and StopAll move it
 * back.
 */
#include "game/app/CEmitterPool.h"

#include <algorithm>

#include "platform/particles/ParticleManager.h"

namespace Lark {

CEmitterPool::Emitter* CEmitterPool::Get(std::string_view name, std::string_view seasonSuffix) {
    if (!seasonSuffix.empty()) {
        if (Emitter* const variant = Take(std::string(name) + std::string(seasonSuffix))) {
            return variant;
        }
    }
    return Take(name);
}

CEmitterPool::Emitter* CEmitterPool::Take(std::string_view name) {
    Emitter* result = nullptr;
    // Returned emitters are appended, so the first match is the one that has waited longest.
    const auto pooled = std::find_if(free.begin(), free.end(), [&](Emitter* e) { return e->getName() == name; });
    if (pooled != free.end()) {
        result = *pooled;
        free.erase(pooled);
    } else {
        Emitter* const original = manager != nullptr ? manager->findEmitter(name) : nullptr;
        if (original == nullptr) {
            return nullptr;
        }
        // Only the copy becomes active, never the original.
        result = &manager->duplicateEmitter(*original);
    }
    active.push_back(result);
    return result;
}

void CEmitterPool::Release(Emitter* emitter) {
    // A null emitter in the pool would be read by the next search.
    if (emitter == nullptr) {
        return;
    }
    if (const auto found = std::find(active.begin(), active.end(), emitter); found != active.end()) {
        active.erase(found);
    }
    // Keeps a second Release from listing the emitter twice, which would hand it to two callers at
    // once.
    if (std::find(free.begin(), free.end(), emitter) == free.end()) {
        free.push_back(emitter);
    }
    emitter->setState(platform::particles::EmitterState::Stopped);
}

void CEmitterPool::StopAll() {
    for (Emitter* const emitter : active) {
        emitter->setState(platform::particles::EmitterState::Stopped);
        // Needs no duplicate check, because Take and Release keep an active emitter out of the
        // pool.
        free.push_back(emitter);
    }
    active.clear();
}

void CEmitterPool::Clear() {
    free.clear();
    active.clear();
}

}  // namespace Lark
