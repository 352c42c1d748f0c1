/*
 * Starts the game over a copy of the demo's program folder for each test and shuts it down
 * afterwards, setting back the globals so that the next test does not find them changed.
 */
#include "DemoLevelsFixture.h"

#include <cstdint>

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/rules/GameRules.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CScreenFader.h"
#include "support/DemoProgramFolder.h"

DemoLevels::DemoLevels() {
    DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
    static int32_t started = 0;
    // The process id and the counter give each fixture its own title.
    app.SetTitle(Lark::WidenString(Lark::Format("DemoLevels-%d-%d", getpid(), ++started)));
    EXPECT_TRUE(app.Init());
    Lark::gGameApp = &app;
    app.SetUpParticles(device);
    Lark::CScreenFader::Destroy();
}

DemoLevels::~DemoLevels() {
    Lark::gGameApp = nullptr;
    app.Shutdown();
    app.DeleteQueuedWidgets();
    Lark::CScreenFader::Destroy();
    Lark::gPreloadNames = nullptr;
    Lark::gSeasonLevelOverride = -1;
}
