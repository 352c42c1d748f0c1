#pragma once

#include <cstdint>
#include <span>

#include "engine/render/KWindow.h"

class KGraphic;
struct KEngineEvent;

// The engine's keyboard and mouse state for the one game window: the engine's key codes and
// their virtual keys, the mapping from window pixels to game coordinates, the system cursor's
// visibility, the built-in cursor picture and the emulation of touch input from the mouse.
// Main thread only.
class KEngineInput {
public:
    // Engine key codes run from 0 to 100; 100 is no key.
    static constexpr int32_t keyCount = 101;
    static constexpr int32_t noKey = 100;

    // Called by a window that opens its game window: mouse mapping 1:1, this window receives the
    // input, and a new built-in cursor picture of the current renderer type.
    static void attachWindow(KWindow* window);
    // Called by a window that goes away: when it is the input window, it is forgotten.
    static void detachWindow(KWindow* window);
    static KWindow* getInputWindow();

    // Whether the key is held; false for codes outside the table and for no key.
    static bool isKeyDown(int32_t keyCode);
    // The engine key of a virtual key (shift reads back as 6, control as 9); no key for virtual
    // keys outside 0-255 and those no engine key maps.
    static int32_t getKeyFromVirtualKey(int32_t virtualKey);
    // The virtual key of an engine key; -1 for no key and codes outside the table.
    static int32_t getVirtualKeyFromKey(int32_t keyCode);

    // game coordinate = (client pixel + 0.5 - offset) x scale. True when any of the three changed.
    static bool setMouseMapping(int32_t offsetX, int32_t offsetY, float scale);
    // The same with a scale of its own for each axis (a window stretched to another shape).
    static bool setMouseMapping(int32_t offsetX, int32_t offsetY, float scaleX, float scaleY);
    // The vertical scale (the horizontal one is the same unless set apart).
    static float getMouseScale();
    // The cursor's position in game coordinates; 0 without an input window.
    static int32_t getMouseX();
    static int32_t getMouseY();
    // A client pixel of the input window in game coordinates, mapped as the cursor's position is.
    static int32_t clientToGameX(int32_t clientX);
    static int32_t clientToGameY(int32_t clientY);
    // Moves the system cursor to a game position; nothing without an input window.
    static void setMousePosition(int32_t x, int32_t y);

    // Clears the hidden-cursor flag and shows the system cursor; returns the display count.
    static int32_t showCursor();
    // Sets the hidden-cursor flag and hides the system cursor; returns the display count.
    static int32_t hideCursor();
    // Whether the engine keeps the system cursor hidden.
    static bool isCursorHidden();
    // For the windows: while the engine hides the cursor, show it for now (over the window's
    // frame, while inactive) or hide it again, leaving the hidden-cursor flag alone.
    static void showHiddenCursorForNow();
    static void hideHiddenCursorAgain();

    // Draws the built-in cursor with its hot spot, pixel (1, 1), on the mouse position, in the
    // input window's default view; nothing without the picture.
    static void drawCursor();
    // The built-in cursor picture, or null.
    static KGraphic* getCursorPicture();
    // Deletes the built-in cursor picture (the window does so before its device goes).
    static void releaseCursorPicture();
    // The built-in cursor as stored in the program: a 16 x 23 RGBA PNG image, hot spot (1, 1).
    static std::span<const uint8_t> getBuiltInCursorImage();

    // Touch emulation: mouse input reported as touch input (a window's setTouchEmulation sets it).
    static bool isTouchEmulation();
    static void setTouchEmulation(bool enable);
    // Rewrites a mouse event as a touch event (or as nothing), sending the synthetic events that
    // go with it through the callback.
    static void translateTouchEvent(KEngineEvent& event, KEngineEventCallback callback);
    // After a touch event was delivered: the mouse events a mouse-driven receiver expects.
    static void emitMouseFromTouch(const KEngineEvent& event, KEngineEventCallback callback);
    // At every flip, with the milliseconds since the previous one: sends the button release that
    // follows a touch's end.
    static void tickTouchRelease(int32_t elapsed, KEngineEventCallback callback);
    // Forgets every touch, tap and pending release.
    static void resetTouchState();

private:
    // A new built-in cursor picture of the current renderer type.
    static void makeCursorPicture();
};
