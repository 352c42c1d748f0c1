// What the level shows of its orders on the map: the route that a blocked way stops, and the
// markers of the objects that workers head for or that wait in the queue.

#include <algorithm>
#include <vector>

#include "game/level/CGameBoard.h"
#include "game/persons/CPathFinder.h"
#include "game/world/CInteractionObj.h"
#include "game/world/CWayPathPreview.h"

namespace Lark {

void CGameBoard::ShowBlockedPath(CWayPoint* from, CWayPoint* to) {
    std::vector<CWayPoint*> route;
    if (from == nullptr || to == nullptr || pathFinder == nullptr || !pathFinder->FindPath(from, to, route, true)) {
        return;
    }
    const auto blocked =
            std::find_if(route.begin(), route.end(), [](const CWayPoint* point) { return point->blocked != 0; });
    if (blocked != route.end() && (*blocked)->holder != nullptr) {
        (*blocked)->holder->PlayOverlayAnimation("data/animations/obstacle.anm");
    }
    wayPathPreviews.push_back(std::make_unique<CWayPathPreview>(route));
}

void CGameBoard::UpdatePathPreviews() {
    for (auto preview = wayPathPreviews.begin(); preview != wayPathPreviews.end();) {
        if ((*preview)->Update()) {
            preview = wayPathPreviews.erase(preview);
        } else {
            ++preview;
        }
    }
}

void CGameBoard::DrawMarkedHighlight(Graphics* g, CInteractionObj* object) {
    if (object == nullptr) {
        return;
    }
    if (IsCrewWalkingTo(object) || IsQueuedTarget(object) ||
        (object->person != nullptr && IsMainPersonWalkingTo(CPerson::Of(object->person)))) {
        object->DrawQueueMarker(g);
    }
}

}  // namespace Lark
