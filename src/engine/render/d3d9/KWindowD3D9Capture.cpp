/*
 * Copies the window's current picture out of the device into an image in memory and, when asked,
 * writes it to a file. The data goes from the back buffer to a system-memory texture of the same
 * size and format, is locked there, and the viewport's part is converted pixel by pixel and
 * resampled. Saving runs through the same capture with a size settled beforehand. Each step that
 * fails ends the capture with an empty reference or false, and the caller's image is assigned only
 * after the last step has succeeded.
 */
#include <memory>

#include "engine/core/KEngineLog.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"

namespace {

// The locked system-memory copy of the back buffer, unlocked when it goes.
class LockedCopy {
public:
    explicit LockedCopy(platform::d3d::Texture& copy) : texture(copy) {}
    ~LockedCopy() {
        if (locked) {
            texture.UnlockRect(0);
        }
    }
    // A second copy would unlock the same texture level twice, so copying is ruled out.
    LockedCopy(const LockedCopy&) = delete;
    LockedCopy& operator=(const LockedCopy&) = delete;

    platform::d3d::Result lock() {
        const platform::d3d::Result result = texture.LockRect(0, &rect, nullptr, 0);
        // Remembers whether the lock was obtained, so that the destructor unlocks only after a
        // successful one.
        locked = platform::d3d::succeeded(result);
        return result;
    }
    const platform::d3d::LockedRect& getRect() const { return rect; }

private:
    // Held by reference without a count of its own: the texture must outlive this object, which
    // getBackBufferAsImage ensures by declaring its copy first.
    platform::d3d::Texture& texture;
    platform::d3d::LockedRect rect;
    bool locked = false;
};

}  // namespace

// The description is meaningful only when the returned reference is not empty. A back buffer that
// was fetched but cannot be described is released again and counts as a failure.
platform::d3d::Ref<platform::d3d::Surface> KWindowD3D9::fetchBackBuffer(platform::d3d::SurfaceDesc& desc) {
    platform::d3d::Ref<platform::d3d::Surface> backBuffer;
    if (!device) {
        return backBuffer;
    }
    // A lost device has no frame to give, only what it held when it went: the capture fails, and
    // a picture or file made from it is not made.
    if (deviceLost || device->TestCooperativeLevel() != platform::d3d::Result::ok) {
        // Any answer but ok sets the flag, including that of a device which is ready for its
        // Reset, so isDeviceLost reports it from here on.
        noteDeviceLost();
        return backBuffer;
    }
    // The Direct3D 9 call takes the swap chain's number before the back buffer's, hence its
    // additional 0.
    const platform::d3d::Result fetched =
            device8 ? device8->GetBackBuffer(0, platform::d3d::BackBufferType::mono, backBuffer.put())
                    : device->GetBackBuffer(0, 0, platform::d3d::BackBufferType::mono, backBuffer.put());
    if (platform::d3d::failed(fetched) || !backBuffer) {
        d3d.log("GetBackBuffer returned 0x%X for getBackBufferAsImage, ERROR", resultCode(fetched));
        return platform::d3d::Ref<platform::d3d::Surface>();
    }
    const platform::d3d::Result described = backBuffer->GetDesc(&desc);
    if (platform::d3d::failed(described)) {
        d3d.log("GetDesc returned 0x%X for getBackBufferAsImage, ERROR", resultCode(described));
        return platform::d3d::Ref<platform::d3d::Surface>();
    }
    return backBuffer;
}

