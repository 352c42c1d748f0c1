// The route search of the walking graphs beside a search written with Boost Graph that does
// exactly what ours does, on the same graphs: grids of 6 x 6 to 20 x 20 and random graphs of 50 to
// 1,000 points in 1024 x 768, each point linked to its three nearest, one point in twenty blocked.
// Each iteration searches the same 64 pairs of unblocked points and turns each answer into the
// route from start to goal.
// The peer holds the graph as Boost's compressed sparse row graph over the unblocked points only (a
// blocked point is never entered): 32-bit vertices and edges, each vertex's out-edges side by side
// in one array in the order its way point lists its links, and each edge's weight (its squared
// length in single precision) a bundled property in one array beside them, so a search walks
// flat arrays and allocates nothing. Its search is ours written over that graph with Boost's
// out-edges, targets and bundled weights, and with the open list ours keeps: keys of the cost a
// point had when it was first found in the high half and the order of finding in the low half, in
// a vector kept in ascending order, taken from the front and put in from the back past the dearer
// keys. A point found once is never found again (no relaxation), the start alone carries the
// squared distance to the goal as its key, and the search stops when the goal is taken. Its marks
// per vertex, its entries and its open list are kept from search to search, a search's marks told
// apart by its number. That open list is the fastest for this order here: Boost Heap's d-ary
// heaps of two and four children and its binary priority queue, and Boost Graph's indirect 4-ary
// heap, keyed the same way over the same graph and answering the same routes, each took from a
// tenth longer (50 points) to four times as long (the 20 x 20 grid, whose open list stays short,
// about 21 keys, where a key made moves past about one other but a heap sifts on every take).
// Boost's adjacency list in place of the compressed graph, with the 4-ary heap, took as long as
// the compressed graph with that heap: the open list, not the graph, is what a peer pays for.
// Both sides therefore take the same points in the same order and answer the same routes, which
// is checked on every pair of every graph ("same_routes").
// Boost's Dijkstra, on the same graph and stopped at the goal, runs beside them without an aim: it
// does other work, the cheapest route, and gives the optimum that ours is set against.
// Printed: microseconds and points taken from the queue per search; for ours, the mean and worst
// ratio of our route's cost to the optimum (the search keeps the first discovery of a point, so it
// is not always the cheapest); and whether each side finds a route for exactly the same pairs as
// ours ("agree"). The ratio lines at the end give our time over each peer's for each graph.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>
#include <boost/range/iterator_range.hpp>

#include "BenchRatio.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"

namespace {

constexpr int32_t kPairs = 64;
constexpr uint32_t kSeed = 44;

// An edge's bundled property: its weight, held in the graph's one array of edge properties.
struct PeerEdge {
    float weight = 0;
};
using BoostGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, PeerEdge,
                                                      boost::no_property, uint32_t, uint32_t>;
using Vertex = BoostGraph::vertex_descriptor;
using Route = std::vector<Vertex>;

constexpr float kUnreached = std::numeric_limits<float>::max();

float SquaredLength(const CWayPoint& a, const CWayPoint& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float squared = dx * dx + dy * dy;
    return squared;
}

// One graph, the pairs searched on it, and what each side found for them.
struct Scenario {
    std::vector<std::unique_ptr<CWayPoint>> points;
    std::vector<std::pair<size_t, size_t>> pairs;
    BoostGraph peer;
    std::vector<bool> oursFound;
    std::vector<Route> oursRoutes;
    std::vector<double> oursCost;
    double oursExpanded = 0;
    std::vector<bool> firstFoundFound;
    std::vector<Route> firstFoundRoutes;
    double firstFoundExpanded = 0;
    std::vector<bool> cheapestFound;
    std::vector<double> optimum;
    double cheapestTaken = 0;
};

void Link(Scenario& scenario, size_t a, size_t b) {
    CWayPoint& from = *scenario.points[a];
    CWayPoint& to = *scenario.points[b];
    from.AddLink(&to);
    to.AddLink(&from);
}

void Grid(Scenario& scenario, int32_t side) {
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            scenario.points.push_back(std::make_unique<CWayPoint>(
                    40.0f + static_cast<float>(column) * 944.0f / static_cast<float>(side - 1),
                    40.0f + static_cast<float>(row) * 688.0f / static_cast<float>(side - 1), row * side + column,
                    nullptr));
        }
    }
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            const size_t at = static_cast<size_t>(row * side + column);
            if (column + 1 < side) {
                Link(scenario, at, at + 1);
            }
            if (row + 1 < side) {
                Link(scenario, at, at + static_cast<size_t>(side));
            }
        }
    }
}

