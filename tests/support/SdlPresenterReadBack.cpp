#include "support/SdlPresenterReadBack.h"

#include <SDL.h>

#include "platform/d3d/SdlPresenter.h"

uint32_t readShownPixel(platform::d3d::SdlPresenter& presenter, int x, int y) {
    SDL_Renderer* const renderer = presenter.getRenderer();
    SDL_RenderCopy(renderer, presenter.getTexture(), nullptr, nullptr);
    uint32_t pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel & 0x00FFFFFFu;
}
