/*
 * Checks a graph in two passes: first each point's own links, then whether a flood from the lowest
 * id reaches every point. Problems are collected, not thrown, and an empty graph gives none.
 */
#include "WayGraphs.h"

#include <set>

#include "framework/core/LarkFormat.h"

namespace demo {

std::vector<std::string> wayGraphProblems(const std::string& where, const WayGraph& graph, const WayGraph& other) {
    std::vector<std::string> problems;
    for (const auto& [id, links] : graph) {
        if (links.empty()) {
            problems.push_back(where + Lark::Format(" point %i has no links", id));
        }
        for (const int32_t link : links) {
            if (graph.count(link) == 0) {
                problems.push_back(where + Lark::Format(" point %i links to %i outside its graph%s", id, link,
                                                        other.count(link) != 0 ? " (in the other)" : ""));
            }
        }
    }
    if (graph.empty()) {
        return problems;
    }
    std::set<int32_t> reached = {graph.begin()->first};
    std::vector<int32_t> open = {graph.begin()->first};
    while (!open.empty()) {
        const int32_t id = open.back();
        open.pop_back();
        // Scanning every link finds both directions: a link from 3 to 7 leads to 7 when id is 3,
        // and to 3 when id is 7.
        for (const auto& [from, links] : graph) {
            for (const int32_t to : links) {
                const int32_t next = from == id ? to : (to == id ? from : -1);
                // Insertion succeeds once per id, so each point is opened once and the loop ends,
                // even on cycles.
                if (next >= 0 && graph.count(next) != 0 && reached.insert(next).second) {
                    open.push_back(next);
                }
            }
        }
    }
    if (reached.size() != graph.size()) {
        problems.push_back(where + Lark::Format(" reaches %i of its %i points", static_cast<int32_t>(reached.size()),
                                                static_cast<int32_t>(graph.size())));
    }
    return problems;
}

}  // namespace demo
