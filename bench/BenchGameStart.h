#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRules.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"

// The game's start and main-loop passes as the entry function runs them, for the benchmarks that
// time or measure a whole start or a play-through on the current program and per-user folders.
namespace bench {

// The player who comes back: a profile past the first levels who has seen the store's tutorial.
inline constexpr char16_t kReturningPlayer[] = u"Bench";
inline constexpr int32_t kReturningPlayerLevels = 4;

// What a new process starts with, for a start in a process that started the game before: the
// splashes still to show, no fader or cached animations, the rules read afresh (their lists grow
// with every reading), the town opened from the start as a start opens it.
inline void ForgetEarlierStarts() {
    Lark::gSplashesPending = true;
    Lark::gOpenTownInTownMode = false;
    Lark::CScreenFader::Destroy();
    CAnimationCache::Destroy();
    Lark::ResetGameRules();
}

// The entry function's steps: Init (the texts, rules, profiles, fonts, cursors and index caches),
// the particles, the technical profile when the folder holds none, the first board the active
// profile chooses. False when the game did not start or made no board.
inline bool StartGame(Lark::CGameApp& app, Lark::CParticleDevice& device) {
    if (!app.Init()) {
        return false;
    }
    Lark::gGameApp = &app;
    app.SetUpParticles(device);
    if (app.GetActiveUser() == nullptr) {
        app.EnsureTechnicalUser();
    }
    app.LoadBoard(Lark::CGameApp::ChooseFirstBoard(app.IsNewPlayer(), Lark::gShowSplashes));
    return app.GetBoard() != nullptr;
}

// Makes the returning player the active profile and writes the profiles, so that the next start
// finds them.
inline bool MakeReturningPlayer(Lark::CGameApp& app) {
    Lark::CProfileManager* const profiles = app.GetProfileManager();
    if (profiles == nullptr) {
        return false;
    }
    profiles->DeleteUser(kReturningPlayer);
    profiles->CreateUser(kReturningPlayer, false);
    profiles->SelectUser(kReturningPlayer);
    Lark::CUserProfile* const user = profiles->GetActiveUser();
    if (user == nullptr) {
        return false;
    }
    for (int32_t level = 0; level < kReturningPlayerLevels; ++level) {
        user->SetLevelResult(level, 3);
    }
    for (const char* const flag : {"game_tutor_completed", "was_buy_town_building_tutorial"}) {
        user->SetFlag(flag, "yes");
    }
    profiles->Save(u"", false);
    return !app.IsNewPlayer();
}

// The board shows its loading screen (the level and the town have one; other boards show
// themselves at once).
inline bool IsBoardLoading(Lark::CBaseBoard* board) {
    if (const auto* const town = dynamic_cast<Lark::CTownBoard*>(board)) {
        return town->IsLoading();
    }
    if (const auto* const level = dynamic_cast<Lark::CGameBoard*>(board)) {
        return level->IsLoading();
    }
    return false;
}

// One pass of the main loop: an update, the frame drawn and presented (when draw is set), the
// queued widgets deleted.
inline void MainLoopPass(Lark::CGameApp& app, bool draw) {
    app.Update();
    if (draw) {
        app.Draw(app.GetGraphics());
        int32_t lastTime = 0;
        double accumulated = 0;
        app.PresentFrame(&lastTime, &accumulated);
    }
    app.DeleteQueuedWidgets();
}

// Drawn passes until the current board has drawn a frame past its loading screen, at most limit;
// a loading screen's tip is clicked away as a player does, every fiftieth pass. False when the
// board never showed itself.
inline bool PassUntilShown(Lark::CGameApp& app, int32_t limit) {
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    for (int32_t pass = 0; pass < limit; ++pass) {
        const bool shown = app.GetBoard() != nullptr && !IsBoardLoading(app.GetBoard());
        const bool click = !shown && pass % 50 == 49;
        if (click) {
            widgets.MouseMove(20, 120);
            widgets.MouseDown(20, 120, 1);
        }
        MainLoopPass(app, true);
        if (click) {
            widgets.MouseUp(20, 120, 1);
        }
        if (shown) {
            return true;
        }
    }
    return false;
}

}  // namespace bench
