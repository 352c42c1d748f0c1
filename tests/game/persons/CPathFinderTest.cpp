#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"

namespace {

// A graph of named way points: "P@0,0" places P; "P-Q" links both ways, in the order given.
class Graph {
public:
    Graph(const std::vector<std::string>& places, const std::vector<std::string>& links) {
        for (const std::string& place : places) {
            const size_t at = place.find('@');
            const size_t comma = place.find(',');
            const std::string name = place.substr(0, at);
            points[name] = std::make_unique<CWayPoint>(std::stof(place.substr(at + 1, comma - at - 1)),
                                                       std::stof(place.substr(comma + 1)), 0, nullptr);
            names[points[name].get()] = name;
        }
        for (const std::string& link : links) {
            const size_t dash = link.find('-');
            CWayPoint* const from = (*this)[link.substr(0, dash)];
            CWayPoint* const to = (*this)[link.substr(dash + 1)];
            from->AddLink(to);
            to->AddLink(from);
        }
    }

    CWayPoint* operator[](const std::string& name) const {
        const auto found = points.find(name);
        return found == points.end() ? nullptr : found->second.get();
    }

    std::string Describe(const std::vector<CWayPoint*>& route) const {
        std::string text;
        for (CWayPoint* const point : route) {
            const auto found = names.find(point);
            text += found == names.end() ? "?" : found->second;
        }
        return text;
    }

private:
    std::map<std::string, std::unique_ptr<CWayPoint>> points;
    std::map<const CWayPoint*, std::string> names;
};

TEST(CPathFinder, RoutesOverSmallGraphs) {
    // A square with a diagonal and a spur: A B on top, D C below, E off C.
    const std::vector<std::string> square = {"A@0,0", "B@10,0", "C@10,10", "D@0,10", "E@30,10", "X@100,100"};
    const std::vector<std::string> squareLinks = {"A-B", "B-C", "C-D", "D-A", "C-E"};
    struct Case {
        const char* what;
        std::vector<std::string> places;
        std::vector<std::string> links;
        std::string blocked;
        std::string start;
        std::string goal;
        bool ignoreBlocked;
        bool found;
        // "sentinel" when the caller's route is left as it was.
        std::string route;
    };
    const std::vector<Case> cases = {
            {"start is goal", square, squareLinks, "", "A", "A", false, true, "A"},
            {"neighbours", square, squareLinks, "", "A", "B", false, true, "AB"},
            {"null start", square, squareLinks, "", "none", "C", false, false, "sentinel"},
            {"null goal", square, squareLinks, "", "A", "none", false, false, "sentinel"},
            {"blocked start", square, squareLinks, "A", "A", "C", false, false, "sentinel"},
            {"blocked goal", square, squareLinks, "C", "A", "C", false, false, "sentinel"},
            {"blocked start ignored", square, squareLinks, "A", "A", "C", true, true, "ABC"},
            {"blocked goal ignored", square, squareLinks, "C", "A", "E", true, true, "ABCE"},
            // B and D tie after A; B was appended first, so C is discovered from B.
            {"tie to the earlier", square, squareLinks, "", "A", "C", false, true, "ABC"},
            {"tie the other way", square, {"A-D", "A-B", "B-C", "C-D", "C-E"}, "", "A", "C", false, true, "ADC"},
            {"detour", square, squareLinks, "B", "A", "E", false, true, "ADCE"},
            {"blocked middle entered when ignored", square, squareLinks, "B", "A", "E", true, true, "ABCE"},
            {"walled in", square, squareLinks, "BD", "A", "E", false, false, ""},
            {"unreachable", square, squareLinks, "", "A", "X", false, false, ""},
            // Q (g 100) and R (g 400) are discovered from P; R keeps that first cost.
            {"first discovery wins",
             {"P@0,0", "Q@10,0", "R@20,0"},
             {"P-Q", "Q-R", "P-R"},
             "",
             "P",
             "R",
             false,
             true,
             "PR"},
            {"self links",
             {"P@0,0", "Q@10,0", "R@20,0"},
             {"P-P", "P-Q", "Q-Q", "Q-R"},
             "",
             "P",
             "R",
             false,
             true,
             "PQR"},
            // Costs far above 1e8: a search bounded there would take nothing.
            {"far apart", {"P@0,0", "Q@20000,0", "R@40000,0"}, {"P-Q", "Q-R"}, "", "P", "R", false, true, "PQR"},
    };
    CPathFinder finder;
    for (const Case& c : cases) {
        const Graph graph(c.places, c.links);
        for (const char name : c.blocked) {
            graph[std::string(1, name)]->blocked = 1;
        }
        CWayPoint sentinel;
        std::vector<CWayPoint*> route = {&sentinel, &sentinel};
        const bool found = finder.FindPath(graph[c.start], graph[c.goal], route, c.ignoreBlocked);
        EXPECT_EQ(found, c.found) << c.what;
        if (c.route == "sentinel") {
            EXPECT_EQ(route, (std::vector<CWayPoint*>{&sentinel, &sentinel})) << c.what;
        } else {
            EXPECT_EQ(graph.Describe(route), c.route) << c.what;
        }
    }
}

// A plain model of the search, kept as simple as possible: the open list is scanned in full for the
// smallest f (the earliest among equals), a way point is skipped once it has any entry, and the
// first entry of a way point keeps its cost and parent.
struct ModelEntry {
    CWayPoint* point;
    float g;
    float f;
    int parent;
};

bool ModelSearch(CWayPoint* start, CWayPoint* goal, std::vector<CWayPoint*>& route, bool ignoreBlocked) {
    const auto blocked = [ignoreBlocked](const CWayPoint* point) {
        return !ignoreBlocked && point->blocked != 0;
    };
    const auto squared = [](const CWayPoint& a, const CWayPoint& b) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float sum = dx * dx + dy * dy;
        return sum;
    };
    route.clear();
    if (blocked(start) || blocked(goal)) {
        return false;
    }
    // Every entry ever made, in the order made; open ones are listed by index, also in that order.
    std::vector<ModelEntry> entries = {{start, 0, squared(*start, *goal), -1}};
    std::vector<int> open = {0};
    while (!open.empty()) {
        size_t cheapest = 0;
        for (size_t at = 1; at < open.size(); ++at) {
            if (entries[static_cast<size_t>(open[at])].f < entries[static_cast<size_t>(open[cheapest])].f) {
                cheapest = at;
            }
        }
        const int taken = open[cheapest];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(cheapest));
        CWayPoint* const point = entries[static_cast<size_t>(taken)].point;
        if (point == goal) {
            for (int at = taken; at >= 0; at = entries[static_cast<size_t>(at)].parent) {
                route.insert(route.begin(), entries[static_cast<size_t>(at)].point);
            }
            return true;
        }
        for (CWayPoint* const link : point->links) {
            const bool known = std::any_of(entries.begin(), entries.end(),
                                           [link](const ModelEntry& entry) { return entry.point == link; });
            if (blocked(link) || known) {
                continue;
            }
            const float g = entries[static_cast<size_t>(taken)].g + squared(*point, *link);
            entries.push_back({link, g, g, taken});
            open.push_back(static_cast<int>(entries.size() - 1));
        }
    }
    return false;
}

