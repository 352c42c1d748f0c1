#include "support/SeededGameStart.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "framework/core/MersenneTwister.h"
#include "game/app/GameAppStarter.h"
#include "support/DemoProgramFolder.h"

void StartSeededGame(Lark::CGameApp& app, Lark::CParticleDevice& device) {
    EXPECT_TRUE(StartGameApp(app));
    // The game seeds its randoms from the clock; a play-through must hold for every seed, and a
    // failing one is replayed with VELLMARSH_TEST_SEED set to it.
    if (const char* const seed = std::getenv("VELLMARSH_TEST_SEED")) {
        Lark::SeedRandom(std::atoi(seed));
    }
    Lark::gGameApp = &app;
    app.SetUpParticles(device);
}

void StartSeededDemoGame(const std::filesystem::path& generated, AppEnvironment& environment, Lark::CGameApp& app,
                         Lark::CParticleDevice& device) {
    DemoProgramFolder::CopyInto(generated, environment.program.path());
    // The recording sound backend loads the demo's sounds and tunes, by either separator.
    for (const char* const folder : {"sounds", "music"}) {
        environment.sound.addFilesUnder(environment.program.path(), folder);
    }
    StartSeededGame(app, device);
}

void ShutDownGame(Lark::CGameApp& app) {
    app.Shutdown();
    app.DeleteQueuedWidgets();
    Lark::gGameApp = nullptr;
}
