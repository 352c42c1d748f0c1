/*
 * Takes particle emitters from the game app by name, starts them and keeps them in one of two
 * lists until they stop. SpawnEmitter fills the free or the sorted list, UpdateEmitters polls
 * both, and the two draw methods here render free emitters. The lists hold plain pointers to
 * emitters borrowed from the app, so whoever drops an entry has to release its emitter first. Free
 * entries also point at board objects, which ForgetEmitterAndWeatherObject clears when an object
 * goes.
 */
#include <algorithm>
#include <limits>

#include "framework/app/UpdateStep.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

// The emitters a board spawns: free ones drawn after an object or above the scene, sorted ones
// drawn in the level's depth-sorted pass.
namespace Lark {

using platform::particles::EmitterPosition;
using platform::particles::EmitterState;
using platform::particles::ParticleEmitter;

namespace {

// A free emitter is tested for having stopped this often, in seconds.
constexpr float kLivenessCheckInterval = 1.0f;

void StartEmitter(ParticleEmitter& emitter, float x, float y, bool loop) {
    emitter.setPosition({x, y, 0});
    emitter.setState(EmitterState::Running);
    emitter.setLoopMode(loop ? platform::particles::kLoopRepeat : platform::particles::kLoopOnce);
}

// Without a game app this does nothing, and the caller can still drop its list entry.
void ReleaseToPool(ParticleEmitter* emitter) {
    if (gGameApp != nullptr) {
        gGameApp->ReleaseEmitter(emitter);
    }
}

}  // namespace

// Coordinates are relative to the board: x 10 with boardOffset.x 5 starts the emitter at 15.
// Returns null and records nothing when no emitter can be had. The caller must not release the
// result, as UpdateEmitters does so once it stops. For a sorted emitter afterObject is ignored.
ParticleEmitter* CBaseBoard::SpawnEmitter(float x, float y, const std::string& name, bool loop,
                                          CDrawableObject* afterObject, bool sorted) {
    ParticleEmitter* const emitter = gGameApp != nullptr ? gGameApp->GetEmitter(name) : nullptr;
    if (emitter == nullptr) {
        return nullptr;
    }
    const float boardX = x + boardOffset.x;
    const float boardY = y + boardOffset.y;
    StartEmitter(*emitter, boardX, boardY, loop);
    if (sorted) {
        sortedEmitters.push_back(std::make_unique<CSortedSpawnedEmitterInfo>(emitter, boardX, boardY));
    } else {
        freeEmitters.push_back(CBoardEmitter{emitter, 0, afterObject, nullptr});
    }
    return emitter;
}

void CBaseBoard::UpdateEmitters() {
    std::erase_if(freeEmitters, [](CBoardEmitter& entry) {
        if (const CDrawableObject* const followed = entry.followedObject) {
            const CAnimation* const animation = followed->GetAnimation();
            const CFloatPoint at =
                    animation != nullptr && animation->HasMesh() ? animation->GetMeshCenter() : followed->GetPosition();
            entry.emitter->setPosition({at.x, at.y, 0});
        }
        // The state is read just once the age passes the interval, then the age restarts at 0, so
        // a stopped free emitter may stay listed for about a second.
        entry.age += kUpdateSeconds;
        if (entry.age <= kLivenessCheckInterval) {
            return false;
        }
        if (entry.emitter->getState() == EmitterState::Stopped) {
            ReleaseToPool(entry.emitter);
            return true;
        }
        entry.age = 0;
        return false;
    });
    // Sorted emitters carry no age; their state is read at each update.
    std::erase_if(sortedEmitters, [](const std::unique_ptr<CSortedSpawnedEmitterInfo>& entry) {
        if (entry->emitter->getState() != EmitterState::Stopped) {
            return false;
        }
        ReleaseToPool(entry->emitter);
        return true;
    });
}

// The object must not be null: a null would match the first emitter that is attached to nothing.
void CBaseBoard::DrawAfterObject(Graphics* /*g*/, CDrawableObject* object) {
    // Only the first emitter attached to the object is drawn after it.
    const auto found = std::find_if(freeEmitters.begin(), freeEmitters.end(),
                                    [object](const CBoardEmitter& entry) { return entry.afterObject == object; });
    if (found != freeEmitters.end()) {
        found->emitter->render(1.0f);
    }
}

void CBaseBoard::DrawFreeEmitters(Graphics* g) {
    for (const CBoardEmitter& entry : freeEmitters) {
        // Attached emitters are skipped here because DrawLayers has them drawn right after their
        // object.
        if (entry.afterObject == nullptr) {
            if (g != nullptr) {
                g->SetLinearFiltering(true);
            }
            entry.emitter->render(1.0f);
        }
    }
}

// Keeps the object with an action emitter that lies nearest to the point and removes the others
// that have one. With no such object nothing is removed; at equal distance the earlier one in the
// list stays.
void CBaseBoard::KeepNearestActionObject(float x, float y) {
    actionObjectsResolved = true;
    CDrawableObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (CDrawableObject* const object : objects) {
        if (!object->actionEmitter) {
            continue;
        }
        const CFloatPoint at = object->GetPosition();
        const float dx = at.x + boardOffset.x - x;
        const float dy = at.y + boardOffset.y - y;
        // The squared distance is enough for comparing: offsets of 3 and 4 give 25, and no root is
        // needed.
        const float distance = dx * dx + dy * dy;
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = object;
            nearestDistance = distance;
        }
    }
    // Collected first and removed afterwards, so that no loop runs over the object list while
    // RemoveObject changes it.
    std::vector<CDrawableObject*> others;
    for (CDrawableObject* const object : objects) {
        if (object->actionEmitter && object != nearest) {
            others.push_back(object);
        }
    }
    for (CDrawableObject* const object : others) {
        RemoveObject(object, false);
    }
}

// Hands back running emitters as well as stopped ones, leaving both lists empty.
void CBaseBoard::ReleaseEmitters() {
    for (const CBoardEmitter& entry : freeEmitters) {
        ReleaseToPool(entry.emitter);
    }
    freeEmitters.clear();
    for (const std::unique_ptr<CSortedSpawnedEmitterInfo>& entry : sortedEmitters) {
        ReleaseToPool(entry->emitter);
    }
    sortedEmitters.clear();
}

void CBaseBoard::ForgetEmitterAndWeatherObject(const CDrawableObject* object) {
    // An emitter drawn after the object goes with it; one that followed it stays where it is.
    std::erase_if(freeEmitters, [object](CBoardEmitter& entry) {
        if (entry.followedObject == object) {
            entry.followedObject = nullptr;
        }
        if (entry.afterObject != object) {
            return false;
        }
        ReleaseToPool(entry.emitter);
        return true;
    });
    // UpdateWeather and DrawWeather dereference each entry of this list, so a removed object must
    // not stay in it.
    std::erase(weatherObjects, object);
}

}  // namespace Lark
