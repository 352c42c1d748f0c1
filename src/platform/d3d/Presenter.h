#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/d3d/D3DValues.h"
#include "platform/window/WindowTypes.h"

namespace platform::d3d {

// A finished frame: rows of pixels in the back buffer's format, top row first.
struct FrameView {
    Format format = Format::unknown;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    const uint8_t* bits = nullptr;
    // Which surface the rows are and the state of its pixels (Surface::getSerial and
    // getContentStamp): a frame with the same two as one shown before holds the same pixels. 0
    // where not known.
    uint64_t source = 0;
    uint64_t stamp = 0;

    const uint8_t* row(uint32_t y) const { return bits + size_t{y} * pitch; }
};

// Keeps a frame's surface in memory a presenter lent it (Presenter::lendFrameMemory).
class FrameBorrower {
public:
    // The lent memory is about to go: the surface moves into memory of its own, pixels and all.
    // Returns where its first row lies now.
    virtual const uint8_t* leaveLentMemory() = 0;

protected:
    ~FrameBorrower() = default;
};

// Where the device shows its frames: a real window (SdlPresenter) or memory (MemoryPresenter).
class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the frame in the window, scaled to the window's size; with vsync it waits for the
    // display's refresh first. False when the window can no longer show frames.
    virtual bool present(const FrameView& frame, bool vsync) = 0;
    // Whether the window holds the display: it has the focus and is not minimised. A device in
    // exclusive full screen is lost while its window does not.
    virtual bool ownsDisplay() = 0;
    // After the frame was shown: memory that holds it now, byte for byte at its pitch, and that the
    // presenter shows frames from without copying them (the window's own pixels), lent to the
    // borrower for the frame's surface to lie in. The loan lasts until the borrower ends it
    // (endLoan); when the memory is to go first, the presenter has the borrower leave it
    // (FrameBorrower::leaveLentMemory). Null where frames are copied, or a loan is out already.
    virtual uint8_t* lendFrameMemory(const FrameView& frame, FrameBorrower& borrower) {
        static_cast<void>(frame);
        static_cast<void>(borrower);
        return nullptr;
    }
    // The borrower keeps nothing in the lent memory any more.
    virtual void endLoan() {}
};

// Makes the presenter of a device for its window; null when that window cannot show frames.
using PresenterMaker = std::function<std::unique_ptr<Presenter>(WindowHandle window)>;

}  // namespace platform::d3d
