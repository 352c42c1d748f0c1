#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/scenes/CParticleDevice.h"
#include "support/AppEnvironment.h"
#include "support/MainLoopPlay.h"
#include "support/MissingResourceLog.h"
#include "support/RecordingGraphic.h"

class CTownPerson;
namespace Lark {
class CMyButton;
class CTownBoard;
class CUserProfile;
}  // namespace Lark

// The demo's town in the game as a player meets it: the application over a copy of the demo's
// program folder with a fresh per-user folder, boards switched by the application, each pass of
// the main loop an update and a drawn frame, the player's presses delivered through the widget
// manager at places of the screen. The random numbers follow VELLMARSH_TEST_SEED when it is set.
// Every resource the game asks for in vain is kept in missing.
class TownPlay : public testing::Test, protected AppEnvironment {
protected:
    TownPlay();
    ~TownPlay() override;

    // Where a click meets neither a button nor a person of the demo town.
    static constexpr int32_t kOpenGroundX = 330;
    static constexpr int32_t kOpenGroundY = 160;

    // Ann, the active profile, with results (3 stars each) for levels 0 to level - 1, so that
    // level is her current one, and the flags given.
    Lark::CUserProfile& Player(int32_t level, const std::vector<std::pair<std::string, std::string>>& flags = {});
    // The board the game starts with for a player who has played before.
    void StartGame();
    // The town as the board switch makes it; returning from a level through the town button opens
    // it in town mode.
    void OpenTown(bool inTownMode = false);
    // The current board as a town board; null when it is another.
    Lark::CTownBoard* Town();
    // One pass of the main loop.
    void Frame();
    void Frames(int32_t count);
    // One update, a frame drawn after every tenth, as the game's loop draws when it falls behind:
    // for play whose checks read no drawn frame.
    void Step();
    void Steps(int32_t count);
    // Passes until the check holds, at most limit; false when it never does.
    template <typename Check>
    bool PlayUntil(Check check, int32_t limit) {
        return PlayMainLoopUntil(app, check, limit);
    }
    // The same with a frame drawn after every tenth update only: for play whose checks read no
    // drawn frame.
    template <typename Check>
    bool StepUntil(Check check, int32_t limit) {
        return StepMainLoopUntil(app, check, limit);
    }
    // Passes until the town has loaded and the screen fader is idle; false when it does not.
    bool PlayUntilShown(int32_t limit = 4000);
    // The same with a frame drawn after every tenth update.
    bool StepUntilShown(int32_t limit = 4000);
    // A left press and release at the point as the engine delivers them, with a pass between.
    void Click(int32_t x, int32_t y);
    void ClickButton(const Lark::CMyButton& button);
    void ClickHudButton(int32_t id);
    // The play button, then passes until town mode's buttons are fully shown.
    bool EnterTownMode();
    // Clicks on open ground, a pass of 0.3 s between, until the town's running dialog has gone;
    // false when it does not within limit clicks.
    bool ClickThroughDialog(int32_t limit = 40);
    // The first town person of the name; null when there is none.
    CTownPerson* Person(const std::string& name);
    // The board the current board has asked for, empty when none.
    std::string RequestedBoard();
    size_t SoundsPlayed(const std::string& name) const;
    void ExpectNothingMissing() const;

    MissingResourceLog missing;
    RecordingGraphic::RealSizes realSizes;
    // Outlives the application, which draws particles into it.
    Lark::CParticleDevice device{1024, 768, nullptr};
    Lark::CGameApp app;

private:
    // The town has loaded and the screen fader is idle.
    bool Shown();

    bool previousSplashesPending = false;
    int32_t steps = 0;
};
