// Both walking graphs built from any objects file, as the level and as the town build them, then
// routes searched between their points (some blocked) and previewed. Aborts when a graph or a
// route breaks its promises: links listed once and both ways, no path object left on the board,
// routes from start to goal over links, through no blocked point unless blocks are ignored, and
// preview dots only on the board.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/FuzzFiles.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"
#include "game/persons/WalkingGraphs.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CWayPathPreview.h"

namespace {

// Searches from and to the first this many points of a graph.
constexpr size_t kEnds = 12;
// Previews made of the first routes found in a graph.
constexpr int32_t kPreviews = 4;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool IsLinked(const CWayPoint& from, const CWayPoint* to) {
    return std::find(from.links.begin(), from.links.end(), to) != from.links.end();
}

void CheckGraph(const std::vector<std::unique_ptr<CWayPoint>>& graph) {
    for (const std::unique_ptr<CWayPoint>& point : graph) {
        for (const CWayPoint* const link : point->links) {
            Check(std::count(point->links.begin(), point->links.end(), link) == 1);
            Check(IsLinked(*link, point.get()));
        }
    }
}

void CheckRoute(const std::vector<CWayPoint*>& route, const CWayPoint* start, const CWayPoint* goal,
                bool ignoreBlocked) {
    Check(!route.empty() && route.front() == start && route.back() == goal);
    for (size_t index = 0; index < route.size(); ++index) {
        Check(ignoreBlocked || route[index]->blocked == 0);
        Check(index == 0 || IsLinked(*route[index - 1], route[index]));
    }
}

void SearchRoutes(const std::vector<std::unique_ptr<CWayPoint>>& graph) {
    for (const std::unique_ptr<CWayPoint>& point : graph) {
        point->blocked = point->id % 5 == 0 ? 1 : 0;
    }
    CPathFinder finder;
    int32_t previews = 0;
    const size_t ends = std::min(graph.size(), kEnds);
    for (size_t from = 0; from < ends; ++from) {
        for (size_t to = 0; to < ends; ++to) {
            const bool ignoreBlocked = (from + to) % 2 == 1;
            CWayPoint* const start = graph[from].get();
            CWayPoint* const goal = graph[to].get();
            std::vector<CWayPoint*> route;
            if (finder.FindPath(start, goal, route, ignoreBlocked)) {
                CheckRoute(route, start, goal, ignoreBlocked);
                if (previews++ < kPreviews) {
                    CWayPathPreview preview(route);
                    Check(std::all_of(preview.dots.begin(), preview.dots.end(),
                                      [](const std::unique_ptr<CDrawWayPoint>& dot) {
                                          return CWayPathPreview::IsOnBoard(dot->x, dot->y);
                                      }));
                    while (!preview.Update()) {
                    }
                }
            }
        }
    }
}

void BuildAndSearch(const std::string& path, WalkingGraphOwner owner) {
    Lark::CBaseBoard board("", false);
    board.LoadObjects(path);
    const CWalkingGraphs graphs = BuildWalkingGraphs(board, owner);
    Check(std::none_of(board.objects.begin(), board.objects.end(),
                       [](const Lark::CDrawableObject* object) { return object->pathObject; }));
    for (const std::vector<std::unique_ptr<CWayPoint>>* graph : {&graphs.personWayPoints, &graphs.animalWayPoints}) {
        CheckGraph(*graph);
        SearchRoutes(*graph);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("walking_graph", ".xml");
    const std::string& path = scratch.write(data, size);
    BuildAndSearch(path, WalkingGraphOwner::Level);
    BuildAndSearch(path, WalkingGraphOwner::Town);
    return 0;
}
