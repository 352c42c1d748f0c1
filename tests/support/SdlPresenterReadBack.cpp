/*
 * Reads one pixel of the presented frame, straight from the window's surface if the presenter has
 * one, otherwise through its renderer.
 */
#include "support/SdlPresenterReadBack.h"

#include <SDL.h>

#include "platform/d3d/SdlPresenter.h"

uint32_t readShownPixel(platform::d3d::SdlPresenter& presenter, int x, int y) {
    uint32_t pixel = 0;
    if (SDL_Surface* const shown = presenter.getWindowSurface()) {
        const uint8_t* const at = static_cast<const uint8_t*>(shown->pixels) + static_cast<size_t>(y) * shown->pitch +
                                  static_cast<size_t>(x) * shown->format->BytesPerPixel;
        SDL_ConvertPixels(1, 1, shown->format->format, at, shown->pitch, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0x00FFFFFFu;
    }
    SDL_Renderer* const renderer = presenter.getRenderer();
    // SDL does not keep the back buffer's contents after a present, so the texture is drawn again
    // before the pixel is read.
    SDL_RenderCopy(renderer, presenter.getTexture(), nullptr, nullptr);
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel & 0x00FFFFFFu;
}