bool KWindowD3D9::getBackBufferAsImage(int32_t width, int32_t height, KImageBuffer& image) {
    platform::d3d::SurfaceDesc desc;
    platform::d3d::Ref<platform::d3d::Surface> backBuffer = fetchBackBuffer(desc);
    if (!backBuffer) {
        return false;
    }
    platform::d3d::Ref<platform::d3d::Texture> copy;
    // GetRenderTargetData needs a destination in system memory with the size and format of its
    // source, so the whole back buffer is copied and the cut to the viewport waits until
    // readViewport.
    const platform::d3d::Result created = device->CreateTexture(desc.width, desc.height, 1, 0, desc.format,
                                                                platform::d3d::Pool::systemMemory, copy.put(), nullptr);
    if (platform::d3d::failed(created) || !copy) {
        d3d.log("CreateTexture returned 0x%X for getBackBufferAsImage, ERROR", resultCode(created));
        return false;
    }
    {
        // The block ends the reference to the texture's level once the transfer is done; after it
        // the texture is reached through the lock alone.
        platform::d3d::Ref<platform::d3d::Surface> level;
        if (platform::d3d::failed(copy->GetSurfaceLevel(0, level.put())) ||
            platform::d3d::failed(device->GetRenderTargetData(backBuffer.get(), level.get()))) {
            return false;
        }
    }
    // The back buffer is let go before anything else can reset the device.
    backBuffer.reset();

    LockedCopy locked(*copy);
    const platform::d3d::Result lockResult = locked.lock();
    if (platform::d3d::failed(lockResult)) {
        d3d.log("LockRect returned 0x%X for getBackBufferAsImage, ERROR", resultCode(lockResult));
        return false;
    }
    return readViewport(desc.format, locked.getRect(), width, height, image);
}

bool KWindowD3D9::readViewport(platform::d3d::Format format, const platform::d3d::LockedRect& locked, int32_t width,
                               int32_t height, KImageBuffer& image) {
    // Has to come before the pixel size is looked up, because the result of findPixelFormat is
    // used there without a null check.
    if (!KD3D9Pixels::isCaptureFormat(format)) {
        d3d.log("unsupported backbuffer format 0x%X in getBackBufferAsImage, ERROR", static_cast<uint32_t>(format));
        return false;
    }
    // The viewport lies inside the back buffer: the device refuses any other.
    const int32_t bytes = findPixelFormat(format)->bytesPerPixel;
    KImageBufferHolder holder;
    holder.image.set(viewportWidth, viewportHeight, false,
                     new uint32_t[static_cast<size_t>(viewportWidth) * static_cast<size_t>(viewportHeight)]);
    // Rows are stepped by the pitch, which can exceed width times pixel size, while the output is
    // packed. With a viewport at (100, 50), 4 bytes a pixel and a pitch of 3200, the first row
    // starts at byte 50 * 3200 + 100 * 4 = 160400.
    for (int32_t y = 0; y < viewportHeight; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(locked.bits) +
                            static_cast<ptrdiff_t>(viewportY + y) * locked.pitch +
                            static_cast<ptrdiff_t>(viewportX) * bytes;
        uint32_t* out = holder.image.pixels + static_cast<size_t>(y) * static_cast<size_t>(viewportWidth);
        for (int32_t x = 0; x < viewportWidth; ++x, in += bytes) {
            out[x] = KD3D9Pixels::readCapturePixel(format, in);
        }
    }
    // Works on the private image, at the viewport's size until now, so the requested size may
    // differ from what is on screen.
    holder.image.resample(width, height);
    // Hands the pixels to the caller, who must free them; the holder is cleared afterwards so that
    // it no longer refers to them.
    image = holder.image;
    holder.image.clear();
    return true;
}

bool KWindowD3D9::saveBackBuffer(const char* fileName, int32_t imageType, int32_t width, int32_t height) {
    // An empty result means that no usable size follows from the request, and nothing is captured.
    const std::optional<std::pair<int32_t, int32_t>> size = getSaveSize(width, height);
    if (!size) {
        d3d.log("cannot save the back buffer at %d x %d", width, height);
        return false;
    }
    KImageBufferHolder holder;
    // The size is compared again after the capture, so an image that did not come out at the
    // settled size is not written.
    if (!getBackBufferAsImage(size->first, size->second, holder.image) || holder.image.width != size->first ||
        holder.image.height != size->second) {
        return false;
    }
    return writeImageFile(holder.image, fileName, imageType, d3d.getName());
}
