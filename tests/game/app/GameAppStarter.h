#pragma once

#include <cstdint>

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"

// Starts the game's application in the test's environment under a title no other test process
// uses, so that the single-instance check passes.
inline bool StartGameApp(Lark::CGameApp& app) {
    static int32_t started = 0;
    app.SetTitle(Lark::WidenString(Lark::Format("CGameAppTest-%d-%d", getpid(), ++started)));
    return app.Init();
}