// A side x side grid of equal spacing, so nearly every step of a search meets ties. Each point
// links to its four neighbours and, when diagonals are asked for, to its lower right one; the
// order of a point's links is rotated by a seed so the tie order differs between points. The
// seed also blocks about one point in seven.
class TieGrid {
public:
    TieGrid(int side, bool diagonals, uint32_t seed) : side(side) {
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                points.push_back(std::make_unique<CWayPoint>(static_cast<float>(column) * 16.0f,
                                                             static_cast<float>(row) * 16.0f, row * side + column,
                                                             nullptr));
            }
        }
        uint32_t state = seed;
        const auto next = [&state]() {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                std::vector<CWayPoint*> near;
                const int offsets[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, -1}};
                for (const auto& offset : offsets) {
                    const bool diagonal = offset[0] != 0 && offset[1] != 0;
                    if (diagonal && !diagonals) {
                        continue;
                    }
                    if (CWayPoint* const other = At(row + offset[0], column + offset[1])) {
                        near.push_back(other);
                    }
                }
                std::rotate(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(next() % near.size()), near.end());
                At(row, column)->links = near;
                if (seed != 0 && next() % 7 == 0) {
                    At(row, column)->blocked = 1;
                }
            }
        }
    }

    CWayPoint* At(int row, int column) const {
        if (row < 0 || column < 0 || row >= side || column >= side) {
            return nullptr;
        }
        return points[static_cast<size_t>(row * side + column)].get();
    }

    std::vector<std::unique_ptr<CWayPoint>> points;

private:
    int side;
};

std::string Ids(const std::vector<CWayPoint*>& route) {
    std::string text;
    for (const CWayPoint* const point : route) {
        text += std::to_string(point->id) + " ";
    }
    return text;
}

