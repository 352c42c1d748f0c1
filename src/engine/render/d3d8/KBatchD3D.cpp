/*
 * Runs the shared batch code of KBatchD3D9 on the Direct3D 8 state: the constructor and the
 * class-wide calls pass KD3D9State::direct3D8(), which keeps these batches apart from the Direct3D
 * 9 ones.
 */
#include "engine/render/d3d8/KBatchD3D.h"

#include "engine/render/d3d8/KWindowD3D.h"
#include "engine/render/d3d9/KD3D9State.h"

KObjectList KBatchD3D::list;

KBatchD3D::KBatchD3D() : KBatchD3D9(KD3D9State::direct3D8(), list) {
}

KBatchD3D::~KBatchD3D() = default;

void KBatchD3D::releaseAllDeviceBuffers() {
    KBatchD3D9::releaseAllDeviceBuffers(KD3D9State::direct3D8());
}

void KBatchD3D::restoreAllDeviceBuffers() {
    KBatchD3D9::restoreAllDeviceBuffers(KD3D9State::direct3D8());
}

void KBatchD3D::attachDevice(KWindowD3D* window) {
    KD3D9State& d3d = KD3D9State::direct3D8();
    if (window == nullptr) {
        // Window and both device pointers are cleared together, so no batch finds a device without
        // its window.
        d3d.attachBatches(nullptr, nullptr, nullptr);
        return;
    }
    d3d.attachBatches(window, window->getDevice(), window->getDevice8());
}

void KBatchD3D::detachDevice(const KWindowD3D* window) {
    KBatchD3D9::detachDevice(KD3D9State::direct3D8(), window);
}

void KBatchD3D::rewindAll() {
    KBatchD3D9::rewindAll(KD3D9State::direct3D8());
}