void Scattered(Scenario& scenario, int32_t count, std::mt19937& random) {
    std::uniform_real_distribution<float> x(0, 1024);
    std::uniform_real_distribution<float> y(0, 768);
    for (int32_t index = 0; index < count; ++index) {
        const float px = x(random);
        scenario.points.push_back(std::make_unique<CWayPoint>(px, y(random), index, nullptr));
    }
    for (size_t a = 0; a < scenario.points.size(); ++a) {
        std::vector<std::pair<float, size_t>> nearest;
        for (size_t b = 0; b < scenario.points.size(); ++b) {
            if (b != a) {
                nearest.emplace_back(SquaredLength(*scenario.points[a], *scenario.points[b]), b);
            }
        }
        std::partial_sort(nearest.begin(), nearest.begin() + 3, nearest.end());
        for (size_t k = 0; k < 3; ++k) {
            Link(scenario, a, nearest[k].second);
        }
    }
}

// Boost's graph over the unblocked points only: a blocked point is never entered. Each link is an
// edge both ways, in the order each way point lists it; the edges come sorted by their source, so
// the graph keeps that order.
void BuildPeer(Scenario& scenario) {
    std::vector<std::pair<Vertex, Vertex>> edges;
    std::vector<PeerEdge> weights;
    for (size_t a = 0; a < scenario.points.size(); ++a) {
        const CWayPoint& from = *scenario.points[a];
        for (const CWayPoint* const link : from.links) {
            if (from.blocked == 0 && link->blocked == 0) {
                edges.emplace_back(static_cast<Vertex>(a), static_cast<Vertex>(link->id));
                weights.push_back({SquaredLength(from, *link)});
            }
        }
    }
    scenario.peer = BoostGraph(boost::edges_are_sorted, edges.begin(), edges.end(), weights.begin(),
                               static_cast<Vertex>(scenario.points.size()));
}

// Our side: one finder, as a board has, and the route it answers.
class OurSearch {
public:
    explicit OurSearch(Scenario& scenario) : scenario(scenario) {}

    bool Find(size_t pair) {
        const auto [start, goal] = scenario.pairs[pair];
        return finder.FindPath(scenario.points[start].get(), scenario.points[goal].get(), route, false);
    }

    // The route as the points' numbers, which are the peer's vertices.
    Route Numbers() const {
        Route numbers;
        for (const CWayPoint* const point : route) {
            numbers.push_back(static_cast<Vertex>(point->id));
        }
        return numbers;
    }

    const std::vector<CWayPoint*>& Points() const { return route; }
    size_t Expanded() const { return finder.GetExpandedCount(); }

private:
    Scenario& scenario;
    CPathFinder finder;
    std::vector<CWayPoint*> route;
};

// Our search written over Boost's graph: an entry per point found, in the order found, keeps the
// cost and the entry it was found from, and the open list takes the smallest key, the entry's cost
// in the high half and its number in the low half (costs are never negative, and the bits of such a
// float order as the float does), so that among equal costs the one found first is taken.
class FirstFoundSearch {
public:
    explicit FirstFoundSearch(Scenario& scenario)
        : scenario(scenario), graph(scenario.peer), foundIn(boost::num_vertices(scenario.peer), 0) {}

