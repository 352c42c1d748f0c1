#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// What the display's OpenGL driver says of itself, asked without a window or a context (Mesa's
// GLX_MESA_query_renderer): whether it draws on a graphics card, and the renderer's name.
struct OpenGLDriverAnswer {
    bool accelerated = false;
    std::string renderer;
};

// Asked once per process, of the X display named by DISPLAY: later calls return the answer kept,
// and a call while startOpenGLDriverQuery's thread asks waits for its answer. A display that
// offers no direct rendering (offersDirectRendering) answers "software" at once, without loading
// the driver; otherwise askOpenGLDriver asks. None without an X display.
std::optional<OpenGLDriverAnswer> queryOpenGLDriver();

// Starts queryOpenGLDriver's question on a thread of its own, so that loading the driver (a
// software one takes a tenth of a second and more) overlaps the rest of start-up. Does nothing
// once the question was started or answered.
void startOpenGLDriverQuery();

// Asks the driver itself, each call anew: opens the display and loads the driver. None without an
// X display or a GLX library, or from a driver that does not answer the query (drivers other than
// Mesa's): the caller then has to ask through a context.
std::optional<OpenGLDriverAnswer> askOpenGLDriver();

// Whether an X server with these extensions can have an OpenGL driver that draws on a graphics
// card: Mesa's hardware drivers need DRI3, DRI2 or the old XFree86-DRI, and NVIDIA's own driver
// brings NV-GLX. Without any of them (Xvfb, a remote display) OpenGL can only draw in software.
bool offersDirectRendering(std::span<const std::string_view> extensions);

// Whether software-device frames are shown through the window's own surface rather than an
// accelerated SDL renderer: so when the driver answers that it draws in software, where such a
// renderer would be the same software rasteriser at the cost of an OpenGL context and a copy of
// every frame through it. Drivers that do not answer keep the renderer.
bool presentsThroughWindowSurface();

// Tests: decides presentsThroughWindowSurface's answer (none: the driver's) and returns the
// forcing it replaces.
std::optional<bool> forceWindowSurfacePresenting(std::optional<bool> forced);

}  // namespace platform
