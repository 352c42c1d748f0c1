/*
 * Implements the parts of the application object that deal with its lifetime, the window, the
 * clipboard and delayed widget deletion. Widgets are collected by QueueWidgetDeletion and
 * destroyed by DeleteQueuedWidgets once no update pass runs. The operations that need a window ask
 * GetWindow, so an override of it is respected, and cope with null.
 */
#include "framework/core/LarkAppBase.h"

#include <algorithm>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "framework/core/LarkClipboard.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/graphics/ImageCache.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

LarkAppBase* gAppBase = nullptr;

LarkAppBase::LarkAppBase() {
    gAppBase = this;
}

LarkAppBase::~LarkAppBase() {
    // Left to the members' own destruction, the window would go last, not first. gAppBase stays
    // set until all of them are gone, so their destructors can still reach it.
    window.reset();
    fontCache.reset();
    imageCache.reset();
    soundManager.reset();
    musicManager.reset();
    // An application object constructed later may have taken the pointer over.
    if (gAppBase == this) {
        gAppBase = nullptr;
    }
}

void LarkAppBase::SetSize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
}

bool LarkAppBase::IsWindowActive() {
    KWindow* const gameWindow = GetWindow();
    return gameWindow == nullptr || gameWindow->hasFocus();
}

void LarkAppBase::QueueWidgetDeletion(Widget* widget) {
    // A widget queued twice would be deleted twice.
    if (std::find(deferredDeletions.begin(), deferredDeletions.end(), widget) == deferredDeletions.end()) {
        deferredDeletions.push_back(widget);
    }
}

void LarkAppBase::DeleteQueuedWidgets() {
    if (updateDepth > 0) {
        return;
    }
    // One at a time from the front: a destructor may queue more.
    while (!deferredDeletions.empty()) {
        Widget* const widget = deferredDeletions.front();
        // The entry leaves the queue before the delete, so a destructor that queues widgets or
        // calls back here does not meet the dying widget.
        deferredDeletions.erase(deferredDeletions.begin());
        delete widget;
    }
}

void LarkAppBase::CopyToClipboard(const std::u16string& text) {
    if (KWindow* const gameWindow = GetWindow()) {
        SetClipboardText(text, gameWindow->getWindowHandle());
    }
}

std::u16string LarkAppBase::GetClipboard() {
    KWindow* const gameWindow = GetWindow();
    return gameWindow != nullptr ? GetClipboardText(gameWindow->getWindowHandle()) : std::u16string();
}

void LarkAppBase::PrepareForMessageBox() {
    if (KWindow* const gameWindow = GetWindow()) {
        gameWindow->suspendFullScreen();
    }
}

void LarkAppBase::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    if (GetWindow() == nullptr) {
        return;
    }
    PrepareForMessageBox();
    KEngineSystem::showMessageBox(NarrowString(caption).c_str(), NarrowString(text).c_str());
    MessageBoxClosed();
}

}  // namespace Lark
