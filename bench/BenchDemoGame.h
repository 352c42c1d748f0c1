#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CScreenFader.h"
#include "support/AppEnvironment.h"
#include "support/DemoProgramFolder.h"
#include "support/RecordingGraphic.h"

// A copy of the demo's program folder (VELLMARSH_DEMO_GAME, defined for each benchmark that uses
// it) with the game started on it headless; ok tells whether it started. The window title carries
// the benchmark's name, the process and a count, so that runs side by side never take each other
// for a running game. With realPictureSizes the pictures it loads, from the start, have the sizes
// of their files.
class BenchDemoGame : public AppEnvironment {
public:
    explicit BenchDemoGame(const std::string& name, bool realPictureSizes = false) {
        if (realPictureSizes) {
            realSizes.emplace();
        }
        DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path());
        static int32_t started = 0;
        app.SetTitle(Lark::WidenString(Lark::Format("%s-%d-%d", name.c_str(), getpid(), ++started)));
        ok = app.Init();
        Lark::gGameApp = &app;
    }
    ~BenchDemoGame() {
        Lark::gGameApp = nullptr;
        app.Shutdown();
        Lark::CScreenFader::Destroy();
    }
    BenchDemoGame(const BenchDemoGame&) = delete;
    BenchDemoGame& operator=(const BenchDemoGame&) = delete;

    std::optional<RecordingGraphic::RealSizes> realSizes;
    Lark::CGameApp app;
    bool ok = false;
};
