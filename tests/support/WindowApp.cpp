/*
 * Sets up an application object with a screen size, a borrowed window and an image cache.
 */
#include "support/WindowApp.h"

#include <memory>

#include "framework/ui/graphics/ImageCache.h"

WindowApp::WindowApp(KWindow& window, int32_t screenWidth, int32_t screenHeight) : window(window) {
    SetSize(screenWidth, screenHeight);
    imageCache = std::make_unique<Lark::ImageCache>();
}

WindowApp::~WindowApp() {
    imageCache.reset();
}
