#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/Screenshot.h"

// A player coming back to the game, and the boards such a player reaches with the debug rules.
namespace e2e {

// Whether the pixel is within a small tolerance of the colour (0xRRGGBB) on a screenshot of the
// game's whole 1024 x 768 window.
bool ShowsAt(const Screenshot& shot, int32_t x, int32_t y, uint32_t colour);
// The town shows, in either of its faces (the main menu or town mode): the bar of its HUD along
// the bottom, which no other screen draws.
bool ShowsTheTown(const Screenshot& shot);

// The demo's level 2, the river with the broken bridge: a point of its backdrop clear of its
// objects, and the backdrop's colour (tools/demo/images.tsv).
constexpr int32_t kLevelTwoBackdropX = 60;
constexpr int32_t kLevelTwoBackdropY = 100;
constexpr uint32_t kRiverBackdrop = 0x4a7a6a;

// Starts and closes the game once, so that it makes its player, then gives that player a name of
// their own (no longer the game's technical player, whom the town would ask for one), results of
// three stars for the levels won and the tutorial done, and the game the debug rules.
// Fails the test (fatally) when the players' file is not as the first start writes it.
void PrepareReturningPlayer(const GameInstall& install, const std::vector<int32_t>& levelsWon);

// F5 once the town shows (its splash pictures clicked away), which loads the board
// VELLMARSH_DEBUG_BOARD names, and again every few seconds while the town still shows; clicks at the
// resting point on the loading screen until it has gone, then waits until the board shows (the check
// holds); false when it does not within 120 s of the game's own clock. The last screenshot is saved
// under the name on failure.
bool OpenDebugBoard(const GameProcess& game, const std::function<bool(const Screenshot&)>& shown, int32_t restX,
                    int32_t restY, const char* failureShot);

// Makes a returning player who has won the levels (PrepareReturningPlayer) and starts the game,
// into game, on the demo's level of that number through the debug board (OpenDebugBoard, resting
// at (restX, restY)), which has shown when the check holds. Fails the test (fatally) when the
// window or the level does not show; the last screenshot is then saved under the name. The game
// runs with the options given (its time limit, at least 180 s for the town's splashes and
// loading on the way) and the debug board's variable.
void StartOnLevel(const GameInstall& install, std::unique_ptr<GameProcess>& game, int32_t level,
                  const std::vector<int32_t>& levelsWon, const std::function<bool(const Screenshot&)>& shown,
                  int32_t restX, int32_t restY, const char* failureShot, GameOptions options = {});

// StartOnLevel on level 2 by a player who has won levels 0 to 2, shown once its backdrop shows.
void StartOnLevelTwo(const GameInstall& install, std::unique_ptr<GameProcess>& game, int32_t restX, int32_t restY,
                     const char* failureShot);

// A press where the pointer has rested for the dwell, as a player's hand gives it; the pointer
// then leaves for the resting point, so that no glow stays on what was pressed. A level picks what
// a press orders from what its updates last found under the pointer, so the dwell begins once the
// game has shown a frame after the motion (GameProcess::MovePointerAndWait). A hand that the
// screen can still stop (wanted, asked once the dwell is over) leaves without pressing when it
// says no.
void ClickAndLeave(const GameProcess& game, int32_t x, int32_t y, int32_t restX, int32_t restY,
                   std::chrono::milliseconds dwell = std::chrono::milliseconds(150),
                   const std::function<bool()>& wanted = {});

// Entering a board on the way: a loading screen's tip waits for a click.

// Clicks at the resting point every second until the board shows (the check holds), each click
// taken by the game before the next, and none once the log says (past its first lines, from: by
// default those it holds now) that a loading screen has gone; false when the board does not show
// within 90 s of the game's own clock. The last screenshot is saved under the name on failure.
bool ClickUntilShown(const GameProcess& game, const std::function<bool(const Screenshot&)>& shown, int32_t restX,
                     int32_t restY, const char* failureShot, std::optional<size_t> from = std::nullopt);

}  // namespace e2e
