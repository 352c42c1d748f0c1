#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QueryGraphFixture.h"
#include "game/level/CampReachability.h"
#include "game/world/CBuilding.h"

// The walk back from the camp against the route searches it stands in for, on the query graph
// changed in one way per case: blocked points at the camp, in the middle and at a work point, links
// that go one way only, level 0, a camp without way points and a point outside the graph.
namespace {

// The id the fixture's point outside the graph goes by in a work point list.
constexpr int32_t kStrayId = 99;

class CampReachabilityTest;
struct GraphCase;
void PrintTo(const GraphCase& graphCase, std::ostream* out);

struct GraphCase {
    const char* name;
    std::function<void(CampReachabilityTest&)> change;
    // Points that must reach the camp, and points that must not, once the case is made.
    std::vector<int32_t> reaching;
    std::vector<int32_t> cutOff;
};

// A rule of ChooseWorkPoint: the object's answers and the workers already sent.
struct WorkRule {
    const char* name;
    int32_t workersNeeded;
    bool pump;
    bool longTime;
    std::vector<int32_t> sent;
};

void PrintTo(const GraphCase& graphCase, std::ostream* out) {
    *out << graphCase.name;
}

class CampReachabilityTest : public QueryGraphTest, public testing::WithParamInterface<GraphCase> {
public:
    CWayPoint* Find(int32_t id) { return id == kStrayId ? &stray : Point(id); }
    void Block(int32_t id) { Find(id)->blocked = 1; }
    // A link from the first point to the second and none back.
    void LinkOneWay(int32_t from, int32_t to) { Find(from)->links.push_back(Find(to)); }
    Lark::CGameBoard& Board() { return *board; }

protected:
    std::unique_ptr<QueryTarget> TargetWith(const std::vector<int32_t>& ids) {
        std::vector<int32_t> inGraph;
        for (const int32_t id : ids) {
            inGraph.push_back(id == kStrayId ? 0 : id);
        }
        std::unique_ptr<QueryTarget> target = Target(inGraph);
        for (size_t index = 0; index < ids.size(); ++index) {
            if (ids[index] == kStrayId) {
                target->wayPoints[index] = &stray;
            }
        }
        return target;
    }

