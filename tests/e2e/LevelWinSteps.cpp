/*
 * These steps drive a running game from outside: they take screenshots, compare a few pixels with
 * known colours, move or click the pointer, and poll until a deadline passes. Playing a level goes
 * through the pick-up loop, then the level-won dialog, then the town. The text of the players'
 * file, read after that, is what the replay has to reproduce. Helpers further down read and edit
 * that file as plain text, without an XML parser, so they depend on its exact spacing and
 * attribute order.
 */
#include "e2e/LevelWinSteps.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/DialogColours.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ToolRun.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kDialogFill = e2e::kDialogPanel;
constexpr uint32_t kButton = e2e::kDialogButton;
constexpr int32_t kReplayY = 583;
// Long enough for the town's fade-in and the start of its first tutorial.
constexpr std::chrono::seconds kTownSettles = 2s;

}  // namespace

// Passes an empty action, so the interval given here, the limit itself, has no effect on what
// happens.
bool PickUpUntil(const GameProcess& game, const std::function<std::optional<ScreenPoint>(const Screenshot&)>& find,
                 const std::function<bool(const Screenshot&)>& check, ScreenPoint rest, std::chrono::seconds limit) {
    return PickUpAndPressUntil(
            game, find, check, [] {}, limit, rest, limit);
}

// Two clocks run here: the limit is counted on the game's clock, the interval between actions on
// the machine's steady clock.
bool PickUpAndPressUntil(const GameProcess& game,
                         const std::function<std::optional<ScreenPoint>(const Screenshot&)>& find,
                         const std::function<bool(const Screenshot&)>& check, const std::function<void()>& action,
                         std::chrono::seconds interval, ScreenPoint rest, std::chrono::seconds limit) {
    const GameDeadline deadline(game, limit);
    auto nextAction = std::chrono::steady_clock::now();
    while (!deadline.Passed()) {
        const std::optional<Screenshot> shot = game.TakeScreenshot();
        // Checked before the action, so no further press lands on a screen that has already
        // reached the wanted state.
        if (shot.has_value() && check(*shot)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= nextAction) {
            action();
            // Counted from the end of the action, so a slow one is not followed at once by
            // another.
            nextAction = std::chrono::steady_clock::now() + interval;
        }
        if (const std::optional<ScreenPoint> drop = shot.has_value() ? find(*shot) : std::nullopt) {
            // Going by the resting point first makes the pointer travel onto the drop even if it
            // already stood there.
            game.MovePointer(rest.x, rest.y);
            game.MovePointer(drop->x, drop->y);
            std::this_thread::sleep_for(100ms);
        } else {
            std::this_thread::sleep_for(200ms);
        }
    }
    return false;
}

// Two opposite corners must match. Centred on x = 512, the dialog spans 212 to 812, so the samples
// lie 18 and 22 pixels inside its sides.
bool ShowsTheWinDialog(const Screenshot& shot) {
    return ShowsAt(shot, 230, 140, kDialogFill) && ShowsAt(shot, 790, 620, kDialogFill);
}

bool ShowsItsButtons(const Screenshot& shot) {
    return ShowsAt(shot, kContinueX - 60, kContinueY, kButton) && ShowsAt(shot, kContinueX - 60, kReplayY, kButton);
}

// A fatal failure returns only from this function, so callers that must stop too need
// ASSERT_NO_FATAL_FAILURE around the call.
void ContinueToTheTown(const GameProcess& game, ScreenPoint rest, const std::string& failurePrefix) {
    const std::optional<Screenshot> buttons = game.WaitForScreen(ShowsItsButtons, 30s);
    // The returned screenshot may be the last one before the time ran out, so it is tested again.
    if (!buttons.has_value() || !ShowsItsButtons(*buttons)) {
        Keep(game, failurePrefix + "_dialog");
        FAIL() << "the level-won dialog's buttons do not show";
    }
    ASSERT_NO_FATAL_FAILURE(ClickAndLeave(game, kContinueX, kContinueY, rest.x, rest.y));
    const std::optional<Screenshot> town = game.WaitForScreen(ShowsTheTown, 60s);
    if (!town.has_value() || !ShowsTheTown(*town)) {
        Keep(game, failurePrefix + "_continue");
        FAIL() << "continue does not lead to the town";
    }
    // The town's fade-in ends and the tutorial it starts with, if any, marks the player before
    // the game is closed: a replay, which goes on by itself after its last event, gets as far.
    game.WaitForGameTime(kTownSettles);
}

