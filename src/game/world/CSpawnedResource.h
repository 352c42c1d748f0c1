#pragma once

#include <cstdint>
#include <string>

#include "game/app/maths/CFloatPoint.h"

class CLevelContext;
namespace Lark {
class CDrawableObject;
class Graphics;
}  // namespace Lark

// One collectable drop of gold, food, wood, coal or an item, lying on the level until it is
// collected: by the player, or by itself after 2.5 s outside hard mode. It is credited to the
// level the moment its flight starts, then arcs to its counter shrinking and fades out. The level
// owns it and its scene object and deletes both once Update reports it done; buildings remember
// it by its serial number only.
class CSpawnedResource {
public:
    enum State : int32_t {
        Waiting = 0,
        Flying = 1,
        Fading = 2,
    };

    // At the scene object's position, named after it; the wait before the first reminder or the
    // flight is drawn here in every mode.
    CSpawnedResource(CLevelContext* board, Lark::CDrawableObject* sceneObject, int32_t amount);
    CSpawnedResource(const CSpawnedResource&) = delete;
    CSpawnedResource& operator=(const CSpawnedResource&) = delete;
    ~CSpawnedResource() = default;

    // One update of 0.01 s; true once the resource has faded out and can be removed.
    bool Update();
    // Credits the resource to the level, then sends it to its counter.
    void StartFlight();
    // Nothing while the delay runs.
    void Draw(Lark::Graphics* g);
    bool IsWaiting() const { return state == Waiting; }
    // A waiting resource fades out uncredited; a flying or fading one goes on.
    void Dismiss();
    bool IsFading() const { return state == Fading; }

    const std::string& GetResourceName() const { return resourceName; }
    int32_t GetAmount() const { return amount; }
    Lark::CDrawableObject* GetSceneObject() const { return sceneObject; }

    // Seconds before the icon shows.
    float delay = 0;
    // Counted as served by the mini-game.
    bool counted = false;
    State state = Waiting;
    float startX = 0;
    float startY = 0;
    float targetX = 0;
    float targetY = 0;
    float distance = 0;
    // The flight direction turned by 90 degrees, unit length (zero for a flight of no length).
    float normalX = 0;
    float normalY = 0;
    float arcHeight = 0;
    // Pixels per second.
    float speed = 500;
    // The point moving straight to the target; the icon is shown off it, on the arc.
    float currentX = 0;
    float currentY = 0;
    float idleTimer = 0;
    float waitTime = 0;
    // Handed out by the level, never twice in a level; 0 until then.
    uint32_t serial = 0;

private:
    void UpdateWaiting();
    void UpdateFlight();
    bool UpdateFading();
    // The icon at the fraction of the flight (0 at the start, 1 on arrival).
    void PlaceOnArc(float travelled);
    CFloatPoint TargetOfName() const;

    std::string resourceName;
    // Owned by the level's scene.
    Lark::CDrawableObject* sceneObject = nullptr;
    int32_t amount = 0;
    CLevelContext* board = nullptr;
};
