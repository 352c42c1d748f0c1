#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ScreenSamples.h"
#include "e2e/Screenshot.h"

// The steps every level won under Xvfb shares: drops found on the screen and passed over by the
// pointer, the level-won dialog and its continue button, the players' file read back, and the
// recording's replay waited for.
namespace e2e {

// Until the check holds, the pointer comes from its resting point over what find finds on each
// screenshot that shows something, as a player picks drops up; false when the limit of the game's
// own clock (GameDeadline) passes first.
bool PickUpUntil(const GameProcess& game, const std::function<std::optional<ScreenPoint>(const Screenshot&)>& find,
                 const std::function<bool(const Screenshot&)>& check, ScreenPoint rest, std::chrono::seconds limit);
// PickUpUntil with a press a player repeats: the action runs at once and again every interval.
bool PickUpAndPressUntil(const GameProcess& game,
                         const std::function<std::optional<ScreenPoint>(const Screenshot&)>& find,
                         const std::function<bool(const Screenshot&)>& check, const std::function<void()>& action,
                         std::chrono::seconds interval, ScreenPoint rest, std::chrono::seconds limit);

// The level-won dialog (600 x 520, centred) and its continue and replay buttons.
constexpr int32_t kContinueX = 512;
constexpr int32_t kContinueY = 527;
bool ShowsTheWinDialog(const Screenshot& shot);
bool ShowsItsButtons(const Screenshot& shot);

// Once the level-won dialog shows its buttons, continue, which leads to the town. Fails the test
// (fatally) when a step does not come; the screen is then kept under the prefix's name.
void ContinueToTheTown(const GameProcess& game, ScreenPoint rest, const std::string& failurePrefix);
// Replays recording 00 on the install through to its end in the town, with the game's options;
// the replay must leave the players' file won in its own folder and the player's own file as won.
void ReplayToTheTown(const GameInstall& install, const GameOptions& options, const std::string& won);

// The players' file as text, and its parts.
std::string ReadFile(const std::filesystem::path& path);
// Replaces the text in the file, once; fails the test (fatally) when the file does not hold it.
void ReplaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to);
// The attribute's text as the players' file writes a player's flag.
std::string Flag(const std::string& name, const std::string& value);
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
// Waits up to the limit for the check; on a miss the last screenshot is kept under the name
// (".ppm" added) in the test's temporary folder.
bool WaitForOrKeep(const GameProcess& game, const std::function<bool(const Screenshot&)>& check,
                   std::chrono::seconds limit, const std::string& name);
// Waits until the game has written the text to its output, for as long as it runs.
bool WaitForOutput(GameProcess& game, const std::string& text);

}  // namespace e2e
