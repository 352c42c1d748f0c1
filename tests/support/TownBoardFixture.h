#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/scenes/CParticleDevice.h"
#include "game/town/CTownBoard.h"
#include "support/AppEnvironment.h"
#include "support/RecordingGraphic.h"

namespace Lark {
class CUserProfile;
}  // namespace Lark

// Puts every process-wide value the town touches (the menus' flags, the season, the preload set, the
// scene's scale and shake, the rules, the screen fader, the animation cache) as at the start.
void ResetTownGlobals();

// Outlives the application, which draws particles into it.
struct TownParticleDevice {
    Lark::CParticleDevice device{1024, 768, nullptr};
};

// A small town in the started game: the application over a program folder of the test's own, in
// which the fixture writes the town board (data/town/town.xml) and its objects XML, every picture
// the town board and its HUD ask for, and the rules of the town. Open makes the town board as the
// board switch makes it (in the widget tree, sized to the screen); Frame is one pass of the main
// loop (an update and a drawn frame). The random numbers follow VELLMARSH_TEST_SEED when it is set.
//
// The town's objects (kObjectsPath): graph 1 has three way points (ids 1 to 3, a chain from
// (300, 500) to (700, 500)), graph 2 two (ids 10 and 11 along y 300); the resident "baker" stands
// at (320, 480) with way point 1 as its home; the old building "bar" (built at level 2) stands
// destroyed at (200, 400); the store item "fontane" (cost 3) has its placeholder at (800, 420).
// Passers-by are the four of the town's list, two of them at every level.
//
// Every process-wide value the town touches (the menus' flags, the season, the preload set, the
// rules, the screen fader, the animation cache) is as at the start before and after each test.
class TownBoardTest : public testing::Test, protected TownParticleDevice, protected AppEnvironment {
protected:
    TownBoardTest();
    ~TownBoardTest() override;

    static constexpr const char* kBoardPath = "data/town/town.xml";
    static constexpr const char* kObjectsPath = "data/town/town_objects.xml";
    static constexpr const char* kResident = "baker";
    static constexpr const char* kOldBuilding = "bar";
    static constexpr const char* kStoreItem = "fontane";
    static constexpr int32_t kStoreItemCost = 3;

    // Writes a width x height opaque PNG at the path (relative to the program folder, without
    // ".png").
    void Image(const std::string& path, int32_t width, int32_t height);
    // Writes a silent sound the sound backend loads (relative to the program folder, without
    // ".ogg").
    void Sound(const std::string& path);
    // Ann, the active profile, with results for levels 1 to level - 1 (so level is her current
    // one) and the flags given.
    Lark::CUserProfile& MakeProfile(int32_t level, const std::vector<std::pair<std::string, std::string>>& flags = {});
    // The town board as the application's current board; preload false sets gSkipTownPreload
    // first, as the screens do that return to a town whose resources are loaded.
    Lark::CTownBoard& Open(bool preload = true);
    // The current board as a town board; null when it is another.
    Lark::CTownBoard* Town();
    // One pass of the main loop, updates times.
    void Frame(int32_t updates = 1);
    // Passes until the loading screen is gone and the screen fader idle (at most limit); false
    // when it does not.
    bool LoadThrough(int32_t limit = 3000);
    // A left press and release at the point, as the engine delivers them, with a pass between.
    void Click(int32_t x, int32_t y);
    // A press of the town's button through the mouse, at its centre.
    void ClickButton(int32_t id);
    void SetWindowActive(bool active);
    // Adds the town's tutorial arrow (a picture named "arrow_tutorial") to the current board's
    // scene, where the town finds it once loaded.
    void AddTutorialArrow();
    // How many times the sound (without ".ogg") has started.
    size_t SoundsPlayed(const std::string& name) const;

    RecordingGraphic::RealSizes realSizes;
    Lark::CGameApp app;

private:
    void WriteTown();
    void WriteRules();
    bool previousSplashesPending = false;
};
