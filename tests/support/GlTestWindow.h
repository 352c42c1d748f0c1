#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/opengl/KWindowGL.h"
#include "support/RendererMakersScope.h"
#include "support/SceneSurface.h"

class KGraphicGL;

// The OpenGL window with the steps of its flip before the swap open to the tests, so that they
// can read the finished frame from the back buffer.
class KWindowGLUnderTest : public KWindowGL {
public:
    using KWindowGL::finishFrame;
    using KWindowGL::KWindowGL;
};

// An OpenGL window for the display tests, opened windowed with the renderer type set to 1 (so
// pictures and batches made afterwards are OpenGL ones) and no vertical sync; the makers and the
// remembered renderer type are restored when it goes.
class GlTestWindow {
public:
    GlTestWindow(int32_t width, int32_t height, bool depthBuffer = false);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    bool isOpen() const { return open; }
    KWindowGLUnderTest& window() { return *windowObject; }

    // Clears the back buffer in the default view.
    void clear(float r, float g, float b, float a = 1);
    // Pixels of the back buffer with y from the top of the window's client area: width x height
    // words, top row first.
    std::vector<uint32_t> read(int32_t x, int32_t y, int32_t width, int32_t height) const;
    uint32_t pixel(int32_t x, int32_t y) const { return read(x, y, 1, 1)[0]; }
    // Height of the client area the reads count from.
    int32_t drawableHeight() const;

    // Texture level 0 of a picture: its width x height words, texture row 0 first.
    static std::vector<uint32_t> readTexture(const KGraphicGL& picture, int32_t index = 0);
    // The first OpenGL error since the last call, 0 for none.
    static uint32_t takeError();

private:
    RendererMakersScope makers;
    std::unique_ptr<KWindowGLUnderTest> windowObject;
    bool open = false;
};
