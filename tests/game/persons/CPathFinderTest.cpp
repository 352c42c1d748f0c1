#include <map>
#include <memory>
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

}  // namespace