    bool Find(size_t pair) {
        const auto [start, goal] = scenario.pairs[pair];
        route.clear();
        entries.clear();
        open.clear();
        openFirst = 0;
        ++search;
        Discover(static_cast<Vertex>(start), kNoParent, 0,
                 SquaredLength(*scenario.points[start], *scenario.points[goal]));
        while (openFirst != open.size()) {
            const uint32_t taken = static_cast<uint32_t>(open[openFirst++]);
            const Vertex vertex = entries[taken].vertex;
            if (vertex == goal) {
                for (uint32_t at = taken; at != kNoParent; at = entries[at].parent) {
                    route.push_back(entries[at].vertex);
                }
                std::reverse(route.begin(), route.end());
                return true;
            }
            ++expandedCount;
            const float cost = entries[taken].cost;
            for (const auto edge : boost::make_iterator_range(boost::out_edges(vertex, graph))) {
                const Vertex next = boost::target(edge, graph);
                if (foundIn[next] != search) {
                    const float nextCost = cost + graph[edge].weight;
                    Discover(next, taken, nextCost, nextCost);
                }
            }
        }
        return false;
    }

    const Route& Found() const { return route; }
    size_t Expanded() const { return expandedCount; }

private:
    static constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();

    struct Entry {
        Vertex vertex;
        float cost;
        uint32_t parent;
    };

    // Notes the vertex found, makes its entry and opens it: the key goes in from the back, past the
    // open keys dearer than it.
    void Discover(Vertex vertex, uint32_t parent, float cost, float order) {
        foundIn[vertex] = search;
        const uint64_t key = static_cast<uint64_t>(std::bit_cast<uint32_t>(order)) << 32 | entries.size();
        entries.push_back({vertex, cost, parent});
        open.push_back(key);
        size_t at = open.size() - 1;
        while (at > openFirst && key < open[at - 1]) {
            open[at] = open[at - 1];
            --at;
        }
        open[at] = key;
    }

    Scenario& scenario;
    const BoostGraph& graph;
    // The number of the search that found each vertex last (a run makes far fewer than 2^32).
    std::vector<uint32_t> foundIn;
    uint32_t search = 0;
    // The entries of this search in the order found.
    std::vector<Entry> entries;
    // The keys made by this search in ascending order; those from openFirst on are open.
    std::vector<uint64_t> open;
    size_t openFirst = 0;
    Route route;
    size_t expandedCount = 0;
};

// Ends Boost's search once the goal is taken from the queue: the goal's distance is kept here and
// the goal marked unreachable, and Boost's loop stops at the first unreachable vertex it takes.
// Notes the vertices discovered, so that only their distances are reset for the next search.
class StopAtGoal : public boost::default_dijkstra_visitor {
public:
    StopAtGoal(Vertex goal, float* distances, float& reached, std::vector<Vertex>& discovered, size_t& examined)
        : goal(goal), distances(distances), reached(&reached), discovered(&discovered), examined(&examined) {}

    void discover_vertex(Vertex vertex, const BoostGraph&) { discovered->push_back(vertex); }

    void examine_vertex(Vertex vertex, const BoostGraph&) {
        ++*examined;
        if (vertex == goal) {
            *reached = distances[vertex];
            distances[vertex] = kUnreached;
        }
    }

private:
    Vertex goal;
    float* distances;
    float* reached;
    std::vector<Vertex>* discovered;
    size_t* examined;
};

// The cheapest route, by Boost's Dijkstra stopped at the goal without an exception, its maps kept
// from search to search and only the distances the search touched reset for the next one.
class CheapestSearch {
public:
    explicit CheapestSearch(Scenario& scenario)
        : scenario(scenario),
          distances(boost::num_vertices(scenario.peer), kUnreached),
          predecessors(boost::num_vertices(scenario.peer)) {}

