/*
 * Builds an application around recording render objects. The makers member is initialised before
 * the constructor body runs, so the window and caches made there already go through it.
 */
#include "support/RecordingApp.h"

#include "engine/render/KEngineRender.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/graphics/ImageCache.h"
#include "support/FakeWindow.h"
#include "support/RecordingMakers.h"

RecordingApp::RecordingApp(int32_t screenWidth, int32_t screenHeight) : makers(recordingRendererMakers()) {
    SetSize(screenWidth, screenHeight);
    window.reset(KEngineRender::createWindow(1, false));
    imageCache = std::make_unique<Lark::ImageCache>();
    fontCache = std::make_unique<Lark::FontCache>();
}

RecordingApp::~RecordingApp() {
    // Everything made through the recording makers goes while they are still installed.
    window.reset();
    // Reset by hand because inherited members are destroyed only after makers, a member of this
    // class, is gone.
    fontCache.reset();
    imageCache.reset();
}

FakeWindow& RecordingApp::fakeWindow() {
    // The cast is unchecked and needs a window: do not call this after dropWindow.
    return static_cast<FakeWindow&>(*window);
}

void RecordingApp::dropWindow() {
    window.reset();
}

KWindow* RecordingApp::GetWindow() {
    return windowOverride != nullptr ? windowOverride : LarkAppBase::GetWindow();
}

void RecordingApp::SetCursor(int32_t kind) {
    cursors.push_back(kind);
}

void RecordingApp::QueueWidgetDeletion(Lark::Widget* widget) {
    // deletions remembers each request, while queued shows what the base still holds.
    deletions.push_back(widget);
    LarkAppBase::QueueWidgetDeletion(widget);
}

std::vector<Lark::Widget*> RecordingApp::queued() const {
    std::vector<Lark::Widget*> widgets;
    for (const std::unique_ptr<Lark::Widget>& widget : deferredDeletions) {
        widgets.push_back(widget.get());
    }
    return widgets;
}

void RecordingApp::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    messageBoxes.emplace_back(caption, text);
}
