#include "support/ScreenApp.h"

#include <memory>

#include "framework/ui/graphics/ImageCache.h"

ScreenApp::ScreenApp(KWindow& window, int32_t width, int32_t height) : window(window) {
    SetSize(width, height);
    imageCache = std::make_unique<Lark::ImageCache>();
}

// The cached pictures go while the window is still there.
ScreenApp::~ScreenApp() {
    imageCache.reset();
}
