// The level file read by a level board with no application behind it: its keys, goals and no-draw
// zones, then the answers built from them. Aborts when the reading breaks its promises: known goal
// types only, start workers and butterflies within their caps, zones of exactly the corners given,
// happy-path points handed out once each.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/FuzzFiles.h"
#include "game/level/CGameBoard.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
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
    for (const Lark::Rect& zone : board.noPersonZones) {
        Check(!board.IsInNoPersonDrawZone(static_cast<float>(zone.x) - 1, static_cast<float>(zone.y)));
    }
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
