#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A map's walking graphs as the data writes them, for the checks of the maps and the town.
namespace demo {

// One walking graph, by way-point id: the ids it links to.
using WayGraph = std::map<int32_t, std::vector<int32_t>>;

// What keeps the graph from being walked as the data means it: a point without links, a link to an
// id outside the graph (noted when `other` holds it), points that the first cannot reach. Links
// count both ways, as the game's graph builder makes them. Each problem starts with `where`.
std::vector<std::string> wayGraphProblems(const std::string& where, const WayGraph& graph, const WayGraph& other);

}  // namespace demo
