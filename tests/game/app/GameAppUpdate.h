#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "engine/render/KWindow.h"
#include "game/app/CGameApp.h"
#include "support/AppEnvironment.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"

// The recording renderer with a game window that is a real window of the scripted window system:
// it has a caption, the keyboard's keys and the focus.
inline KEngineRender::Makers ScriptedWindowMakers() {
    KEngineRender::Makers makers = recordingRendererMakers();
    makers.window = [](int32_t, bool) -> KWindow* {
        return new ScriptedGameWindow();
    };
    return makers;
}

// A started game application whose window has the focus, updated by the test one step at a time.
class GameAppUpdate : public ::testing::Test, protected AppEnvironment {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartGameApp(app));
        window = app.GetWindow()->getWindowHandle();
        ASSERT_NE(window, nullptr);
        platformWindows.focusWindow(window);
        ASSERT_TRUE(app.IsWindowActive());
    }
    void TearDown() override {
        app.Shutdown();
        // As the main loop's closing sequence does after Shutdown: the killed dialogs go.
        app.DeleteQueuedWidgets();
    }
    // One update with the key held down, then one with it up.
    void Press(int32_t virtualKey) {
        platformWindows.pressKey(virtualKey, window);
        app.Update();
        platformWindows.releaseKey(virtualKey, window);
        app.Update();
    }

    const RendererMakersScope windows{ScriptedWindowMakers()};
    Lark::CGameApp app;
    platform::WindowHandle window = nullptr;
};
