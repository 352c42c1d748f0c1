#pragma once

#include <cstdint>
#include <vector>

#include "support/GlTestWindow.h"
#include "support/SceneSurface.h"

// The OpenGL test window as a scene surface: the back buffer read with the alpha set opaque, as
// the screen shows it. Needs a display.
class GlSceneSurface final : public SceneSurface {
public:
    GlSceneSurface(int32_t width, int32_t height) : test(width, height) {}

    bool isOpen() const { return test.isOpen(); }
    KWindow& window() override { return test.window(); }
    void clear(float r, float g, float b, float a) override { test.clear(r, g, b, a); }
    std::vector<uint32_t> read(int32_t x, int32_t y, int32_t width, int32_t height) override;

private:
    GlTestWindow test;
};
