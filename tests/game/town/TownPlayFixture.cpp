/*
 * Drives the demo town through the application's main loop, for tests that play it as a player
 * would. A test first prepares a profile, then loads a board, then alternates clicks with passes
 * until some condition holds. The helpers look the current board up again through the application
 * on each use, because a pass may replace it. Waits are bounded by a count of passes, so a town
 * that never gets there ends in a false result instead of a hang.
 */
#include "game/town/TownPlayFixture.h"

#include <memory>

#include "game/app/GameAppStarter.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/level/CGameDialog.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"
#include "support/MainLoopPlay.h"
#include "support/SeededGameStart.h"
#include "support/TownBoardFixture.h"

TownPlay::TownPlay() : previousSplashesPending(Lark::gSplashesPending) {
    ResetTownGlobals();
    // A player who has seen the splashes in this run of the game; the first town after the start
    // sets the flag again.
    Lark::gSplashesPending = false;
    StartSeededDemoGame(VELLMARSH_DEMO_GAME, *this, app, device);
}

// The body runs before the members are destroyed, so the application shuts down while the particle
// device and the missing-resource log still exist.
TownPlay::~TownPlay() {
    ShutDownGame(app);
    ResetTownGlobals();
    Lark::gSplashesPending = previousSplashesPending;
}

Lark::CUserProfile& TownPlay::Player(int32_t level, const std::vector<std::pair<std::string, std::string>>& flags) {
    Lark::CUserProfile& user = MakeAnnAtLevel(app, level);
    if (level > 0) {
        user.SetLevelResult(0, 3);
    }
    for (const auto& [flag, value] : flags) {
        user.SetFlag(flag, value);
    }
    return user;
}

void TownPlay::StartGame() {
    app.LoadBoard(Lark::CGameApp::ChooseFirstBoard(app.IsNewPlayer(), Lark::gShowSplashes));
    app.DeleteQueuedWidgets();
}

void TownPlay::OpenTown(bool inTownMode) {
    // Set on each call, before the load, so that a mode left by an earlier town does not carry
    // over.
    Lark::gOpenTownInTownMode = inTownMode;
    app.LoadBoard(Lark::CTownBoard::kTownBoardPath);
    app.DeleteQueuedWidgets();
}

Lark::CTownBoard* TownPlay::Town() {
    return dynamic_cast<Lark::CTownBoard*>(app.GetBoard());
}

void TownPlay::Frame() {
    PlayMainLoopPass(app);
}

void TownPlay::Frames(int32_t count) {
    for (int32_t pass = 0; pass < count; ++pass) {
        Frame();
    }
}

// The count lives in the fixture, so the tenth-update rhythm runs on from one call to the next;
// StepUntil is not given this count.
void TownPlay::Step() {
    StepMainLoop(app, steps);
}

void TownPlay::Steps(int32_t count) {
    for (int32_t pass = 0; pass < count; ++pass) {
        Step();
    }
}

bool TownPlay::Shown() {
    return Town() != nullptr && !Town()->IsLoading() && Lark::CScreenFader::Get().IsIdle();
}

bool TownPlay::PlayUntilShown(int32_t limit) {
    return PlayUntil([&] { return Shown(); }, limit);
}

bool TownPlay::StepUntilShown(int32_t limit) {
    return StepUntil([&] { return Shown(); }, limit);
}

void TownPlay::Click(int32_t x, int32_t y) {
    ClickAt(app, x, y);
}

void TownPlay::ClickButton(const Lark::CMyButton& button) {
    ClickAtCentre(app, button);
}

// A failed assertion returns from this method only: EnterTownMode still goes on to its wait and
// reports false when that runs out.
void TownPlay::ClickHudButton(int32_t id) {
    const Lark::CMyButton* const button = Town() != nullptr ? Town()->GetButton(id) : nullptr;
    ASSERT_NE(button, nullptr) << id;
    ClickButton(*button);
}

bool TownPlay::EnterTownMode() {
    ClickHudButton(Lark::CTownBoard::kPlayButton);
    return PlayUntil([&] { return Town() != nullptr && Town()->GetHudFade() == 1; }, 200);
}

// A town that has gone counts as a dialog that has ended. The default 40 clicks allow at most 40 *
// 30 = 1200 passes, and a limit of 0 gives false even with no dialog running.
bool TownPlay::ClickThroughDialog(int32_t limit) {
    constexpr int32_t kPassesBetweenClicks = 30;
    for (int32_t click = 0; click < limit; ++click) {
        if (Town() == nullptr || Town()->GetRunningDialog() == nullptr) {
            return true;
        }
        Click(kOpenGroundX, kOpenGroundY);
        if (PlayUntil([&] { return Town() == nullptr || Town()->GetRunningDialog() == nullptr; },
                      kPassesBetweenClicks)) {
            return true;
        }
    }
    return false;
}

CTownPerson* TownPlay::Person(const std::string& name) {
    if (Town() == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<CTownPerson>& person : Town()->GetTownPersons()) {
        if (person->GetName() == name) {
            return person.get();
        }
    }
    return nullptr;
}

std::string TownPlay::RequestedBoard() {
    return app.GetBoard() != nullptr ? app.GetBoard()->pendingBoardPath : std::string();
}

// The name comes without its extension: "sounds/new_building" counts the plays of
// "sounds/new_building.ogg".
size_t TownPlay::SoundsPlayed(const std::string& name) const {
    return sound.callsOn("playSample", name + ".ogg").size();
}

void TownPlay::ExpectNothingMissing() const {
    EXPECT_TRUE(missing.unexpected().empty()) << testing::PrintToString(missing.unexpected());
}