TEST(CPathFinder, RoutesOnTiedGridsMatchTheListScan) {
    struct Case {
        int side;
        bool diagonals;
        uint32_t seed;
        bool ignoreBlocked;
    };
    const std::vector<Case> cases = {
            {5, false, 0, false}, {8, true, 0, false}, {12, false, 3, false},
            {12, true, 7, false}, {12, true, 7, true}, {16, false, 11, false},
    };
    // One finder for every search, so what one search leaves behind cannot go unnoticed in the next;
    // every case runs on its own and again with searches from one start sharing one search.
    CPathFinder finder;
    for (const bool shared : {false, true}) {
        for (const Case& c : cases) {
            const std::optional<CPathFinder::ReuseScope> scope =
                    shared ? std::optional<CPathFinder::ReuseScope>(std::in_place, &finder) : std::nullopt;
            const TieGrid grid(c.side, c.diagonals, c.seed);
            const size_t count = grid.points.size();
            for (size_t from = 0; from < count; from += 7) {
                for (size_t to = from % 5; to < count; to += 6) {
                    CWayPoint* const start = grid.points[from].get();
                    CWayPoint* const goal = grid.points[to].get();
                    std::vector<CWayPoint*> expected;
                    const bool expectedFound = ModelSearch(start, goal, expected, c.ignoreBlocked);
                    std::vector<CWayPoint*> route;
                    const bool found = finder.FindPath(start, goal, route, c.ignoreBlocked);
                    ASSERT_EQ(found, expectedFound)
                            << c.side << " seed " << c.seed << " shared " << shared << " from " << from << " to " << to;
                    ASSERT_EQ(Ids(route), Ids(expected))
                            << c.side << " seed " << c.seed << " shared " << shared << " from " << from << " to " << to;
                }
            }
        }
    }
}