    bool Find(size_t pair) {
        const auto [start, goal] = scenario.pairs[pair];
        float reached = kUnreached;
        discovered.clear();
        route.clear();
        distances[start] = 0;
        predecessors[start] = start;
        boost::dijkstra_shortest_paths_no_color_map_no_init(
                scenario.peer, start, predecessors.data(), distances.data(),
                boost::get(&PeerEdge::weight, scenario.peer), boost::get(boost::vertex_index, scenario.peer),
                std::less<float>(), boost::closed_plus<float>(kUnreached), kUnreached, 0.0f,
                StopAtGoal(goal, distances.data(), reached, discovered, examined));
        for (const Vertex vertex : discovered) {
            distances[vertex] = kUnreached;
        }
        distances[start] = kUnreached;
        if (reached == kUnreached) {
            return false;
        }
        cost = reached;
        for (Vertex at = goal; at != start; at = predecessors[at]) {
            route.push_back(at);
        }
        route.push_back(start);
        std::reverse(route.begin(), route.end());
        return true;
    }

    float Cost() const { return cost; }
    size_t Examined() const { return examined; }

private:
    Scenario& scenario;
    std::vector<float> distances;
    std::vector<Vertex> predecessors;
    std::vector<Vertex> discovered;
    Route route;
    float cost = 0;
    size_t examined = 0;
};

Scenario& ScenarioNamed(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Scenario>> made;
    std::unique_ptr<Scenario>& scenario = made[name];
    if (scenario != nullptr) {
        return *scenario;
    }
    scenario = std::make_unique<Scenario>();
    std::mt19937 random(kSeed);
    const int32_t size = std::stoi(name.substr(name.find('_') + 1));
    if (name.rfind("grid", 0) == 0) {
        Grid(*scenario, size);
    } else {
        Scattered(*scenario, size, random);
    }
    std::uniform_int_distribution<size_t> pick(0, scenario->points.size() - 1);
    for (size_t blocked = 0; blocked < scenario->points.size() / 20; ++blocked) {
        scenario->points[pick(random)]->blocked = 1;
    }
    while (scenario->pairs.size() < static_cast<size_t>(kPairs)) {
        const size_t start = pick(random);
        const size_t goal = pick(random);
        if (scenario->points[start]->blocked == 0 && scenario->points[goal]->blocked == 0) {
            scenario->pairs.emplace_back(start, goal);
        }
    }
    BuildPeer(*scenario);
    // What each side answers, found once outside the timed searches.
    OurSearch ours(*scenario);
    FirstFoundSearch firstFound(*scenario);
    CheapestSearch cheapest(*scenario);
    size_t expanded = 0;
    for (size_t pair = 0; pair < static_cast<size_t>(kPairs); ++pair) {
        scenario->oursFound.push_back(ours.Find(pair));
        scenario->oursRoutes.push_back(scenario->oursFound.back() ? ours.Numbers() : Route());
        double cost = 0;
        const std::vector<CWayPoint*>& route = ours.Points();
        for (size_t index = 1; index < route.size(); ++index) {
            cost += static_cast<double>(SquaredLength(*route[index - 1], *route[index]));
        }
        scenario->oursCost.push_back(cost);
        expanded += ours.Expanded();
        scenario->firstFoundFound.push_back(firstFound.Find(pair));
        scenario->firstFoundRoutes.push_back(firstFound.Found());
        scenario->cheapestFound.push_back(cheapest.Find(pair));
        scenario->optimum.push_back(scenario->cheapestFound.back() ? cheapest.Cost() : 0);
    }
    scenario->oursExpanded = static_cast<double>(expanded) / kPairs;
    scenario->firstFoundExpanded = static_cast<double>(firstFound.Expanded()) / kPairs;
    scenario->cheapestTaken = static_cast<double>(cheapest.Examined()) / kPairs;
    return *scenario;
}

// Whether the side found a route for exactly the pairs ours did, and how many pairs are reachable.
void ReportAgreement(benchmark::State& state, const Scenario& scenario, const std::vector<bool>& found) {
    int32_t reachable = 0;
    state.counters["agree"] = found == scenario.oursFound ? 1 : 0;
    for (size_t pair = 0; pair < scenario.pairs.size(); ++pair) {
        reachable += scenario.cheapestFound[pair] ? 1 : 0;
    }
    state.counters["points"] = static_cast<double>(scenario.points.size());
    state.counters["reachable_pairs"] = reachable;
}

