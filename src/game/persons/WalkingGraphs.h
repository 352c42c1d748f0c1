#pragma once

#include <memory>
#include <vector>

#include "game/app/maths/CWayPoint.h"

namespace Lark {
class CBaseBoard;
}

// The two walking graphs of a board: graph 1 from the "path" objects, walked by persons, and
// graph 2 from the "path_2" objects, walked by animals. The board owns them for its lifetime;
// routes and walkers hold plain pointers into them.
struct CWalkingGraphs {
    std::vector<std::unique_ptr<CWayPoint>> personWayPoints;
    std::vector<std::unique_ptr<CWayPoint>> animalWayPoints;
};

// Which board builds, for the two ways they differ.
enum class WalkingGraphOwner {
    // Way points keep the option defaults; each path object without links is reported to the log.
    Level,
    // Way points read the options of their path objects ("command_2").
    Town,
};

// Builds both graphs from the board's path objects, in scene-object order, and takes every path
// object off the board (deleting it), so none is drawn or hit-tested afterwards:
// - a path object without linked ids gives no way point, also when others name its id;
// - nor does one further than a million pixels from the scene's origin on either axis (or at a
//   position that is not a number), which is said in one log line naming its board;
// - each path object of a graph gives one way point at its position with its id; of two with the
//   same id the later one gets every link that names the id or that either lists, and the earlier
//   one stays in the graph unlinked;
// - links go both ways and are listed once; ids that name no way point of the same graph are
//   skipped.
CWalkingGraphs BuildWalkingGraphs(Lark::CBaseBoard& board, WalkingGraphOwner owner);
