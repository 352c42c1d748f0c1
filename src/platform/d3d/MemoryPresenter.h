#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/d3d/Presenter.h"

namespace platform::d3d {

// A frame as a memory screen shows it: one word per pixel, red in bits 16-23, green 8-15, blue 0-7
// (a screen has no alpha), widened from the back buffer's format as the device widens.
struct PresentedFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::unknown;  // of the back buffer it came from
    bool vsync = false;
    WindowHandle window = nullptr;
    std::vector<uint32_t> pixels;

    uint32_t at(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// The display of tests: it keeps the last frames presented to it and counts them all, and says
// whether its windows hold the display (true until a test says otherwise). Shared by the memory
// presenters made for it.
class MemoryScreen {
public:
    explicit MemoryScreen(size_t keptFrames = 4) : kept(keptFrames == 0 ? 1 : keptFrames) {}

    uint64_t getPresentCount() const { return presentCount; }
    // Oldest first.
    const std::deque<PresentedFrame>& getFrames() const { return frames; }
    // Null before the first frame.
    const PresentedFrame* lastFrame() const { return frames.empty() ? nullptr : &frames.back(); }

    void setOwnsDisplay(bool owns) { displayOwned = owns; }
    bool ownsDisplay() const { return displayOwned; }
    // While failing, presentation fails as it does into a window that is gone.
    void setFailing(bool fail) { failing = fail; }

    bool record(const FrameView& frame, bool vsync, WindowHandle window);

private:
    size_t kept;
    uint64_t presentCount = 0;
    std::deque<PresentedFrame> frames;
    bool displayOwned = true;
    bool failing = false;
};

class MemoryPresenter final : public Presenter {
public:
    MemoryPresenter(std::shared_ptr<MemoryScreen> screen, WindowHandle window)
        : screen(std::move(screen)), window(window) {}

    bool present(const FrameView& frame, bool vsync) override { return screen->record(frame, vsync, window); }
    bool ownsDisplay() override { return screen->ownsDisplay(); }

private:
    std::shared_ptr<MemoryScreen> screen;
    WindowHandle window;
};

PresenterMaker memoryPresenterMaker(std::shared_ptr<MemoryScreen> screen);

}  // namespace platform::d3d
