#pragma once

#include <memory>
#include <vector>

#include "game/app/CImageInfo.h"
#include "game/world/CDrawWayPoint.h"
#include "game/world/CWalkPath.h"

struct CWayPoint;

// Shows for a moment the route a person is about to walk: a dot about every 25 pixels along it
// where it crosses the board, a warning dot where the route is blocked. The dots fade in, stay
// until 1.3 s have passed since the preview was made, and fade out; the board draws them in its
// depth-sorted pass and deletes the preview once Update says it has faded.
class CWayPathPreview {
public:
    // The route as the path search found it, first to last. A route shorter than 25 pixels shows a
    // single dot at its start; an empty route shows none.
    explicit CWayPathPreview(const std::vector<CWayPoint*>& route);

    // One step of 0.01 s of the fade; true once the dots have faded out.
    bool Update();

    // Whether a dot at the place would be made: the level's 1024 x 768 scene with a margin of 64
    // pixels for the dot's picture. A route may run far beyond the board; its dots there would
    // never be seen.
    static bool IsOnBoard(float x, float y);

    // Owned; first to last along the route.
    std::vector<std::unique_ptr<CDrawWayPoint>> dots;
    // The route resampled, passable where no blocked way point has been reached.
    std::unique_ptr<CWalkPath> path = std::make_unique<CWalkPath>();
    // The fraction of the path between two dots.
    float step = 0;
    // "images/hud/way" and "images/hud/way_impassable".
    Lark::CImageInfo wayImage;
    Lark::CImageInfo blockedImage;
    // Seconds since the preview was made.
    float timer = 0;
    // 0..1, the alpha of every dot.
    float alpha = 0;

private:
    void AddDot(float t);
};
