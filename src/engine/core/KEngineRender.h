#pragma once

#include <cstdint>

class KWindow;
class KGraphic;
class KBatch;

// The factories of the render back ends. Renderer types: 0 Direct3D 8, 1 OpenGL, 3 Direct3D 9.
// Every object returned here belongs to the caller.
class KEngineRender {
public:
    // Makes (does not open) a window of the type, or none. Types 0, 1 and 3 are remembered before
    // the object is made, also when it cannot be made; any other type gives none and leaves the
    // remembered type alone. depthBuffer asks for a 16-bit depth buffer when the window opens.
    static KWindow* createWindow(int32_t rendererType, bool depthBuffer);
    // A picture of the remembered type; none before the first createWindow.
    static KGraphic* createGraphic();
    // A batch of the remembered type; none before the first createWindow.
    static KBatch* createBatch();
    // The remembered type, -1 before the first createWindow with a valid type.
    static int32_t getRendererType();

    // What makes the objects of a type. The defaults switch over the back ends built into the
    // engine; tests swap in their own through KEngineRenderMakersScope.
    struct Makers {
        KWindow* (*window)(int32_t rendererType, bool depthBuffer);
        KGraphic* (*graphic)(int32_t rendererType);
        KBatch* (*batch)(int32_t rendererType);
    };
    static Makers getDefaultMakers();
    // Installs makers and returns the ones they replace.
    static Makers swapMakers(const Makers& makers);
    // Sets the remembered type directly; only scopes that restore test state use it.
    static void restoreRendererType(int32_t rendererType);
};
