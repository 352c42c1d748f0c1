/*
 * Pins what an interaction object answers before anything configures it, using a PlainTarget built
 * only from a position and a type name. One test reads getters and public fields through a table
 * of lambdas; the other hands amounts to GetActionCost and expects them back untouched. Each test
 * builds its own target, so no state passes between them and their order does not matter.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/world/CInteractionObj.h"
#include "game/world/PlainTarget.h"

namespace {

TEST(CInteractionObj, AFreshObjectGivesTheKindIndependentDefaults) {
    // Both coordinates are multiples of a quarter, which a float holds exactly, so they can be
    // compared with the doubles 120.5 and 300.25 without a tolerance. A value such as 0.1f would
    // not equal 0.1.
    PlainTarget target(120.5f, 300.25f, "gold_mine_mirror");
    struct Case {
        const char* what;
        // Returning double lets bools, integers, enums and floats share one table: true becomes 1,
        // and a pointer is first turned into a null check that gives 0 or 1.
        std::function<double()> got;
        double expected;
    };
    // The lambdas capture target by reference and run only in the loop below, so target has to
    // stay alive until that loop ends.
    const std::vector<Case> cases = {
            {"level", [&] { return target.GetLevel(); }, 1},
            {"workers needed", [&] { return target.GetWorkersNeeded(); }, 1},
            {"workers to build", [&] { return target.GetWorkersToBuild(); }, 1},
            {"most workers", [&] { return target.GetMaxWorkers(); }, 1},
            {"progress bar x", [&] { return target.GetProgressBarPos().x; }, -1},
            {"progress bar y", [&] { return target.GetProgressBarPos().y; }, -1},
            {"progress", [&] { return target.GetProgress(); }, 0},
            {"cursor", [&] { return target.GetCursorType(); }, 4},
            {"robber target", [&] { return target.IsRobberTarget(false); }, 0},
            {"robber target while working", [&] { return target.IsRobberTarget(true); }, 0},
            {"residence", [&] { return target.IsResidence(); }, 0},
            {"random work speed", [&] { return target.UseRandomWorkSpeed(); }, 1},
            {"worker counts as free", [&] { return target.CountsWorkerAsFree(); }, 1},
            {"worker shown", [&] { return target.IsWorkerShownAtWork(); }, 1},
            {"extra worker shown", [&] { return target.IsExtraWorkerShownAtWork(); }, 1},
            {"worker waits", [&] { return target.MustWorkerWait(); }, 0},
            {"forced direction applies", [&] { return target.ApplyForcedDirection(); }, 1},
            {"long-time building", [&] { return target.IsLongTimeBuilding(); }, 0},
            {"pump", [&] { return target.IsPump(); }, 0},
            {"usable", [&] { return target.IsUsable(); }, 1},
            {"layout board", [&] { return target.GetLayoutBoard() != nullptr; }, 0},
            {"action kind", [&] { return target.actionKind; }, ActionNone},
            {"face x", [&] { return target.faceX; }, 120.5},
            {"face y", [&] { return target.faceY; }, 300.25},
            {"position x", [&] { return target.posX; }, 120.5},
            {"position y", [&] { return target.posY; }, 300.25},
            {"effect x", [&] { return target.effectX; }, 0},
            {"face height", [&] { return target.faceHeight; }, 0},
            {"person", [&] { return target.person != nullptr; }, 0},
            {"hovered", [&] { return target.hovered; }, 0},
            {"hero works", [&] { return target.heroWorks; }, 0},
    };
    for (const Case& c : cases) {
        // The label is what identifies a failing row, because the comparison itself prints just
        // two numbers.
        EXPECT_EQ(c.got(), c.expected) << c.what;
    }
    // Strings and containers do not convert to double, so they are checked outside the table. The
    // name arrives whole in both fields: the "_mirror" ending is kept in baseType too.
    EXPECT_EQ(target.typeName, "gold_mine_mirror");
    EXPECT_EQ(target.baseType, "gold_mine_mirror");
    EXPECT_TRUE(target.wayPoints.empty());
    EXPECT_TRUE(target.interactionPoints.empty());
    EXPECT_TRUE(target.forcedDirection.empty());
}

TEST(CInteractionObj, AnObjectWithoutCostsLeavesTheCallersAmountsAlone) {
    PlainTarget target(0, 0, "tree");
    for (const CActionKind kind : {ActionAddWorker, ActionUpgrade, ActionBuyWorker, ActionNone}) {
        // Four different non-zero amounts of mixed sign expose a callee that writes zero, takes an
        // absolute value or swaps two outputs. Starting from 0 would hide the first of these.
        int32_t gold = -11;
        int32_t food = 22;
        int32_t wood = -33;
        int32_t coal = 44;
        target.GetActionCost(kind, &gold, &food, &wood, &coal);
        EXPECT_EQ(gold, -11) << kind;
        EXPECT_EQ(food, 22) << kind;
        EXPECT_EQ(wood, -33) << kind;
        EXPECT_EQ(coal, 44) << kind;
    }
}

}  // namespace