// Points scattered by a seed over 1024 x 768, each linked to its three nearest, so links have
// many lengths and a point found late is often cheaper than points found before it; about one
// point in twelve is blocked.
std::vector<std::unique_ptr<CWayPoint>> ScatteredGraph(int count, uint32_t seed) {
    uint32_t state = seed;
    const auto next = [&state](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    std::vector<std::unique_ptr<CWayPoint>> points;
    for (int index = 0; index < count; ++index) {
        points.push_back(std::make_unique<CWayPoint>(static_cast<float>(next(1024)), static_cast<float>(next(768)),
                                                     index, nullptr));
        points.back()->blocked = next(12) == 0 ? 1 : 0;
    }
    for (const auto& point : points) {
        std::vector<std::pair<float, CWayPoint*>> nearest;
        for (const auto& other : points) {
            if (other != point) {
                const float dx = other->x - point->x;
                const float dy = other->y - point->y;
                nearest.emplace_back(dx * dx + dy * dy, other.get());
            }
        }
        std::partial_sort(nearest.begin(), nearest.begin() + 3, nearest.end());
        for (size_t k = 0; k < 3; ++k) {
            point->AddLink(nearest[k].second);
            nearest[k].second->AddLink(point.get());
        }
    }
    return points;
}

TEST(CPathFinder, RoutesOnScatteredGraphsMatchTheListScan) {
    // Searches of a few hundred entries, so the finder's room grows during a search as well.
    CPathFinder finder;
    int32_t routes = 0;
    for (const bool shared : {false, true}) {
        for (const uint32_t seed : {5u, 19u}) {
            for (const bool ignoreBlocked : {false, true}) {
                const std::optional<CPathFinder::ReuseScope> scope =
                        shared ? std::optional<CPathFinder::ReuseScope>(std::in_place, &finder) : std::nullopt;
                const std::vector<std::unique_ptr<CWayPoint>> points = ScatteredGraph(300, seed);
                for (size_t from = 0; from < points.size(); from += 23) {
                    for (size_t to = from % 7; to < points.size(); to += 29) {
                        std::vector<CWayPoint*> expected;
                        const bool expectedFound =
                                ModelSearch(points[from].get(), points[to].get(), expected, ignoreBlocked);
                        std::vector<CWayPoint*> route;
                        const bool found = finder.FindPath(points[from].get(), points[to].get(), route, ignoreBlocked);
                        ASSERT_EQ(found, expectedFound) << "seed " << seed << " from " << from << " to " << to;
                        ASSERT_EQ(Ids(route), Ids(expected)) << "seed " << seed << " from " << from << " to " << to;
                        routes += found && route.size() > 10 ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(routes, 100);
}

TEST(CPathFinder, ASharedSearchEndsWithItsScope) {
    // 0 1 2 / 3 4 5 / 6 7 8: 2 can only be found first from 1, so 0 to 2 walks the top row.
    TieGrid grid(3, false, 0);
    CWayPoint* const start = grid.At(0, 0);
    CWayPoint* const goal = grid.At(0, 2);
    CPathFinder finder;
    std::vector<CWayPoint*> route;
    {
        const CPathFinder::ReuseScope scope(&finder);
        // The other way, a start that is the goal and the route over the top row, all in the scope,
        // which ends with the search from the start kept.
        ASSERT_TRUE(finder.FindPath(goal, start, route, false));
        std::vector<CWayPoint*> expected;
        ModelSearch(goal, start, expected, false);
        EXPECT_EQ(Ids(route), Ids(expected));
        ASSERT_TRUE(finder.FindPath(start, start, route, false));
        EXPECT_EQ(Ids(route), "0 ");
        ASSERT_TRUE(finder.FindPath(start, goal, route, false));
        EXPECT_EQ(Ids(route), "0 1 2 ");
    }
    grid.At(0, 1)->blocked = 1;
    const std::vector<CWayPoint*> before = route;
    EXPECT_FALSE(finder.FindPath(start, grid.At(0, 1), route, false));
    EXPECT_EQ(route, before);
    // Once the scope is gone the blocked point counts, though the start is the one searched before,
    // in a new scope as well as without one.
    for (const bool shared : {true, false}) {
        const std::optional<CPathFinder::ReuseScope> scope =
                shared ? std::optional<CPathFinder::ReuseScope>(std::in_place, &finder) : std::nullopt;
        std::vector<CWayPoint*> expected;
        ASSERT_TRUE(ModelSearch(start, goal, expected, false));
        ASSERT_TRUE(finder.FindPath(start, goal, route, false)) << shared;
        EXPECT_EQ(Ids(route), Ids(expected)) << shared;
        EXPECT_EQ(std::count(route.begin(), route.end(), grid.At(0, 1)), 0) << shared;
    }
}

TEST(CPathFinder, FindersOverOneGraphKeepToTheirOwnSearches) {
    // Two finders take turns over the same way points, as the boards' finders may; each search,
    // and a search kept by a reuse scope while the other finder searches, finds what a search of
    // its own finds.
    const TieGrid grid(12, true, 7);
    const size_t count = grid.points.size();
    CPathFinder first;
    CPathFinder second;
    const auto expect = [&grid](CPathFinder& finder, size_t from, size_t to) {
        CWayPoint* const start = grid.points[from].get();
        CWayPoint* const goal = grid.points[to].get();
        std::vector<CWayPoint*> expected;
        const bool expectedFound = ModelSearch(start, goal, expected, false);
        std::vector<CWayPoint*> route;
        EXPECT_EQ(finder.FindPath(start, goal, route, false), expectedFound) << from << " to " << to;
        EXPECT_EQ(Ids(route), Ids(expected)) << from << " to " << to;
    };
    for (size_t from = 1; from < count; from += 13) {
        expect(first, from, count - from);
        expect(second, count - from, from);
    }
    int32_t scoped = 0;
    for (size_t from = 0; from < count; from += 37) {
        if (grid.points[from]->blocked != 0) {
            continue;
        }
        ++scoped;
        const CPathFinder::ReuseScope scope(&first);
        for (size_t to = 3; to < count; to += 17) {
            expect(first, from, to);
            expect(second, to, from);
        }
    }
    EXPECT_GT(scoped, 0);
}

TEST(CPathFinder, TiesOnAnEvenGridGoToTheEarlierDiscovery) {
    // On a 3 x 3 grid of equal steps every route of the same length costs the same, so the route
    // found shows the tie rule alone: a point's parent is the first of its neighbours to be taken,
    // and among equal costs the one discovered first is taken first.
    struct Case {
        const char* what;
        // The link order of every point as offsets (row, column) tried in turn.
        std::vector<std::pair<int, int>> order;
        int start;
        int goal;
        std::string route;
    };
    const std::vector<Case> cases = {
            // Right before down: 1 is found before 3, so 1 is taken first and discovers 2 and 4.
            {"right first", {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, 0, 8, "0 1 2 5 8 "},
            // Down before right: 3 is found first and discovers 6 and 4.
            {"down first", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0, 8, "0 3 6 7 8 "},
            // From the middle all four neighbours tie; 5 is found first and discovers 8 before 7 is taken.
            {"from the middle", {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, 4, 8, "4 5 8 "},
            // Going back up and left: left before up sends the route along the bottom row first.
            {"back to the corner", {{0, -1}, {-1, 0}, {0, 1}, {1, 0}}, 8, 0, "8 7 6 3 0 "},
    };
    CPathFinder finder;
    for (const Case& c : cases) {
        TieGrid grid(3, false, 0);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                std::vector<CWayPoint*> links;
                for (const auto& [dr, dc] : c.order) {
                    if (CWayPoint* const other = grid.At(row + dr, column + dc)) {
                        links.push_back(other);
                    }
                }
                grid.At(row, column)->links = links;
            }
        }
        std::vector<CWayPoint*> route;
        ASSERT_TRUE(finder.FindPath(grid.points[static_cast<size_t>(c.start)].get(),
                                    grid.points[static_cast<size_t>(c.goal)].get(), route, false))
                << c.what;
        EXPECT_EQ(Ids(route), c.route) << c.what;
    }
}

}  // namespace
