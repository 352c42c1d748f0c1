#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "BenchFrameTime.h"
#include "BenchStressLevel.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CScreenFader.h"
#include "game/world/CBuilding.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"
#include "support/ScriptedLevelPlayer.h"

// The game started headless on a copy of the demo's program folder (VELLMARSH_DEMO_GAME) with the
// stress levels written into it, over the recording back end, with a player whose profile keeps
// the levels' tutorials, opening dialogs and threat tutorials quiet. Each step is a pass of the
// application's update (the widget manager, the board and everything under it), as the main loop
// runs it, with a scripted player's input around it.
class LevelGame : public AppEnvironment {
public:
    // The passes a level may take to show itself after the switch.
    static constexpr int32_t kLoadingPasses = 3000;
    // The engine walks a folder's listing again on every look-up while the folder changed less than
    // two seconds ago; the copy and the game's start wrote into every folder just now, which an
    // installed game's folders never did.
    static constexpr std::chrono::milliseconds kFilesSettle{2100};

    LevelGame() {
        Lark::CScreenFader::Destroy();
        CAnimationCache::Destroy();
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        bench::WriteStressLevels(program);
        // The recording sound back end plays what the folder holds, named with either separator.
        for (const char* const folder : {"sounds", "music"}) {
            sound.addFilesUnder(program.path(), folder);
        }
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("LevelGame-%d-%d", getpid(), ++started)));
        if (!app.Init()) {
            return;
        }
        Lark::gGameApp = &app;
        app.SetUpParticles(device);
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        profiles.CreateUser(u"Bench", false);
        Lark::CUserProfile* const user = profiles.GetActiveUser();
        if (user == nullptr) {
            return;
        }
        for (int32_t level = 0; level <= 31; ++level) {
            user->SetLevelResult(level, 3);
        }
        for (const char* const flag : {"game_tutor_completed", "hero_was_interact_with_wolf", "was_robber_tutorial"}) {
            user->SetFlag(flag, "yes");
        }
        ok = true;
    }
    ~LevelGame() {
        app.Shutdown();
        app.DeleteQueuedWidgets();
        Lark::gGameApp = nullptr;
        Lark::CScreenFader::Destroy();
        CAnimationCache::Destroy();
    }
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    Lark::CGameBoard* Level() { return dynamic_cast<Lark::CGameBoard*>(app.GetBoard()); }
    // The level's buildings that stand built.
    int32_t CountBuilt() {
        const std::vector<CBuilding*>& buildings = Level()->buildingOrder;
        return static_cast<int32_t>(std::count_if(buildings.begin(), buildings.end(),
                                                  [](const CBuilding* building) { return building->IsBuilt(); }));
    }
    Lark::WidgetManager& Widgets() { return *app.GetWidgetManager(); }

    // The board switch to the level, the loading screen's tip clicked away as a player does; true
    // once the level shows itself. The files are left to settle before it answers.
    bool Start(const std::string& path) {
        app.LoadBoard(path);
        for (int32_t pass = 0; pass < kLoadingPasses; ++pass) {
            Pass(pass % 50 == 1);
            if (Level() != nullptr && !Level()->IsLoading()) {
                Pass(false);
                std::this_thread::sleep_for(kFilesSettle);
                return true;
            }
        }
        return false;
    }
    // One update with the player's input around it, the application's frame drawn when draw is
    // set; its time (the player's part left out).
    BenchFrameTime Step(ScriptedLevelPlayer& player, bool draw) {
        player.BeforeUpdate(*Level());
        const BenchFrameClock clock;
        app.Update();
        if (draw) {
            app.Draw(app.GetGraphics());
        }
        const BenchFrameTime spent = clock.Elapsed();
        app.DeleteQueuedWidgets();
        player.AfterUpdate();
        return spent;
    }
    // The level board's frame as the widget manager draws it in the game's frame: the world and
    // the HUD (the board's Draw) under the board's translation with linear filtering, then the
    // overlay the board queued, drawn by the board at its position. Its time.
    BenchFrameTime DrawLevelFrame() {
        Lark::CGameBoard& board = *Level();
        Lark::Graphics& g = *app.GetGraphics();
        const BenchFrameClock clock;
        g.PushState();
        g.SetLinearFiltering(true);
        g.Translate(board.GetX(), board.GetY());
        board.Draw(&g);
        g.PopState();
        g.PushState();
        g.translateX = static_cast<float>(board.GetX());
        g.translateY = static_cast<float>(board.GetY());
        g.SetLinearFiltering(true);
        board.DrawOverlay(&g);
        g.PopState();
        const BenchFrameTime spent = clock.Elapsed();
        // The overlay the board queued was drawn above; outside the manager's draw the queue is
        // only emptied.
        Widgets().DrawQueuedOverlays(INT_MAX);
        return spent;
    }

    RecordingGraphic::RealSizes realSizes;
    // Declared before the application, which draws its particles through it until it is gone.
    Lark::CParticleDevice device{1024, 768, nullptr};
    Lark::CGameApp app;
    bool ok = false;

private:
    void Pass(bool click) {
        if (click) {
            Widgets().MouseMove(20, 120);
            Widgets().MouseDown(20, 120, 1);
        }
        app.Update();
        app.Draw(app.GetGraphics());
        app.DeleteQueuedWidgets();
        if (click) {
            Widgets().MouseUp(20, 120, 1);
        }
    }
};
