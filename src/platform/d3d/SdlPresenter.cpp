/*
 * Shows frames in an SDL window in one of two ways, chosen by windowSurface: copied into the
 * window's own surface, or uploaded to a streaming texture and drawn by a renderer. On the surface
 * way the presenter remembers which frame the surface holds, so an unchanged frame is not copied
 * again, and it can lend the surface's pixels to a borrower that then draws straight into them.
 * SDL may free that surface when asked for it again, so a loan that can no longer stand is
 * recalled before SDL_GetWindowSurface is called.
 */
#include "platform/d3d/SdlPresenter.h"

#include "platform/window/OpenGLDriverQuery.h"
#include "platform/window/SdlWindowBackend.h"
#include "platform/window/VerticalBlank.h"
#include "platform/window/WindowRecord.h"
#include "platform/window/WindowSystem.h"

namespace platform::d3d {

// Gives 0 for formats that cannot be shown, which callers take as failure. The 32-bit and 15-bit
// formats map to SDL formats without alpha, so their alpha bits are ignored. SDL names 24-bit
// formats by byte order in memory, hence BGR24 for pixels whose blue byte comes first.
uint32_t sdlFormatOf(Format format) {
    switch (format) {
        case Format::a8r8g8b8:
        case Format::x8r8g8b8:
            return SDL_PIXELFORMAT_RGB888;
        case Format::r8g8b8:
            return SDL_PIXELFORMAT_BGR24;
        case Format::r5g6b5:
            return SDL_PIXELFORMAT_RGB565;
        case Format::x1r5g5b5:
        case Format::a1r5g5b5:
            return SDL_PIXELFORMAT_RGB555;
        case Format::a4r4g4b4:
            return SDL_PIXELFORMAT_ARGB4444;
        default:
            return 0;
    }
}

SdlPresenter::SdlPresenter(WindowHandle window) : window(window), windowSurface(presentsThroughWindowSurface()) {
}

// The loan is recalled first, while the borrower can still copy its pixels out of the surface.
SdlPresenter::~SdlPresenter() {
    if (borrower != nullptr) {
        recallLoan();
    }
    // A renderer whose window went with it is no longer ours to destroy.
    if (liveWindow() == rendererWindow) {
        dropRenderer();
    }
}

// The handle is checked before it is dereferenced, since the window may have been destroyed since
// the last call. Null also where the window system runs on a backend other than SDL.
SDL_Window* SdlPresenter::liveWindow() const {
    WindowSystem& system = WindowSystem::current();
    if (!system.isWindow(window) || dynamic_cast<SdlWindowBackend*>(&system.getBackend()) == nullptr) {
        return nullptr;
    }
    return SdlWindowBackend::nativeWindow(*window);
}

void SdlPresenter::dropRenderer() {
    // The texture goes before its renderer, because destroying a renderer frees its textures too
    // and would leave this pointer dangling.
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    texture = nullptr;
    renderer = nullptr;
    rendererWindow = nullptr;
    textureFormat = 0;
    // -1 equals neither 0 nor 1, so no vsync setting counts as already made.
    vsyncState = -1;
}

bool SdlPresenter::prepareRenderer(SDL_Window* native, bool vsync) {
    if (renderer != nullptr && rendererWindow != native) {
        // The window was made again behind the same handle; the old renderer went with the old one.
        texture = nullptr;
        renderer = nullptr;
        textureFormat = 0;
        vsyncState = -1;
    }
    if (renderer == nullptr) {
        const uint32_t flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        // An accelerated renderer is tried first and a software one only when that fails.
        renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_ACCELERATED | flags);
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            return false;
        }
        rendererWindow = native;
        vsyncState = vsync ? 1 : 0;
    }
    const int32_t wanted = vsync ? 1 : 0;
    if (vsyncState != wanted) {
        SDL_RenderSetVSync(renderer, wanted);
        vsyncState = wanted;
    }
    return true;
}

