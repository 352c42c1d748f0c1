#pragma once

#include <cstdint>

#include "framework/core/LarkAppBase.h"

class KWindow;

// The application as the display tests' drawing context and fonts see it: a screen of the given
// size, the test's window and an image cache.
class ScreenApp : public Lark::LarkAppBase {
public:
    ScreenApp(KWindow& window, int32_t width, int32_t height);
    ~ScreenApp() override;
    KWindow* GetWindow() override { return &window; }

private:
    KWindow& window;
};
