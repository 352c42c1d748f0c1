#pragma once

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "platform/d3d/Presenter.h"
#include "platform/window/SdlWindowBackend.h"

namespace platform::d3d {

// Shows the device's frames in an SDL2 window of the window system, one of two ways, chosen when
// it is made (platform::presentsThroughWindowSurface):
// - where the OpenGL driver draws on a graphics card, each frame is copied into a streaming
//   texture of the back buffer's format and drawn over the whole window by SDL's accelerated
//   renderer. With vsync the renderer waits for the display's refresh (SDL_RenderSetVSync). The
//   renderer is made at the first frame;
// - where it draws in software, each frame is copied (converted, and scaled to the window's size
//   where that differs) into the window's own surface, which the window system shows; no OpenGL
//   context is made. A frame the surface already holds unchanged is shown again without a copy.
//   Where the frame has the surface's size, pitch and pixel format, the presenter lends the
//   surface's pixels for the frame to lie in (lendFrameMemory): later frames are drawn there and
//   shown without any copy. Before SDL frees that surface (it makes a new one for a resized
//   window, and destroys it with its window) the borrower moves its pixels out.
// With vsync, a frame that the display showed at once (the window's surface, a renderer that
// cannot wait, a virtual X server) is held until the display's next refresh by the window's
// record (VerticalBlank).
class SdlPresenter final : public Presenter, private WindowSurfaceUser {
public:
    explicit SdlPresenter(WindowHandle window);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    bool present(const FrameView& frame, bool vsync) override;
    bool ownsDisplay() override;
    uint8_t* lendFrameMemory(const FrameView& frame, FrameBorrower& borrower) override;
    void endLoan() override;

    // Whether frames go to the window's surface (no renderer is ever made then).
    bool usesWindowSurface() const { return windowSurface; }
    // The window's surface that frames went to; null the other way or without a live window. A
    // surface SDL is to make anew first has the borrower of its pixels leave them.
    SDL_Surface* getWindowSurface();
    // Whether the window surface's pixels are lent, for tests.
    bool lendsWindowSurface() const { return borrower != nullptr; }
    // How many frames were copied into the window (its surface or the texture), for tests.
    uint64_t getCopiedFrames() const { return copiedFrames; }
    // The renderer (null before the first frame or when none could be made), for tests.
    SDL_Renderer* getRenderer() const { return renderer; }
    // The streaming texture and its SDL pixel format (null and 0 before the first frame).
    SDL_Texture* getTexture() const { return texture; }
    uint32_t getTextureFormat() const { return textureFormat; }

private:
    SDL_Window* liveWindow() const;
    bool prepareRenderer(SDL_Window* native, bool vsync);
    bool prepareTexture(const FrameView& frame);
    void dropRenderer();
    bool presentToSurface(SDL_Window* native, const FrameView& frame);
    bool presentToRenderer(SDL_Window* native, const FrameView& frame, bool vsync);
    // Has the borrower leave the lent pixels; returns where its frame lies now.
    const uint8_t* recallLoan();
    void forgetLoan();
    void surfaceGoes() override;

    WindowHandle window;
    bool windowSurface = false;
    SDL_Window* rendererWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t textureFormat = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    int32_t vsyncState = -1;
    // The frame last written into the window's surface (FrameView::source and stamp).
    uint64_t surfaceSource = 0;
    uint64_t surfaceStamp = 0;
    // The loan of the window surface's pixels: to whom, and the window and pixels lent.
    FrameBorrower* borrower = nullptr;
    SDL_Window* loanWindow = nullptr;
    const uint8_t* loanPixels = nullptr;
    uint64_t copiedFrames = 0;
};

// The SDL presenter of a window made by the SDL back end of the current window system; null for
// any other window.
std::unique_ptr<Presenter> makeSdlPresenter(WindowHandle window);

// The SDL pixel format that holds a back-buffer format as it lies in memory; 0 for none.
uint32_t sdlFormatOf(Format format);

}  // namespace platform::d3d
