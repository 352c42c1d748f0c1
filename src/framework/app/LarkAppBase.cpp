/*
 * Builds and tears down the application object and holds its small services: title, size, delayed
 * widget deletion, clipboard and message boxes. The constructor publishes the object in gAppBase,
 * through which the sound code's background query reaches it. Widgets given to QueueWidgetDeletion
 * wait until DeleteQueuedWidgets runs outside an update. Clipboard and message boxes go through
 * GetWindow and do nothing, or give empty text, without a window.
 */
#include "framework/app/LarkAppBase.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/KEngineSystem.h"
#include "engine/core/KEngineThread.h"
#include "engine/render/KWindow.h"
#include "framework/app/ResourceManager.h"
#include "framework/core/LarkClipboard.h"
#include "framework/core/LarkProperties.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/core/SoundManager.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageCache.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/CRecordEvent.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

LarkAppBase* gAppBase = nullptr;

const std::u16string gVersionText = u"1.0";
const std::u16string gGamePropertiesPath = u"properties/default.xml";
const std::u16string gDefaultSettingsPath = u"properties/settings.xml";
const std::u16string gPrintableChars = [] {
    std::u16string characters;
    for (char16_t character = u' '; character <= u'~'; ++character) {
        characters.push_back(character);
    }
    return characters;
}();

uint8_t gUseRenderTarget = 1;
LarkImage* gRenderTargetImage = nullptr;
LarkFont* gDebugFont = nullptr;
Graphics* gDebugGraphics = nullptr;

namespace {

// Loaded sounds go back to sleep while the application's window is in the background.
bool IsAppInBackground() {
    // The destructor leaves this query installed, so with gAppBase null it must still answer; it
    // then reports the foreground.
    return gAppBase != nullptr && !gAppBase->IsWindowActive();
}

}  // namespace

// Copies namespace-scope strings, so the object must not be built during another source file's
// static initialisation, when they may not exist yet.
LarkAppBase::LarkAppBase() : title(gProductName), version(gVersionText) {
    gAppBase = this;
    MusicSoundBase::SetBackgroundQuery(&IsAppInBackground);
}

LarkAppBase::~LarkAppBase() {
    // Widgets still queued are given up, not deleted.
    for (std::unique_ptr<Widget>& widget : deferredDeletions) {
        // Without the release, the vector would delete them after this body, when the managers are
        // already gone.
        static_cast<void>(widget.release());
    }
    // Pictures and batches go while the device that holds them still exists.
    graphics.reset();
    delete gDebugGraphics;
    gDebugGraphics = nullptr;
    delete gDebugFont;
    gDebugFont = nullptr;
    delete gRenderTargetImage;
    gRenderTargetImage = nullptr;
    // Widgets may hold images and fonts of the caches: the tree goes before them.
    widgetManager.reset();
    resourceManager.reset();
    fontCache.reset();
    imageCache.reset();
    soundManager.reset();
    musicManager.reset();
    window.reset();
    if (loadingThread != nullptr) {
        WaitForLoadingThread();
        loadingThread.reset();
    }
    gameProperties.reset();
    settings.reset();
    recordedEvents.clear();
    // Cleared last, so destructors run above still reach this object; virtual calls on it then get
    // LarkAppBase's versions, the derived part being gone.
    if (gAppBase == this) {
        gAppBase = nullptr;
    }
}

void LarkAppBase::SetTitle(const std::string& text) {
    title = WidenString(text);
}

void LarkAppBase::SetTitle(const std::u16string& text) {
    title = text;
}

// Only stores the values; a window already open is not resized here.
void LarkAppBase::SetSize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
}

bool LarkAppBase::IsWindowActive() {
    KWindow* const gameWindow = GetWindow();
    return gameWindow == nullptr || gameWindow->hasFocus();
}

// Two entries for one pointer would delete the widget twice, hence the search by address.
void LarkAppBase::QueueWidgetDeletion(Widget* widget) {
    const bool queued = std::any_of(deferredDeletions.begin(), deferredDeletions.end(),
                                    [widget](const std::unique_ptr<Widget>& entry) { return entry.get() == widget; });
    if (!queued) {
        deferredDeletions.emplace_back(widget);
    }
}

void LarkAppBase::DeleteQueuedWidgets() {
    if (updateDepth > 0) {
        return;
    }
    // One at a time from the front: a destructor may queue more.
    while (!deferredDeletions.empty()) {
        // The widget leaves the queue first and dies at the end of this loop pass, so its
        // destructor can add to the vector: with A and B queued, a C queued by A goes last.
        const std::unique_ptr<Widget> widget = std::move(deferredDeletions.front());
        deferredDeletions.erase(deferredDeletions.begin());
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
    // Runs before the box opens and pairs with MessageBoxClosed; both are virtual, and neither is
    // called when there is no window.
    PrepareForMessageBox();
    KEngineSystem::showMessageBox(NarrowString(caption).c_str(), NarrowString(text).c_str());
    MessageBoxClosed();
}

}  // namespace Lark
