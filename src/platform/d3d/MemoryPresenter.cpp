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
    // Locals, so that the loops see that their stores change neither.
    const uint32_t width = frame.width;
    const uint32_t height = frame.height;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* const out = shown.pixels.data() + size_t{y} * width;
        if (words) {
            // One pass that copies and drops the alpha byte.
            const uint8_t* const in = frame.row(y);
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t word;
                std::memcpy(&word, in + size_t{x} * 4, 4);
                out[x] = word & 0x00FFFFFFu;
            }
            continue;
        }
        unpackRow(frame.format, frame.row(y), out, static_cast<int32_t>(width));
        for (uint32_t x = 0; x < width; ++x) {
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
