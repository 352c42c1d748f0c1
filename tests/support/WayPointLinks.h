#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/app/maths/CWayPoint.h"

namespace WayPointLinks {

// Each way point of the graph as "id:linked ids in link order".
std::vector<std::string> Describe(const std::vector<std::unique_ptr<CWayPoint>>& graph);

}  // namespace WayPointLinks
