// The route search of the walking graphs beside Boost Graph's Dijkstra on the same graphs and the
// same weights (squared segment lengths, as the search sums them): grids of 6 x 6 to 20 x 20 and
// random graphs of 50 to 1,000 points in 1024 x 768, each point linked to its three nearest, one
// point in twenty blocked. Each iteration searches the same 64 pairs of unblocked points.
// Printed: microseconds and points expanded per search; for ours, the mean and worst ratio of our
// route's cost to the optimum (the search keeps the first discovery of a point, so it is not
// always the cheapest); and whether both find a route for exactly the same pairs ("agree").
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
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "game/app/maths/CWayPoint.h"
#include "game/persons/CPathFinder.h"

namespace {

constexpr int32_t kPairs = 64;
constexpr uint32_t kSeed = 44;

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, double>>;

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
    std::vector<bool> peerFound;
    std::vector<double> optimum;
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

// Boost's graph over the unblocked points only: a blocked point is never entered.
void BuildPeer(Scenario& scenario) {
    scenario.peer = BoostGraph(scenario.points.size());
    for (size_t a = 0; a < scenario.points.size(); ++a) {
        const CWayPoint& from = *scenario.points[a];
        for (const CWayPoint* const link : from.links) {
            const size_t b = static_cast<size_t>(link->id);
            if (a < b && from.blocked == 0 && link->blocked == 0) {
                boost::add_edge(a, b, static_cast<double>(SquaredLength(from, *link)), scenario.peer);
            }
        }
    }
}

size_t SearchOurs(Scenario& scenario, CPathFinder& finder, size_t pair) {
    const auto [start, goal] = scenario.pairs[pair];
    std::vector<CWayPoint*> route;
    const bool found = finder.FindPath(scenario.points[start].get(), scenario.points[goal].get(), route, false);
    double cost = 0;
    for (size_t index = 1; index < route.size(); ++index) {
        cost += static_cast<double>(SquaredLength(*route[index - 1], *route[index]));
    }
    scenario.oursFound[pair] = found;
    scenario.oursCost[pair] = cost;
    return finder.GetExpandedCount();
}

// Counts the vertices Dijkstra takes from its queue.
class ExamineCounter : public boost::default_dijkstra_visitor {
public:
    explicit ExamineCounter(size_t& count) : count(&count) {}
    void examine_vertex(BoostGraph::vertex_descriptor, const BoostGraph&) { ++*count; }

private:
    size_t* count;
};

size_t SearchPeer(Scenario& scenario, std::vector<double>& distances, size_t pair) {
    const auto [start, goal] = scenario.pairs[pair];
    size_t examined = 0;
    boost::dijkstra_shortest_paths(
            scenario.peer, start,
            boost::distance_map(boost::make_iterator_property_map(distances.begin(),
                                                                  boost::get(boost::vertex_index, scenario.peer)))
                    .visitor(ExamineCounter(examined)));
    scenario.peerFound[pair] = distances[goal] < std::numeric_limits<double>::max();
    scenario.optimum[pair] = distances[goal];
    return examined;
}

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
    scenario->oursFound.assign(kPairs, false);
    scenario->oursCost.assign(kPairs, 0);
    scenario->peerFound.assign(kPairs, false);
    scenario->optimum.assign(kPairs, 0);
    CPathFinder finder;
    std::vector<double> distances(scenario->points.size());
    for (size_t pair = 0; pair < static_cast<size_t>(kPairs); ++pair) {
        SearchOurs(*scenario, finder, pair);
        SearchPeer(*scenario, distances, pair);
    }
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

template <typename Search>
void TimeSearches(benchmark::State& state, const Scenario& scenario, Search search) {
    size_t expanded = 0;
    int64_t searches = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t pair = 0; pair < scenario.pairs.size(); ++pair) {
            expanded += search(pair);
            ++searches;
        }
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - begin;
    const double perSearch = searches > 0 ? elapsed.count() / static_cast<double>(searches) : 0;
    state.counters["us_per_search"] = perSearch;
    state.counters["expanded"] = searches > 0 ? static_cast<double>(expanded) / static_cast<double>(searches) : 0;
}

void Ours(benchmark::State& state, const std::string& name) {
    Scenario& scenario = ScenarioNamed(name);
    CPathFinder finder;
    TimeSearches(state, scenario, [&](size_t pair) { return SearchOurs(scenario, finder, pair); });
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
    state.counters["cost_vs_optimum"] = counted > 0 ? ratioSum / counted : 1;
    state.counters["worst_cost_vs_optimum"] = worst;
    ReportAgreement(state, scenario);
}

void BoostDijkstra(benchmark::State& state, const std::string& name) {
    Scenario& scenario = ScenarioNamed(name);
    std::vector<double> distances(scenario.points.size());
    TimeSearches(state, scenario, [&](size_t pair) { return SearchPeer(scenario, distances, pair); });
    ReportAgreement(state, scenario);
}

#define ROUTE_BENCHMARKS(label)                                                         \
    BENCHMARK_CAPTURE(Ours, label, std::string(#label))->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(BoostDijkstra, label, std::string(#label))->Unit(benchmark::kMicrosecond)

ROUTE_BENCHMARKS(grid_6);
ROUTE_BENCHMARKS(grid_10);
ROUTE_BENCHMARKS(grid_20);
ROUTE_BENCHMARKS(random_50);
ROUTE_BENCHMARKS(random_200);
ROUTE_BENCHMARKS(random_1000);

}  // namespace

BENCHMARK_MAIN();
