#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

namespace level_hud_display_test {

// The level's HUD as the real game shows it on the demo's level 2 to a returning player in normal
// mode: the resources panel, the HUD bar with the cutting picture, the selected camp's icon in
// place of that picture, and the cost panel over the hire button while the pointer rests on it.
// Colours are those of tools/demo/images.tsv; the pictures draw a frame of two pixels, so every
// sample lies further inside.
namespace {

using namespace std::chrono_literals;
using e2e::Sample;
using e2e::Shows;

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;

// The resources panel (700 x 56 at the top left) below its counters; the HUD bar (from y 659)
// right of the goal list's title; the cutting picture (from (383, 692)) left of the to-menu button.
const Sample kResourcesPanel{"resources panel", 150, 45, 0x3a2a20};
const Sample kHudBar{"HUD bar", 350, 668, 0x5a4030};
const Sample kCutting{"cutting picture", 500, 750, 0x4a3020};
// The camp's HUD icon, 48 x 48 centred on (430, 718): inside its outline at the top left.
const Sample kCampIcon{"camp icon", 412, 700, 0x8a6a40};
// Where the cutting picture was, once the camp is selected: the HUD bar again.
const Sample kBarUnderCutting{"HUD bar where the cutting was", 500, 750, 0x5a4030};
// The hire button (80 x 60 at (560, 685)) and its cost panel of three lines, beside it at
// (640, 685 - 45): the panel's left piece inside its frame, and the same place without the panel.
constexpr int32_t kHireX = 580;
constexpr int32_t kHireY = 700;
const Sample kCostPanel{"hire cost panel", 646, 670, 0x405060};
const Sample kBarUnderPanel{"HUD bar under the cost panel", 646, 670, 0x5a4030};
// The camp's picture about (200, 330).
constexpr int32_t kCampX = 200;
constexpr int32_t kCampY = 330;

TEST(LevelHudDisplay, TheHudShowsItsPanelsTheSelectedCampAndTheHireCostOnLevelTwo) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevelTwo(install, started, kRestX, kRestY, "hud_level_2_opening.ppm"));
    e2e::GameProcess& game = *started;
    ASSERT_TRUE(game.MovePointer(kRestX, kRestY));

    std::string description;
    EXPECT_TRUE(e2e::WaitForSamples(game, {kResourcesPanel, kHudBar, kCutting}, 10s, "hud_level_2_plain", &description))
            << description;

    e2e::ClickAndLeave(game, kCampX, kCampY, kRestX, kRestY);
    EXPECT_TRUE(e2e::WaitForSamples(game, {kCampIcon, kBarUnderCutting, kResourcesPanel}, 10s, "hud_level_2_camp",
                                    &description))
            << description;

    // The pointer rests on the hire button: its cost panel fades in; the pointer leaves: it goes.
    ASSERT_TRUE(game.MovePointer(kHireX, kHireY));
    EXPECT_TRUE(e2e::WaitForSamples(game, {kCostPanel}, 10s, "hud_level_2_cost", &description)) << description;
    ASSERT_TRUE(game.MovePointer(kRestX, kRestY));
    EXPECT_TRUE(e2e::WaitForSamples(game, {kBarUnderPanel}, 10s, "hud_level_2_cost_gone", &description)) << description;
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace

}  // namespace level_hud_display_test