bool SdlPresenter::prepareTexture(const FrameView& frame) {
    const uint32_t format = sdlFormatOf(frame.format);
    if (format == 0) {
        return false;
    }
    // The texture is kept while format and size stay the same; a change from 800 by 600 to 640 by
    // 480 makes a new one.
    if (texture != nullptr && format == textureFormat && frame.width == textureWidth && frame.height == textureHeight) {
        return true;
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, static_cast<int>(frame.width),
                                static_cast<int>(frame.height));
    if (texture == nullptr) {
        textureFormat = 0;
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    textureFormat = format;
    textureWidth = frame.width;
    textureHeight = frame.height;
    return true;
}

// Ends a loan that SDL's call could break: when the window was made again or its surface is no
// longer valid, the borrower moves out before SDL_GetWindowSurface frees the old pixels. A valid
// surface keeps its loan.
SDL_Surface* SdlPresenter::getWindowSurface() {
    SDL_Window* const native = windowSurface ? liveWindow() : nullptr;
    if (native == nullptr) {
        return nullptr;
    }
    // Updating no area of a surface that is no longer valid fails and frees nothing.
    if (borrower != nullptr && (native != loanWindow || SDL_UpdateWindowSurfaceRects(native, nullptr, 0) != 0)) {
        recallLoan();
    }
    return SDL_GetWindowSurface(native);
}

uint8_t* SdlPresenter::lendFrameMemory(const FrameView& frame, FrameBorrower& taker) {
    // One loan at a time, and only on the surface way. A frame with source 0 is refused because
    // its pixels cannot be matched with what the surface holds.
    SDL_Window* const native = windowSurface && borrower == nullptr ? liveWindow() : nullptr;
    if (native == nullptr || frame.source == 0) {
        return nullptr;
    }
    SDL_Surface* const shown = SDL_GetWindowSurface(native);
    // Only a surface that holds this very frame as this presenter put it there, laid out as the
    // frame is.
    if (shown == nullptr || shown->userdata != this || frame.source != surfaceSource || frame.stamp != surfaceStamp ||
        shown->format->format != sdlFormatOf(frame.format) || shown->w != static_cast<int>(frame.width) ||
        shown->h != static_cast<int>(frame.height) || shown->pitch != static_cast<int>(frame.pitch)) {
        return nullptr;
    }
    borrower = &taker;
    loanWindow = native;
    loanPixels = static_cast<const uint8_t*>(shown->pixels);
    // Registers this presenter as the surface's user for as long as the loan lasts; endLoan
    // withdraws it.
    SdlWindowBackend::setSurfaceUser(native, this);
    return static_cast<uint8_t*>(shown->pixels);
}

void SdlPresenter::endLoan() {
    if (borrower == nullptr) {
        return;
    }
    SdlWindowBackend::setSurfaceUser(loanWindow, nullptr);
    forgetLoan();
}

// Ends the loan from the presenter's side and returns where the frame's first row lies afterwards.
// The borrower is read before endLoan clears it, and the loan is already over when leaveLentMemory
// runs, so an endLoan called from there does nothing. The pixels stay readable meanwhile, as
// ending a loan frees no memory.
const uint8_t* SdlPresenter::recallLoan() {
    FrameBorrower* const taker = borrower;
    endLoan();
    return taker->leaveLentMemory();
}

// Unlike recallLoan this leaves the registration with the backend alone, and it may be called with
// no loan out.
void SdlPresenter::surfaceGoes() {
    FrameBorrower* const taker = borrower;
    forgetLoan();
    if (taker != nullptr) {
        taker->leaveLentMemory();
    }
}

void SdlPresenter::forgetLoan() {
    borrower = nullptr;
    loanWindow = nullptr;
    loanPixels = nullptr;
    // The surface holds what the borrower drew last, which the presenter did not see.
    surfaceSource = 0;
}

bool SdlPresenter::presentToSurface(SDL_Window* native, const FrameView& given) {
    const uint32_t format = sdlFormatOf(given.format);
    if (format == 0) {
        return false;
    }
    FrameView frame = given;
    if (borrower != nullptr) {
        // Read before recallLoan clears loanPixels. A frame that lies elsewhere also ends the
        // loan, because copying it in would overwrite the borrower's pixels.
        const bool lent = frame.bits == loanPixels;
        // The frame lies in the window's surface: shown as it stands while SDL still counts that
        // surface valid (an update of one that is not fails and frees nothing).
        if (lent && native == loanWindow && SDL_UpdateWindowSurface(native) == 0) {
            return true;
        }
        // SDL frees that surface when it is next asked for the window's.
        const uint8_t* const moved = recallLoan();
        if (lent) {
            // The given address points into the old surface, which the SDL_GetWindowSurface call
            // below may free.
            frame.bits = moved;
        }
    }
    // Else SDL would back the window's surface with a texture of an accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* const shown = SDL_GetWindowSurface(native);
    if (shown == nullptr) {
        return false;
    }
    // The surface still holds this very frame where it was written by this presenter and the frame
    // has not changed since: SDL makes a new surface (whose user data is empty) for a resized
    // window.
    if (frame.source != 0 && shown->userdata == this && frame.source == surfaceSource && frame.stamp == surfaceStamp) {
        return SDL_UpdateWindowSurface(native) == 0;
    }
    // The mark comes off before the pixels are touched and goes back on after a complete copy, so
    // a copy that fails half way is never taken for a finished frame.
    shown->userdata = nullptr;
    const auto width = static_cast<int>(frame.width);
    const auto height = static_cast<int>(frame.height);
    if (shown->w == width && shown->h == height) {
        if (SDL_ConvertPixels(width, height, format, frame.bits, static_cast<int>(frame.pitch), shown->format->format,
                              shown->pixels, shown->pitch) != 0) {
            return false;
        }
    } else {
        // This surface only wraps the frame's pixels: nothing is copied, the blit just reads them,
        // and SDL_FreeSurface leaves them in place.
        SDL_Surface* const source =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.bits), width, height,
                                                   SDL_BITSPERPIXEL(format), static_cast<int>(frame.pitch), format);
        if (source == nullptr) {
            return false;
        }
        // Without this the alpha of an a4r4g4b4 frame would blend it with the surface's old
        // contents.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        const int scaled = SDL_BlitScaled(source, nullptr, shown, nullptr);
        SDL_FreeSurface(source);
        if (scaled != 0) {
            return false;
        }
    }
    ++copiedFrames;
    shown->userdata = this;
    surfaceSource = frame.source;
    surfaceStamp = frame.stamp;
    return SDL_UpdateWindowSurface(native) == 0;
}

