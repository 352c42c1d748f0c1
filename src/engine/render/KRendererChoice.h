#pragma once

#include <cstdint>
#include <string_view>

// Which Direct3D back ends count as present on this machine: the stand-in for whether d3d9.dll
// and d3d8.dll load. The framework's order of trying (Direct3D 9, Direct3D 8, OpenGL) never
// changes; this decides where that order stops. The environment variable VELLMARSH_RENDERER
// chooses:
// - d3d9: only the Direct3D 9 back end (on the software device) is present;
// - d3d8: only the Direct3D 8 one;
// - opengl: neither, so OpenGL opens;
// - auto, or unset: both, unless a hardware-accelerated OpenGL driver answers the probe, so that
//   a player with a graphics card gets it; the software device is the fallback.
// Any other value counts as auto.
class KRendererChoice {
public:
    enum class Setting { automatic, direct3D9, direct3D8, openGL };

    // The setting of a value of the variable (case does not matter); none and unknown values give
    // automatic.
    static Setting parseSetting(const char* value);
    // The setting now in the environment.
    static Setting getSetting();

    // Whether the Direct3D back end of the renderer type (3: Direct3D 9, 0: Direct3D 8) may open.
    // In automatic mode the first call for either type runs the probe; its answer is kept.
    static bool isDirect3DPresent(int32_t rendererType);
    // The rule itself: hardwareOpenGL is asked only in automatic mode.
    static bool isDirect3DPresent(Setting setting, int32_t rendererType, bool (*hardwareOpenGL)());

    // Starts asking the driver in the background where the answer will be needed (every setting
    // but opengl: the software device's presenter asks too), so that its time overlaps the rest of
    // start-up; call it early, before the window system opens its display. Does nothing while tests
    // have a probe of their own installed.
    static void startProbe();

    // Whether a hardware-accelerated OpenGL driver is there. The default asks the driver once,
    // without a context where it answers so (platform::queryOpenGLDriver), else through a hidden
    // OpenGL probe window (KWindowGL::isAccelerated), and keeps the answer; tests install their own.
    using Probe = bool (*)();
    // Installs a probe (nullptr: the default) and returns the one it replaces.
    static Probe swapProbe(Probe probe);
};
