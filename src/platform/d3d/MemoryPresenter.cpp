#include "platform/d3d/MemoryPresenter.h"

#include <cstring>

#include "platform/d3d/PixelFormat.h"

namespace platform::d3d {

bool MemoryScreen::record(const FrameView& frame, bool vsync, WindowHandle window) {
    if (failing) {
        return false;
    }
    ++presentCount;
    // The oldest frame's words are reused, so that a screen that keeps presenting allocates nothing.
    PresentedFrame shown;
    if (frames.size() == kept) {
        shown = std::move(frames.front());
        frames.pop_front();
    }
    shown.width = frame.width;
    shown.height = frame.height;
    shown.format = frame.format;
    shown.vsync = vsync;
    shown.window = window;
    shown.pixels.resize(size_t{frame.width} * frame.height);
    const bool words = frame.format == Format::a8r8g8b8 || frame.format == Format::x8r8g8b8;
    for (uint32_t y = 0; y < frame.height; ++y) {
        uint32_t* const out = shown.pixels.data() + size_t{y} * frame.width;
        if (words) {
            std::memcpy(out, frame.row(y), size_t{frame.width} * 4);
        } else {
            unpackRow(frame.format, frame.row(y), out, static_cast<int32_t>(frame.width));
        }
        for (uint32_t x = 0; x < frame.width; ++x) {
            out[x] &= 0x00FFFFFFu;
        }
    }
    frames.push_back(std::move(shown));
    return true;
}

PresenterMaker memoryPresenterMaker(std::shared_ptr<MemoryScreen> screen) {
    return [screen](WindowHandle window) -> std::unique_ptr<Presenter> {
        return std::make_unique<MemoryPresenter>(screen, window);
    };
}

}  // namespace platform::d3d
