/*
 * Shows and hides the system cursor through the window system's display count, and makes, draws
 * and deletes the built-in cursor picture. One flag records whether the engine wants the cursor
 * hidden; the two temporary functions read it but leave it unchanged. The picture is owned here
 * and has to be deleted while its device still exists, so making it also registers its release
 * hook.
 */
#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineReleaseHooks.h"
#include "engine/core/KRenderMaker.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KGraphicModes.h"
#include "platform/window/WindowSystem.h"

namespace {

bool cursorHidden = false;
KGraphic* cursorPicture = nullptr;

}  // namespace

int32_t KEngineInput::showCursor() {
    cursorHidden = false;
    platform::WindowSystem& system = platform::WindowSystem::current();
    int32_t count = system.showCursor(true);
    // Shows and hides are counted: after two hides from 0 the count is -2, and it takes two shows
    // to reach 0, where the cursor is visible again.
    while (count < 0) {
        count = system.showCursor(true);
    }
    return count;
}

int32_t KEngineInput::hideCursor() {
    cursorHidden = true;
    platform::WindowSystem& system = platform::WindowSystem::current();
    int32_t count = system.showCursor(false);
    while (count >= 0) {
        count = system.showCursor(false);
    }
    return count;
}

bool KEngineInput::isCursorHidden() {
    return cursorHidden;
}

void KEngineInput::showHiddenCursorForNow() {
    if (!cursorHidden) {
        return;
    }
    platform::WindowSystem& system = platform::WindowSystem::current();
    while (system.showCursor(true) < 0) {
    }
}

void KEngineInput::hideHiddenCursorAgain() {
    if (!cursorHidden) {
        return;
    }
    platform::WindowSystem& system = platform::WindowSystem::current();
    while (system.showCursor(false) >= 0) {
    }
}

void KEngineInput::makeCursorPicture() {
    // Adding the hook again for the next window changes nothing, and it may run without a picture
    // because deleting null does nothing.
    KEngineReleaseHooks::add(releaseCursorPicture);
    cursorPicture = KRenderMaker::makeGraphic();
    if (cursorPicture == nullptr) {
        return;
    }
    cursorPicture->setFiltering(true);
    const std::span<const uint8_t> image = getBuiltInCursorImage();
    cursorPicture->loadFromMemory(".png", image.data(), image.size(), true, true, false, KLoadMode::decodeAndUpload,
                                  nullptr);
}

void KEngineInput::releaseCursorPicture() {
    delete cursorPicture;
    cursorPicture = nullptr;
}

KGraphic* KEngineInput::getCursorPicture() {
    return cursorPicture;
}

// With the mouse at (100, 50) the picture's corner goes to (99, 49), which puts pixel (1, 1) on
// the mouse.
void KEngineInput::drawCursor() {
    KWindow* const window = getInputWindow();
    if (cursorPicture == nullptr || window == nullptr) {
        return;
    }
    window->set2DView(0, 0, 0, 1, false);
    const float width = cursorPicture->getWidth();
    const float height = cursorPicture->getHeight();
    // The full destination is kept; the 16-bit wrap of old only broke positions past 32,767.
    cursorPicture->drawBlended(0, 0, width, height, getMouseX() - 1, getMouseY() - 1, false, false);
}