bool SdlPresenter::present(const FrameView& frame, bool vsync) {
    SDL_Window* const native = liveWindow();
    if (native == nullptr) {
        return false;
    }
    // Reached only after liveWindow has confirmed the handle. A frame that failed or came without
    // vsync ends in forget, so no hold is set for it.
    VerticalBlank& verticalBlank = window->verticalBlank;
    if (vsync) {
        verticalBlank.presenting();
    }
    const bool shown = windowSurface ? presentToSurface(native, frame) : presentToRenderer(native, frame, vsync);
    if (shown && vsync) {
        verticalBlank.hold(SdlWindowBackend::refreshRateOf(native));
    } else {
        verticalBlank.forget();
    }
    return shown;
}

bool SdlPresenter::presentToRenderer(SDL_Window* native, const FrameView& frame, bool vsync) {
    // The renderer comes first: the texture is created on it, and a change of window clears the
    // old texture pointer.
    if (!prepareRenderer(native, vsync) || !prepareTexture(frame)) {
        return false;
    }
    if (SDL_UpdateTexture(texture, nullptr, frame.bits, static_cast<int>(frame.pitch)) != 0) {
        return false;
    }
    ++copiedFrames;
    // Null rectangles take the whole texture to the whole window, which scales the frame.
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

bool SdlPresenter::ownsDisplay() {
    WindowSystem& system = WindowSystem::current();
    // The test for a live window stands first, so the later questions are not asked about a
    // destroyed one.
    return system.isWindow(window) && system.getForegroundWindow() == window && !system.isIconic(window);
}

std::unique_ptr<Presenter> makeSdlPresenter(WindowHandle window) {
    WindowSystem& system = WindowSystem::current();
    if (!system.isWindow(window) || dynamic_cast<SdlWindowBackend*>(&system.getBackend()) == nullptr) {
        return nullptr;
    }
    return std::make_unique<SdlPresenter>(window);
}

}  // namespace platform::d3d
