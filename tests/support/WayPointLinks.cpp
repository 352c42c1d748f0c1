/*
 * Turns a way point graph into lines of text.
 */
#include "support/WayPointLinks.h"

namespace WayPointLinks {

std::vector<std::string> Describe(const std::vector<std::unique_ptr<CWayPoint>>& graph) {
    std::vector<std::string> described;
    for (const std::unique_ptr<CWayPoint>& point : graph) {
        std::string text = std::to_string(point->id) + ":";
        for (const CWayPoint* const link : point->links) {
            // Only the text before the first link ends in a colon, so commas fall between ids:
            // "3:1,2", or "3:" without links.
            if (text.back() != ':') {
                text += ',';
            }
            text += std::to_string(link->id);
        }
        described.push_back(text);
    }
    return described;
}

}  // namespace WayPointLinks
