#include "support/FakeWindow.h"

#include <cstring>

#include "engine/core/KEngineSystem.h"

bool FakeWindow::openGameWindow(int32_t w, int32_t h, int32_t, bool, const char* t, int32_t) {
    width = w;
    height = h;
    setTitle(t);
    return true;
}

char* FakeWindow::getRendererName(char* buffer, int32_t length) {
    if (buffer != nullptr && length > 0) {
        std::strncpy(buffer, "fake", static_cast<size_t>(length - 1));
        buffer[length - 1] = '\0';
    }
    return buffer;
}

bool FakeWindow::getMaxTextureSize(int32_t& w, int32_t& h) {
    w = 2048;
    h = 2048;
    return true;
}

void FakeWindow::pumpMessages() {
    ++pumpCount;
    if (onPump) {
        onPump();
    }
}

CurrentWindowScope::CurrentWindowScope(KWindow* window) : previous(KEngineSystem::getCurrentWindow()) {
    KEngineSystem::setCurrentWindow(window);
}

CurrentWindowScope::~CurrentWindowScope() {
    KEngineSystem::setCurrentWindow(previous);
}
