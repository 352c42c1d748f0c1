// The route search of the walking graphs beside Boost Graph's Dijkstra on the same graphs and the
// same weights (squared segment lengths, summed in single precision as the search sums them):
// grids of 6 x 6 to 20 x 20 and random graphs of 50 to 1,000 points in 1024 x 768, each point
// linked to its three nearest, one point in twenty blocked. Each iteration searches the same 64
// pairs of unblocked points and turns each answer into the route from start to goal.
// The peer does what ours does, in its best ordinary setup: Boost's graph holds the unblocked
// points only, with each link's weight stored in its out-edge lists (directed, a link both ways);
// dijkstra_shortest_paths_no_color_map_no_init searches from the start and stops once the goal is
// taken from its queue, without an exception (its visitor then marks the goal unreachable, which
// ends Boost's loop), and only the distances the search touched are reset for the next one. Its
// route is read back from the predecessor map.
// Printed: microseconds and points taken from the queue per search; for ours, the mean and worst
// ratio of our route's cost to the optimum (the search keeps the first discovery of a point, so it
// is not always the cheapest); and whether both find a route for exactly the same pairs ("agree").
// The ratio lines at the end give our time over Boost's for each graph.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>

#include "BenchRatio.h"
#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"

namespace {

constexpr int32_t kPairs = 64;
constexpr uint32_t kSeed = 44;

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = BoostGraph::vertex_descriptor;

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
    std::vector<double> oursCost;
    double oursExpanded = 0;
    std::vector<bool> peerFound;
    std::vector<double> optimum;
    double peerExamined = 0;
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
// edge both ways, as each way point lists it.
void BuildPeer(Scenario& scenario) {
    scenario.peer = BoostGraph(scenario.points.size());
    for (size_t a = 0; a < scenario.points.size(); ++a) {
        const CWayPoint& from = *scenario.points[a];
        for (const CWayPoint* const link : from.links) {
            const size_t b = static_cast<size_t>(link->id);
            if (from.blocked == 0 && link->blocked == 0) {
                boost::add_edge(a, b, SquaredLength(from, *link), scenario.peer);
            }
        }
    }
}

// Our side: one finder, as a board has, and the route it answers.
class OurSearch {
public:
    explicit OurSearch(Scenario& scenario) : scenario(scenario) {}

    bool Find(size_t pair) {
        const auto [start, goal] = scenario.pairs[pair];
        return finder.FindPath(scenario.points[start].get(), scenario.points[goal].get(), route, false);
    }

    const std::vector<CWayPoint*>& Route() const { return route; }
    size_t Expanded() const { return finder.GetExpandedCount(); }

private:
    Scenario& scenario;
    CPathFinder finder;
    std::vector<CWayPoint*> route;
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

// The peer's side: its maps, kept from search to search, and the route read from them.
class PeerSearch {
public:
    explicit PeerSearch(Scenario& scenario)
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
                boost::get(boost::edge_weight, scenario.peer), boost::get(boost::vertex_index, scenario.peer),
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
    std::vector<Vertex> route;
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
    PeerSearch peer(*scenario);
    size_t expanded = 0;
    for (size_t pair = 0; pair < static_cast<size_t>(kPairs); ++pair) {
        scenario->oursFound.push_back(ours.Find(pair));
        double cost = 0;
        const std::vector<CWayPoint*>& route = ours.Route();
        for (size_t index = 1; index < route.size(); ++index) {
            cost += static_cast<double>(SquaredLength(*route[index - 1], *route[index]));
        }
        scenario->oursCost.push_back(cost);
        expanded += ours.Expanded();
        scenario->peerFound.push_back(peer.Find(pair));
        scenario->optimum.push_back(scenario->peerFound.back() ? peer.Cost() : 0);
    }
    scenario->oursExpanded = static_cast<double>(expanded) / kPairs;
    scenario->peerExamined = static_cast<double>(peer.Examined()) / kPairs;
    return *scenario;
}

void ReportAgreement(benchmark::State& state, const Scenario& scenario) {
    int32_t reachable = 0;
    state.counters["agree"] = scenario.oursFound == scenario.peerFound ? 1 : 0;
    for (size_t pair = 0; pair < scenario.pairs.size(); ++pair) {
        reachable += scenario.peerFound[pair] ? 1 : 0;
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
    ReportAgreement(state, scenario);
}

void BoostDijkstra(benchmark::State& state, const std::string& name) {
    Scenario& scenario = ScenarioNamed(name);
    PeerSearch search(scenario);
    TimeSearches(state, scenario, search);
    state.counters["expanded"] = scenario.peerExamined;
    ReportAgreement(state, scenario);
}

// Five runs of each, shuffled together, reported as mean, median, spread and range; the ratios take
// the medians.
void measured(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    bench::withRange(run);
}

#define ROUTE_BENCHMARKS(label)                                           \
    BENCHMARK_CAPTURE(Ours, label, std::string(#label))->Apply(measured); \
    BENCHMARK_CAPTURE(BoostDijkstra, label, std::string(#label))->Apply(measured)

ROUTE_BENCHMARKS(grid_6);
ROUTE_BENCHMARKS(grid_10);
ROUTE_BENCHMARKS(grid_20);
ROUTE_BENCHMARKS(random_50);
ROUTE_BENCHMARKS(random_200);
ROUTE_BENCHMARKS(random_1000);

bench::Ratio GraphRatio(const std::string& graph) {
    return {"Ours/" + graph + "/repeats:5", "BoostDijkstra/" + graph + "/repeats:5", 1.0,
            "Boost Graph's Dijkstra, stopped at the goal"};
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runShuffledWithRatios(argc, argv,
                                        {GraphRatio("grid_6"), GraphRatio("grid_10"), GraphRatio("grid_20"),
                                         GraphRatio("random_50"), GraphRatio("random_200"), GraphRatio("random_1000")});
}