    CWayPoint stray{300, 200, kStrayId, nullptr};
};

const std::vector<int32_t> kAllPoints{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kStrayId};

const std::vector<std::vector<int32_t>> kWorkPointLists{
        {1}, {5}, {6, 7}, {9, 3, 4, 5}, {3, 6, 5, 8}, {0, 2}, {0}, {}, {kStrayId, 4}, {10, 9},
};

const std::vector<WorkRule> kRules{
        {"one worker", 1, false, false, {0, 1, 2}},
        {"three workers", 3, false, false, {-1, 0, 1, 2, 3, 4}},
        {"pump", 1, true, false, {0, 1, 2}},
        {"pump for two", 2, true, false, {0, 1}},
        {"long-time building", 3, false, true, {0, 1, 2, 3}},
        {"long-time building for one", 1, false, true, {0, 1}},
};

TEST_P(CampReachabilityTest, AnswersAsTheRouteSearchesDo) {
    GetParam().change(*this);
    const Lark::CampReachability reachability(*board);
    for (const int32_t id : GetParam().reaching) {
        EXPECT_TRUE(board->CanReachFromMainBuilding(Find(id), nullptr, false)) << "point " << id;
    }
    for (const int32_t id : GetParam().cutOff) {
        EXPECT_FALSE(board->CanReachFromMainBuilding(Find(id), nullptr, false)) << "point " << id;
    }
    for (const int32_t id : kAllPoints) {
        EXPECT_EQ(reachability.Reaches(Find(id)), board->CanReachFromMainBuilding(Find(id), nullptr, false))
                << "point " << id;
    }
    EXPECT_FALSE(reachability.Reaches(nullptr));
    int32_t found = 0;
    int32_t missing = 0;
    for (const std::vector<int32_t>& ids : kWorkPointLists) {
        for (const WorkRule& rule : kRules) {
            const std::unique_ptr<QueryTarget> target = TargetWith(ids);
            target->workersNeeded = rule.workersNeeded;
            target->pump = rule.pump;
            target->longTime = rule.longTime;
            for (const int32_t sent : rule.sent) {
                const bool chosen = board->ChooseWorkPoint(target.get(), nullptr, sent) != nullptr;
                EXPECT_EQ(reachability.HasWorkPoint(target.get(), sent), chosen)
                        << rule.name << ", " << sent << " sent, " << testing::PrintToString(ids);
                ++(chosen ? found : missing);
            }
        }
    }
    // Both answers come up, so neither side can pass by always giving one.
    EXPECT_GT(found, 0);
    EXPECT_GT(missing, 0);
}

TEST_P(CampReachabilityTest, AnObjectWhoseListsDifferInLengthHasNoWorkPoint) {
    GetParam().change(*this);
    const Lark::CampReachability reachability(*board);
    const std::unique_ptr<QueryTarget> target = TargetWith({1, 2});
    target->interactionPoints.pop_back();
    EXPECT_FALSE(reachability.HasWorkPoint(target.get(), 0));
    EXPECT_FALSE(reachability.HasWorkPoint(nullptr, 0));
}

// The dispatcher keeps one from update to update and asks it first whether it still holds: kept
// from the graph as built, it holds until the case's change, and wherever it still holds after it,
// it answers as a new walk does (a change that alters an answer never goes unnoticed).
TEST_P(CampReachabilityTest, AKeptOneHoldsOnlyWhileItAnswersAsANewWalk) {
    const Lark::CampReachability kept(*board);
    EXPECT_TRUE(kept.HoldsFor(*board));
    GetParam().change(*this);
    const Lark::CampReachability fresh(*board);
    EXPECT_TRUE(fresh.HoldsFor(*board));
    bool same = true;
    for (const int32_t id : kAllPoints) {
        same = same && kept.Reaches(Find(id)) == fresh.Reaches(Find(id));
    }
    if (!same) {
        EXPECT_FALSE(kept.HoldsFor(*board));
    }
    if (std::string(GetParam().name) == "AsBuilt") {
        EXPECT_TRUE(kept.HoldsFor(*board));
    }
}

TEST_F(QueryGraphTest, AReachabilityHoldsOnlyForTheBoardItWasMadeFor) {
    const Lark::CampReachability kept(*board);
    // The same level again: a graph like the first in every point and link.
    const std::unique_ptr<Lark::CGameBoard> other =
            Make(WriteLevel(4, "background=\"data/levels/objects.xml\"", kGoalOutOfReach));
    ASSERT_TRUE(LoadThrough(*other));
    ASSERT_EQ(other->personWayPoints.size(), board->personWayPoints.size());
    EXPECT_TRUE(kept.HoldsFor(*board));
    EXPECT_FALSE(kept.HoldsFor(*other));
}

const GraphCase kCases[] = {
        {"AsBuilt", [](CampReachabilityTest&) {}, {1, 2, 3, 4, 5, 8}, {6, 7, 9, 10, kStrayId}},
        {"CampPointBlocked", [](CampReachabilityTest& test) { test.Block(1); }, {}, {1, 2, 5}},
        {"MiddleBlocked", [](CampReachabilityTest& test) { test.Block(2); }, {1}, {2, 3, 4, 5, 8}},
        {"OneOfTwoWaysBlocked", [](CampReachabilityTest& test) { test.Block(3); }, {4, 5}, {3}},
        {"BothWaysBlocked",
         [](CampReachabilityTest& test) {
             test.Block(3);
             test.Block(4);
         },
         {2, 8},
         {3, 4, 5}},
        {"WorkPointBlocked", [](CampReachabilityTest& test) { test.Block(5); }, {3, 4}, {5}},
        {"OneWayLinks",
         [](CampReachabilityTest& test) {
             // The island walks into the graph; the graph walks out to 9 with no way back.
             test.LinkOneWay(6, 3);
             test.LinkOneWay(2, 9);
         },
         {6, 7, 3},
         {9, 10}},
        {"OneWayLinkIntoABlockedPoint",
         [](CampReachabilityTest& test) {
             test.LinkOneWay(6, 3);
             test.Block(3);
         },
         {5},
         {6, 7}},
        {"LevelZero",
         [](CampReachabilityTest& test) {
             test.Block(2);
             test.Board().levelNumber = 0;
         },
         {2, 6, 9, kStrayId},
         {}},
        {"CampWithoutWayPoints",
         [](CampReachabilityTest& test) { test.Board().GetMainBuilding()->wayPoints.clear(); },
         {},
         {1, 2}},
        {"StrayPointLinkingIn", [](CampReachabilityTest& test) { test.LinkOneWay(kStrayId, 4); }, {kStrayId}, {9, 6}},
        {"StrayPointLinkedToFromTheGraph",
         [](CampReachabilityTest& test) {
             // Reached only from the graph: a walk that knew only the board's points would lose
             // the way back through it.
             test.LinkOneWay(6, kStrayId);
             test.LinkOneWay(kStrayId, 3);
         },
         {6, 7, kStrayId},
         {9}},
};

INSTANTIATE_TEST_SUITE_P(Graphs, CampReachabilityTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GraphCase>& info) { return std::string(info.param.name); });

}  // namespace
