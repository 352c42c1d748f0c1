/*
 * Writes objects files for the walking graph target out of text pieces. Path makes one point
 * element, Grid joins many of them into a square, and the seeds mix both with irregular ids, links
 * and positions.
 */
#include <string>

#include "support/FuzzSeeds.h"

namespace {

// The links and place go into the attributes unchanged, so callers can pass malformed lists. The
// command_2 attribute is left out altogether when options is empty.
std::string Path(const std::string& image, int id, const std::string& links, const std::string& place,
                 const std::string& options = "") {
    return "<Object image=\"images/paths/" + image + "\" id=\"" + std::to_string(id) + "\" linked_to_id=\"" + links +
           "\" center_pos=\"" + place + "\"" + (options.empty() ? "" : " command_2=\"" + options + "\"") + "/>";
}

// A grid of persons' way points, each linked to its right and lower neighbours.
std::string Grid(int side) {
    std::string objects;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // Ids run row by row from 1. With side 5, row 1 and column 2 give id 8, whose right
            // neighbour is 9 and lower neighbour 13.
            const int id = row * side + column + 1;
            std::string links;
            if (column + 1 < side) {
                links += std::to_string(id + 1) + " ";
            }
            if (row + 1 < side) {
                links += std::to_string(id + side);
            }
            // Only the last point has neither neighbour, so it links back to the one before: in a
            // grid of 5, id 25 links to 24 and stands at 340 280.
            objects += Path("path", id, links.empty() ? std::to_string(id - 1) : links,
                            std::to_string(100 + column * 60) + " " + std::to_string(80 + row * 50));
        }
    }
    return objects;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    // In "level" the path_2 points reuse ids 1 to 3 of the grid. In "town" point 3 links to
    // itself. "quirks" has id 5 twice, an empty link list and a link to 99, which no point has.
    // "far" uses coordinates close to the largest float.
    return {
            TextSeed("level", "<Objects>" + Grid(5) + Path("path_2", 1, "2", "20 20") +
                                      Path("path_2", 2, "1 3", "60 20") + Path("path_2", 3, "2", "90 60") +
                                      "<Object image=\"images/trees/tree\" center_pos=\"5 5\"/></Objects>"),
            TextSeed("town", "<Objects>" + Path("path", 1, "2", "10 10", "talk_direction left_down") +
                                     Path("path", 2, "1 3", "50 10", "minimal_noise talk_direction") +
                                     Path("path", 3, "2 3", "90 10", "talk_direction sideways minimal_noise") +
                                     "</Objects>"),
            TextSeed("quirks", "<Objects>" + Path("path", 4, "", "0 0") + Path("path", 5, "4 5 6", "0 0") +
                                       Path("path", 5, "7", "1 1") + Path("path", 6, "5 99", "2 2") +
                                       Path("path_2", 7, "5", "3 3") + "</Objects>"),
            TextSeed("far", "<Objects>" + Path("path", 1, "2", "-3e38 0") + Path("path", 2, "1 3", "3e38 1e18") +
                                    Path("path", 3, "2", "1e18 -1e18") + Path("path", 6, "1", "20000 0") +
                                    "</Objects>"),
            TextSeed("broken", "<Objects><Object image=\"images/paths/path\" id=\"x\" linked_to_id=\"1 -2 z\""),
    };
}
