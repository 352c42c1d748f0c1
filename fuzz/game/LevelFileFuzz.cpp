// The level file read by a level board with no application behind it: its keys, goals and no-draw
// zones, then the answers built from them. Aborts when the reading breaks its promises: known goal
// types only, start workers and butterflies within their caps, medal times held within their
// range, zones whose far corners are integers too and that hold their own corner but not the point
// left of it, happy-path points handed out once each.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/FuzzFiles.h"
#include "game/level/CGameBoard.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool InIntRange(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

bool HeldByFloat(int64_t value) {
    constexpr int64_t kFloatIntegers = int64_t{1} << 24;
    return value >= -kFloatIntegers && value <= kFloatIntegers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("level_file", ".xml");
    const std::string& path = scratch.write(data, size);
    Lark::CGameBoard board(path);
    board.ReadLevelXml();
    for (const Lark::CLevelGoal& goal : board.goals) {
        Check(goal.type >= Lark::CLevelGoal::BuildBuildings && goal.type <= Lark::CLevelGoal::PutOutForest);
        Check(goal.type != Lark::CLevelGoal::BuyWorkers || goal.needName.empty());
    }
    Check(board.workerCount >= 0 && board.workerCount <= 100);
    board.CreateButterflies();
    Check(board.butterflies.size() <= 100);
    for (const float time : {board.goldTime, board.silverTime, board.bronzeTime}) {
        Check(std::fabs(time) <= Lark::CGameBoard::kLongestMedalTime);
    }
    // Each zone is asked alone: zones may overlap, and a point left of one may lie in another.
    const std::vector<Lark::Rect> zones = board.noPersonZones;
    for (const Lark::Rect& zone : zones) {
        Check(InIntRange(int64_t{zone.x} + zone.width) && InIntRange(int64_t{zone.y} + zone.height));
        board.noPersonZones = {zone};
        // Points are asked in floats, which hold every integer up to 2^24 and no more.
        if (HeldByFloat(int64_t{zone.x} - 1) && HeldByFloat(zone.x) && HeldByFloat(zone.y)) {
            Check(!board.IsInNoPersonDrawZone(static_cast<float>(zone.x - 1), static_cast<float>(zone.y)));
            Check(board.IsInNoPersonDrawZone(static_cast<float>(zone.x), static_cast<float>(zone.y)) ==
                  (zone.width > 0 && zone.height > 0));
        }
    }
    board.noPersonZones = zones;
    for (const float x : {0.0f, 511.5f, -1e30f, 1e30f}) {
        static_cast<void>(board.IsInNoPersonDrawZone(x, x));
    }
    const size_t ids = board.happyPathIds.size();
    size_t taken = 0;
    while (!board.happyPathIds.empty()) {
        Check(board.TakeNextHappyPathPoint() == nullptr);
        static_cast<void>(board.GetHappyWalkDelay());
        ++taken;
    }
    Check(taken == ids);
    return 0;
}
