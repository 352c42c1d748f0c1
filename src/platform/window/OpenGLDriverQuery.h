#pragma once

#include <optional>
#include <string>

namespace platform {

// What the display's OpenGL driver says of itself, asked without a window or a context (Mesa's
// GLX_MESA_query_renderer): whether it draws on a graphics card, and the renderer's name.
struct OpenGLDriverAnswer {
    bool accelerated = false;
    std::string renderer;
};

// Asked once per process: the first call opens the X display named by DISPLAY and loads the
// driver; later calls return the answer kept. None without an X display or a GLX library, or
// from a driver that does not answer the query (drivers other than Mesa's): the caller then has
// to ask through a context.
std::optional<OpenGLDriverAnswer> queryOpenGLDriver();

// Whether software-device frames are shown through the window's own surface rather than an
// accelerated SDL renderer: so when the driver answers that it draws in software, where such a
// renderer would be the same software rasteriser at the cost of an OpenGL context and a copy of
// every frame through it. Drivers that do not answer keep the renderer.
bool presentsThroughWindowSurface();

// Tests: decides presentsThroughWindowSurface's answer (none: the driver's) and returns the
// forcing it replaces.
std::optional<bool> forceWindowSurfacePresenting(std::optional<bool> forced);

}  // namespace platform
