#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

// The demo's levels in the game as a player starts them: the application over a copy of the demo's
// program folder with a fresh per-user folder, boards switched by the application, each pass of
// the main loop an update and a drawn frame.
class DemoLevelPlay : public testing::Test, protected AppEnvironment {
protected:
    DemoLevelPlay();
    ~DemoLevelPlay() override;

    // A profile whose results and tutorial flags keep the level's scripts quiet.
    void QuietProfile(int32_t level);
    void Frame();
    // A pass of the main loop that draws a frame after every tenth update only, as the game's loop
    // draws when it falls behind: for play whose checks look at no drawn frame.
    void Step();
    Lark::CGameBoard* Level();
    // A left click as the engine delivers it, at a place of the screen with nothing of the level.
    void Click(int32_t x = 20, int32_t y = 120);
    // Passes until the level shows itself, with a click on the loading screen's tip as a player
    // gives it; false when it does not within limit.
    bool PlayUntilLoaded(int32_t limit = 3000);
    // The level started as by a player whose profile keeps its scripts quiet; false when it does
    // not show itself.
    bool PlayQuietLevel(int32_t level);
    // The way point of the level's far tree (the pine tree furthest right, beyond the bridge on
    // level 2), with every way point an obstacle blocks opened as if the bridge stood repaired;
    // null without a tree or a way point near it. The wolf is taken off its post to a spot below
    // the road, out of the walkers' way.
    CWayPoint* OpenWayToFarTree();
    static constexpr float kWolfAsideX = 400;
    static constexpr float kWolfAsideY = 520;
    // The level's first person whose kind flag is set; null for none.
    CPerson* FirstOfKind(uint8_t CPerson::*kind);
    // The level's workers of the pool (not a lodge's), in the level's order.
    std::vector<CPerson*> PoolWorkers();
    // The level's first building of the type; null for none.
    CBuilding* BuildingOfType(const std::string& type);

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;
    Lark::CParticleDevice device{1024, 768, nullptr};

private:
    int32_t steps = 0;
};
