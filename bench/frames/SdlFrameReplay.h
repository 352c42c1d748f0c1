#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "CapturedFrame.h"
#include "FrameScript.h"

// A captured frame drawn through SDL2's software renderer, doing what the engine's calls ask of
// ours: a renderer made with SDL_CreateSoftwareRenderer on a surface of the back buffer's format
// (32-bit XRGB), every picture a texture of that layout with alpha (ARGB8888, so that no pixel is
// converted on the way), the render target a target texture of the target picture's format;
// tints as colour and alpha modulation, the engine's alpha blending as SDL_BLENDMODE_BLEND (its
// additive preset as SDL_BLENDMODE_ADD), its filtering as the textures' scale mode, the window's
// clip rectangle as the renderer's. A picture drawn from a rectangle onto a rectangle along the
// axes is one SDL_RenderCopyF (SDL_RenderCopyExF where it is mirrored or turned), any other quad and a batch's
// quads go through SDL_RenderGeometry, which finds the rectangles among them itself. The flip
// presents and copies the surface into a screen-sized buffer of its own, as the engine's memory
// screen copies the back buffer.
class SdlFrameReplay {
public:
    // Throws std::runtime_error when SDL cannot start, a picture cannot be made or a call has no
    // counterpart here.
    explicit SdlFrameReplay(const CapturedFrame& frame);
    ~SdlFrameReplay();
    SdlFrameReplay(const SdlFrameReplay&) = delete;
    SdlFrameReplay& operator=(const SdlFrameReplay&) = delete;

    void frame();
    // The last frame shown, one word per pixel (red in bits 16-23, green 8-15, blue 0-7).
    const std::vector<uint32_t>& shown() const { return screen; }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        float width = 0;
        float height = 0;
        std::array<uint8_t, 4> tint{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool target = false;
    };
    struct Batch {
        int32_t picture = -1;
        std::vector<SDL_Vertex> vertices;
    };

    void makePicture(const CapturedPicture& captured);
    void step(const gameframes::FrameStep& step);
    void copy(Picture& picture, const SDL_Rect& source, const SDL_FRect& destination, SDL_RendererFlip flip,
              SDL_BlendMode blend, double angle = 0, const SDL_FPoint* centre = nullptr);
    void quad(Picture& picture, const std::array<float, 16>& v);
    void addQuad(std::vector<SDL_Vertex>& vertices, const Picture& picture, const std::array<float, 8>& source,
                 const std::array<float, 8>& destination) const;
    SDL_FPoint world(float x, float y) const;
    void flip();

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<Picture> pictures;
    std::vector<Batch> batches;
    std::vector<gameframes::FrameStep> steps;
    std::array<float, 16> worldMatrix{};
    std::array<uint8_t, 4> clearColor{0, 0, 0, 255};
    std::vector<SDL_Vertex> quadVertices;
    std::vector<uint32_t> screen;
};
