#pragma once

#include "engine/render/d3d9/KGraphicD3D9.h"

class KWindowD3D;

// The Direct3D 8 picture: the Direct3D 9 picture on the Direct3D 8 face of the device, with the
// class-wide state of its own back end (its own list, window, saved surfaces, target stack and
// state cache). Its device calls differ in shape only, and in what they do in three places:
// texture levels are filled through discarding locks, a render target is bound with its depth
// surface in one call (a target without one is drawn without a depth buffer), and the filter and
// address states are states of the texture stages. Main thread only.
class KGraphicD3D final : public KGraphicD3D9 {
public:
    // Every live Direct3D 8 picture, oldest first.
    static KObjectList list;

    KGraphicD3D();
    ~KGraphicD3D() override;

    // The class-wide operations of KGraphicD3D9, on the Direct3D 8 pictures.
    static void attachDevice(KWindowD3D* window);
    static void releaseDeviceResources(bool all);
    static void restoreRenderTargets();
    static void endAllRenderTargets();
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
};
