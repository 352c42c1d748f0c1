#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "e2e/GameProcess.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/Screenshot.h"

// The demo's first level played with the real mouse on the running game: where its objects show,
// how the pointer picks up its drops, and the steps of its win. Objects are found where the
// level's files put them and told apart by the colours of tools/demo/images.tsv.
namespace e2e::level_one {

// Level 1's backdrop, at a point clear of its objects; the pointer rests at another.
constexpr uint32_t kMeadow = 0x5a8a3a;
constexpr int32_t kGroundX = 320;
constexpr int32_t kGroundY = 150;
constexpr int32_t kRestX = 30;
constexpr int32_t kRestY = 640;
// The middles of the objects pressed: the camp, the pine tree nearest the camp's way, the farm's
// place, the two berry bushes, the HUD's add-worker button.
constexpr int32_t kCampX = 200;
constexpr int32_t kCampY = 340;
constexpr int32_t kTreeX = 780;
constexpr int32_t kTreeY = 415;
constexpr int32_t kFarmX = 520;
constexpr int32_t kFarmY = 287;
constexpr int32_t kBushes[][2] = {{380, 504}, {560, 524}};
constexpr int32_t kAddWorkerX = 690;
constexpr int32_t kAddWorkerY = 715;
// Drops on the ground: discs of 40 pixels, in the level's part of the screen.
constexpr uint32_t kWood = 0x8a5a2a;
constexpr uint32_t kFood = 0xc03030;
// The digits of the food and wood counters in the resource panel.
constexpr ScreenArea kFoodCounter{430, 10, 472, 32};
constexpr ScreenArea kWoodCounter{588, 10, 630, 32};

// Whether the level's backdrop shows (the level has loaded).
bool ShowsTheMeadow(const Screenshot& shot);

// Until the check holds, the pointer comes from its resting place over a drop of the colour in
// the level's field on each screenshot that shows one (e2e::PickUpUntil); false when limit
// passes first.
bool PickUpUntil(const GameProcess& game, uint32_t colour, const std::function<bool(const Screenshot&)>& check,
                 std::chrono::seconds limit);

// PickUpUntil after a press at the point, pressed again every few seconds until it has answered: a
// player presses again what did not answer. A press on a producer a worker already heads for
// changes nothing. The press has answered once a drop of the colour shows, the counter the drops
// add to has changed or the game's log says a dialog opened; pressing then stops, since a press
// would go to what the drop brings (a dialog, on a busy machine before a screenshot shows it).
bool PressAndPickUpUntil(const GameProcess& game, int32_t x, int32_t y, uint32_t colour, const ScreenArea& counter,
                         const std::function<bool(const Screenshot&)>& check, std::chrono::seconds limit);

// Presses a tree and picks up its wood until none lies on the ground: fails the test when that
// does not happen within 90 s.
void ChopATreeForTheFarm(const GameProcess& game);

// From 20 wood on to the town: the farm built and manned, the bushes picked and the food picked
// up until the level is won, then the level-won dialog's continue, which leads to the town's
// placeholder. Fails the test at the step that does not come.
void WinWithTheFarmAndGoToTheTown(const GameProcess& game);

// The steps and readers every level's play shares.
using e2e::Flag;
using e2e::Keep;
using e2e::NumberAfter;
using e2e::ReadFile;
using e2e::ReplaceInFile;
using e2e::ShowsTheTown;
using e2e::Stars;

}  // namespace e2e::level_one
