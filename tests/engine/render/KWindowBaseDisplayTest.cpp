/*
 * Runs the game window on the real SDL window system and checks the path from SDL's event queue to
 * the engine's event callback. The test opens the window, lets it settle, parks the pointer on a
 * known pixel, then pushes a fixed script of SDL events and pumps once. What the recorder
 * collected is sorted into input events, whose order must match exactly, and focus changes, which
 * are checked loosely. It needs a working display, because the pointer is really moved and read
 * back.
 */
#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/KEngineInput.h"
#include "engine/render/KEngineRender.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/WindowSystem.h"
#include "support/EngineEventRecorder.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"

namespace kwindow_base_display_test {

using namespace platform;

namespace {

// The event starts zeroed, so no modifier or repeat flag is set; a held Ctrl has to come from its
// own key event earlier in the queue.
SDL_Event keyEvent(uint32_t windowId, bool down, SDL_Scancode scancode, SDL_Keycode keycode) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    return event;
}

// The click count travels in the event: 2 marks the second press of a double click, with no timing
// involved.
SDL_Event buttonEvent(uint32_t windowId, bool down, uint8_t clicks, int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event windowEvent(uint32_t windowId, uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    return event;
}

}  // namespace

// A real SDL2 window under Xvfb: input pushed into SDL's event queue comes out of the window as
// the engine events a Windows window would have made.
TEST(KWindowBaseDisplay, SdlInputBecomesEngineEvents) {
    // The makers must be in place before the window opens its renderer. Locals are destroyed in
    // reverse order, so the window goes before the recorder that its callback writes to.
    RendererMakersScope makers{recordingRendererMakers()};
    KEngineRender::restoreRendererType(1);
    EngineEventRecorder recorder;
    ScriptedGameWindow window;
    ASSERT_TRUE(window.openGameWindow(320, 240, -1, true, "Vellmarsh display test", 0));
    EXPECT_TRUE(window.hasFocus()) << "a shown window counts as focused, window manager or not";
    window.setEventCallback(EngineEventRecorder::callback);

    WindowSystem& system = WindowSystem::current();
    auto* const native = static_cast<SDL_Window*>(window.getWindowHandle()->native);
    ASSERT_NE(native, nullptr);
    const uint32_t id = SDL_GetWindowID(native);
    // The X server answers asynchronously; about 100 ms of pumping takes in the events that
    // opening the window causes.
    for (int i = 0; i < 10; ++i) {
        window.pumpMessages();
        SDL_Delay(10);
    }

    // The pointer sits on client pixel (100, 50): every event reports that position.
    Point point{100, 50};
    // The point is converted in place, because the cursor is set in screen coordinates while the
    // engine reports client ones.
    ASSERT_TRUE(system.clientToScreen(window.getWindowHandle(), point));
    system.setCursorPos(point.x, point.y);
    // Waits up to about half a second for the move to arrive. If it never does, the loop just ends
    // and the assertions below stop the test.
    for (int i = 0; i < 50 && KEngineInput::getMouseX() != 100; ++i) {
        window.pumpMessages();
        SDL_Delay(10);
    }
    ASSERT_EQ(KEngineInput::getMouseX(), 100);
    ASSERT_EQ(KEngineInput::getMouseY(), 50);
    // Drops the moves and focus changes from settling, so that the record starts with the script.
    recorder.clear();

    // SDL reports typed text apart from the key press. The script has a text event for the letter
    // but none for Ctrl+B, whose character must therefore come from the key itself.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    std::strcpy(text.text.text, "a");
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    wheel.wheel.y = -1;
    const SDL_Event events[] = {
            keyEvent(id, true, SDL_SCANCODE_A, SDLK_a),
            text,
            keyEvent(id, false, SDL_SCANCODE_A, SDLK_a),
            keyEvent(id, true, SDL_SCANCODE_LCTRL, SDLK_LCTRL),
            keyEvent(id, true, SDL_SCANCODE_B, SDLK_b),
            keyEvent(id, false, SDL_SCANCODE_B, SDLK_b),
            keyEvent(id, false, SDL_SCANCODE_LCTRL, SDLK_LCTRL),
            buttonEvent(id, true, 1, 100, 50),
            buttonEvent(id, false, 1, 100, 50),
            buttonEvent(id, true, 2, 100, 50),
            buttonEvent(id, false, 2, 100, 50),
            wheel,
            windowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST),
            windowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED),
            windowEvent(id, SDL_WINDOWEVENT_CLOSE),
    };
    // Iterates over copies because SDL_PushEvent takes a pointer to a mutable event. It returns 1
    // when the event was queued; 0 means that a filter dropped it.
    for (SDL_Event event : events) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    window.pumpMessages();

    // Focus changes are kept apart: other windows on the same X server may move the focus too.
    std::vector<int32_t> types;
    std::vector<int32_t> focus;
    for (const KEngineEvent& event : recorder.events) {
        if (event.type == KEngineEventType::mouseMove) {
            continue;  // the pointer's own moves on the X server
        }
        if (event.type == KEngineEventType::activated || event.type == KEngineEventType::deactivated) {
            focus.push_back(event.type);
            continue;
        }
        types.push_back(event.type);
        if (event.type == KEngineEventType::buttonDown || event.type == KEngineEventType::doubleClick) {
            EXPECT_EQ(event.x, 100);
            EXPECT_EQ(event.y, 50);
        }
        if (event.type == KEngineEventType::wheel) {
            EXPECT_EQ(event.wheelDelta, -120);
        }
        // Ctrl+B gives 2, as B is the second letter; the plain key gives 'a'.
        if (event.type == KEngineEventType::character) {
            EXPECT_TRUE(event.charCode == 'a' || event.charCode == 2) << event.charCode;
        }
    }
    using E = std::vector<int32_t>;
    namespace K = KEngineEventType;
    EXPECT_EQ(types, (E{K::keyDown, K::character8, K::character, K::keyUp,                        // a
                        K::keyDown, K::keyDown, K::character8, K::character, K::keyUp, K::keyUp,  // Ctrl+B
                        K::buttonDown, K::buttonUp, K::buttonDown, K::doubleClick, K::buttonUp,   // double click
                        K::wheel}));
    // Just one activation is required, because the number and order of focus changes depend on the
    // display.
    EXPECT_NE(std::find(focus.begin(), focus.end(), K::activated), focus.end()) << "the focus came back";
    EXPECT_TRUE(window.isQuitRequested()) << "closing the window asks to quit";
    // Closing merely raises the quit flag; the platform window lives on until its owner destroys
    // it.
    EXPECT_TRUE(system.isWindow(window.getWindowHandle()));
}

}  // namespace kwindow_base_display_test
