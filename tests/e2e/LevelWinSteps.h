#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/Screenshot.h"

// The steps every level won under Xvfb shares: drops found on the screen and passed over by the
// pointer, the level-won dialog and its continue button, the players' file read back, and the
// recording's replay waited for.
namespace e2e {

struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// Where a search for drops looks: the rows from top to bottom, the columns from left to right.
struct ScreenArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A disc of the colour lying in the area, at least depth pixels high: a point well inside it.
std::optional<ScreenPoint> FindDisc(const Screenshot& shot, uint32_t colour, const ScreenArea& area, int32_t depth = 4);

// Until the check holds, the pointer comes from its resting point over what find finds on each
// screenshot that shows something, as a player picks drops up; false when limit passes first.
bool PickUpUntil(const GameProcess& game, const std::function<std::optional<ScreenPoint>(const Screenshot&)>& find,
                 const std::function<bool(const Screenshot&)>& check, ScreenPoint rest, std::chrono::seconds limit);

// The level-won dialog (600 x 520, centred) and its continue and replay buttons.
constexpr int32_t kContinueX = 512;
constexpr int32_t kContinueY = 527;
bool ShowsTheWinDialog(const Screenshot& shot);
bool ShowsItsButtons(const Screenshot& shot);
// The town's placeholder, where continue leads.
bool ShowsTheTown(const Screenshot& shot);

// Once the level-won dialog shows its buttons, continue, which leads to the town. Fails the test
// (fatally) when a step does not come; the screen is then kept under the prefix's name.
void ContinueToTheTown(const GameProcess& game, ScreenPoint rest, const std::string& failurePrefix);
// Replays recording 00 on the install through to its end in the town, with the game's options;
// the replay must leave the players' file won in its own folder and the player's own file as won.
void ReplayToTheTown(const GameInstall& install, const GameOptions& options, const std::string& won);

std::string ReadFile(const std::filesystem::path& path);
// A number attribute of the players' file: the value after the text up to the next quote; -1
// when the text is missing.
int32_t NumberAfter(const std::string& profiles, const std::string& text);
int32_t Stars(const std::string& profiles);
// The level's result in the players' file; -1 for none.
int32_t LevelResult(const std::string& profiles, int32_t level);
// The player the first start makes plays in hard mode; this makes them play in normal mode.
// Fails the test (fatally) when the players' file holds no such flag.
void PlayInNormalMode(const std::filesystem::path& players);

// What the screen shows at a failed step, kept for a person to look at.
void Keep(const GameProcess& game, const std::string& name);
// Waits until the game has written the text to its output, for as long as it runs.
bool WaitForOutput(GameProcess& game, const std::string& text);

}  // namespace e2e