// Times the searches of every pair; reports microseconds per search.
template <typename Search>
void TimeSearches(benchmark::State& state, const Scenario& scenario, Search& search) {
    int64_t searches = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t pair = 0; pair < scenario.pairs.size(); ++pair) {
            benchmark::DoNotOptimize(search.Find(pair));
            ++searches;
        }
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - begin;
    state.counters["us_per_search"] = searches > 0 ? elapsed.count() / static_cast<double>(searches) : 0;
}

void Ours(benchmark::State& state, const std::string& name) {
    Scenario& scenario = ScenarioNamed(name);
    OurSearch search(scenario);
    TimeSearches(state, scenario, search);
    double ratioSum = 0;
    double worst = 1;
    int32_t counted = 0;
    for (size_t pair = 0; pair < scenario.pairs.size(); ++pair) {
        if (scenario.oursFound[pair] && scenario.optimum[pair] > 0) {
            const double ratio = scenario.oursCost[pair] / scenario.optimum[pair];
            ratioSum += ratio;
            worst = std::max(worst, ratio);
            ++counted;
        }
    }
    state.counters["expanded"] = scenario.oursExpanded;
    state.counters["cost_vs_optimum"] = counted > 0 ? ratioSum / counted : 1;
    state.counters["worst_cost_vs_optimum"] = worst;
    ReportAgreement(state, scenario, scenario.oursFound);
}

void BoostFirstFound(benchmark::State& state, const std::string& name) {
    Scenario& scenario = ScenarioNamed(name);
    FirstFoundSearch search(scenario);
    TimeSearches(state, scenario, search);
    state.counters["expanded"] = scenario.firstFoundExpanded;
    state.counters["same_routes"] = scenario.firstFoundRoutes == scenario.oursRoutes ? 1 : 0;
    ReportAgreement(state, scenario, scenario.firstFoundFound);
}

void BoostDijkstra(benchmark::State& state, const std::string& name) {
    Scenario& scenario = ScenarioNamed(name);
    CheapestSearch search(scenario);
    TimeSearches(state, scenario, search);
    state.counters["expanded"] = scenario.cheapestTaken;
    ReportAgreement(state, scenario, scenario.cheapestFound);
}

// Five runs of each, shuffled together, reported as mean, median, spread and range; the ratios take
// the medians.
void measured(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    bench::withRange(run);
}

#define ROUTE_BENCHMARKS(label)                                                      \
    BENCHMARK_CAPTURE(Ours, label, std::string(#label))->Apply(measured);            \
    BENCHMARK_CAPTURE(BoostFirstFound, label, std::string(#label))->Apply(measured); \
    BENCHMARK_CAPTURE(BoostDijkstra, label, std::string(#label))->Apply(measured)

ROUTE_BENCHMARKS(grid_6);
ROUTE_BENCHMARKS(grid_10);
ROUTE_BENCHMARKS(grid_20);
ROUTE_BENCHMARKS(random_50);
ROUTE_BENCHMARKS(random_200);
ROUTE_BENCHMARKS(random_1000);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Ratio> ratios;
    for (const char* const graph : {"grid_6", "grid_10", "grid_20", "random_50", "random_200", "random_1000"}) {
        const std::string ours = std::string("Ours/") + graph + "/repeats:5";
        ratios.push_back(
                {ours, std::string("BoostFirstFound/") + graph + "/repeats:5", 1.0,
                 "our search written over Boost's compressed sparse row graph with our open list, the same routes"});
        ratios.push_back({ours, std::string("BoostDijkstra/") + graph + "/repeats:5", 0,
                          "does other work: Boost Graph's Dijkstra, stopped at the goal, finds the cheapest route"});
    }
    return bench::runShuffledWithRatios(argc, argv, ratios);
}
