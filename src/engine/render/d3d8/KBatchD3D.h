#pragma once

#include "engine/render/d3d9/KBatchD3D9.h"

class KWindowD3D;

// The Direct3D 8 batch: the Direct3D 9 batch on the Direct3D 8 face of the device (vertex formats
// through SetVertexShader, streams without an offset), with its own class-wide list and the
// window and device the Direct3D 8 window gives it. Main thread only.
class KBatchD3D final : public KBatchD3D9 {
public:
    // Every live Direct3D 8 batch, oldest first.
    static KObjectList list;

    KBatchD3D();
    ~KBatchD3D() override;

    // The class-wide operations of KBatchD3D9, on the Direct3D 8 batches.
    static void releaseAllDeviceBuffers();
    static void restoreAllDeviceBuffers();
    // The window, its device and the identity world become the batches' (the window does this in
    // its opening and reset code).
    static void attachDevice(KWindowD3D* window);
    static void detachDevice(const KWindowD3D* window);
    static void rewindAll();
};
