#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/LarkAppBase.h"
#include "support/RendererMakersScope.h"

class FakeWindow;

// An application object for the framework's tests, with the recording renderer installed while
// it lives: its window is a FakeWindow made through the engine's factory (so pictures and
// batches made afterwards are recording ones) and it has an image cache and a font cache. Cursor changes,
// deletions and message boxes are recorded instead of reaching the platform. A test that needs
// another window (a real one under Xvfb) sets `windowOverride`.
class RecordingApp : public Lark::LarkAppBase {
public:
    explicit RecordingApp(int32_t screenWidth = 1024, int32_t screenHeight = 768);
    ~RecordingApp() override;

    FakeWindow& fakeWindow();
    // Deletes the window, as before Init.
    void dropWindow();

    KWindow* windowOverride = nullptr;
    std::vector<int32_t> cursors;
    std::vector<Lark::Widget*> deletions;
    std::vector<std::pair<std::u16string, std::u16string>> messageBoxes;

    KWindow* GetWindow() override;
    void SetCursor(int32_t kind) override;
    void QueueWidgetDeletion(Lark::Widget* widget) override;
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;

    // The queue as the base keeps it.
    std::vector<Lark::Widget*> queued() const;

private:
    RendererMakersScope makers;
};
