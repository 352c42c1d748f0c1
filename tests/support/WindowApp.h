#pragma once

#include <cstdint>

#include "framework/app/LarkAppBase.h"

class KWindow;

// The application as the drawing context, fonts and widgets see it in a display test: the screen
// size, a window the test owns, and an image cache (for the glyph pages of described fonts).
class WindowApp : public Lark::LarkAppBase {
public:
    WindowApp(KWindow& window, int32_t screenWidth, int32_t screenHeight);
    ~WindowApp() override;

    KWindow* GetWindow() override { return &window; }

private:
    KWindow& window;
};