void ReplayToTheTown(const GameInstall& install, const GameOptions& options, const std::string& won) {
    // The replay plays the recorded events through to the same end, into a folder of its own.
    RunTool({"xdotool", "mousemove", "0", "0"});
    GameProcess game(install, {"play", "0"}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(WaitForOutput(game, "The replay of record_00 is over")) << game.Output();
    const std::optional<Screenshot> town = game.WaitForScreen(ShowsTheTown, 60s);
    if (!town.has_value() || !ShowsTheTown(*town)) {
        Keep(game, "replay_end");
        // Not fatal, so the game is still quit and the files below are still compared.
        ADD_FAILURE() << "the replay does not end in the town";
    }
    // As the recording did, the replay lets the town settle before it is closed: the player's file
    // then comes to hold what the recorded one held.
    const std::filesystem::path replayed = install.userFolder() / "record_00_replay/profiles.xml";
    // Started before the settling wait, which therefore uses 2 of its 20 seconds.
    const GameDeadline deadline(game, kTownSettles * 10);
    game.WaitForGameTime(kTownSettles);
    while (ReadFile(replayed) != won && !deadline.Passed()) {
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    EXPECT_EQ(game.MissingResources(), std::vector<std::string>{}) << "asked for and not found";
    const std::filesystem::path players = install.userFolder() / "profiles.xml";
    // Read again after the game has quit; a polling loop that ran out of time shows up here as a
    // mismatch.
    EXPECT_EQ(ReadFile(replayed), won) << "the replayed player ends as the recorded one";
    EXPECT_EQ(ReadFile(players), won) << "the replay leaves the player's own file alone";
}

// A file that cannot be opened reads as empty text, which lets the replay's polling begin before
// its file exists.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Only the first occurrence counts. With 12 and a quote after the text, stoi stops at the quote
// and gives 12; it throws if no number follows.
int32_t NumberAfter(const std::string& profiles, const std::string& text) {
    const size_t at = profiles.find(text);
    return at == std::string::npos ? -1 : std::stoi(profiles.substr(at + text.size()));
}

int32_t Stars(const std::string& profiles) {
    // A missing flag gives -1, which is raised to 0 stars.
    return std::max(NumberAfter(profiles, "<flag name=\"stars_count\" val=\""), 0);
}

int32_t LevelResult(const std::string& profiles, int32_t level) {
    // The quote closing the level's number keeps level 1 from matching level 10.
    return NumberAfter(profiles, "<level_result level_id=\"" + std::to_string(level) + "\" result=\"");
}

void ReplaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << text;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Flag(const std::string& name, const std::string& value) {
    return "<flag name=\"" + name + "\" val=\"" + value + "\" />";
}

// Fails on a file already switched to normal mode, since the "yes" flag is then gone.
void PlayInNormalMode(const std::filesystem::path& players) {
    ReplaceInFile(players, Flag("hard_mode", "yes"), Flag("hard_mode", "no"));
}

void Keep(const GameProcess& game, const std::string& name) {
    if (const std::optional<Screenshot> shot = game.TakeScreenshot()) {
        shot->Save(testing::TempDir() + name + ".ppm");
    }
}

bool WaitForOrKeep(const GameProcess& game, const std::function<bool(const Screenshot&)>& check,
                   std::chrono::seconds limit, const std::string& name) {
    const std::optional<Screenshot> shot = game.WaitForScreen(check, limit);
    if (shot.has_value() && check(*shot)) {
        return true;
    }
    if (shot.has_value()) {
        // Saves the very screenshot that was judged, whereas Keep takes a new one.
        shot->Save(testing::TempDir() + name + ".ppm");
    }
    return false;
}

bool WaitForOutput(GameProcess& game, const std::string& text) {
    while (game.IsRunning()) {
        if (game.Output().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(200ms);
    }
    // Looks once more, for text written between the last poll and the game's exit.
    return game.Output().find(text) != std::string::npos;
}

}  // namespace e2e
