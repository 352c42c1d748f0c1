#include "platform/d3d/MemoryPresenter.h"

#include "platform/d3d/PixelFormat.h"

namespace platform::d3d {

bool MemoryScreen::record(const FrameView& frame, bool vsync, WindowHandle window) {
    if (failing) {
        return false;
    }
    ++presentCount;
    PresentedFrame shown{frame.width, frame.height, frame.format, vsync, window, {}};
    shown.pixels.resize(size_t{frame.width} * frame.height);
    for (uint32_t y = 0; y < frame.height; ++y) {
        uint32_t* const out = shown.pixels.data() + size_t{y} * frame.width;
        unpackRow(frame.format, frame.row(y), out, static_cast<int32_t>(frame.width));
        for (uint32_t x = 0; x < frame.width; ++x) {
            out[x] &= 0x00FFFFFFu;
        }
    }
    if (frames.size() == kept) {
        frames.pop_front();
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
