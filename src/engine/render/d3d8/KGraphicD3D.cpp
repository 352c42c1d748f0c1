/*
 * Binds the shared picture code of KGraphicD3D9 to the Direct3D 8 state and list, so that
 * class-wide releases, restores and fills act on this back end's pictures and leave the Direct3D 9
 * ones alone.
 */
#include "engine/render/d3d8/KGraphicD3D.h"

#include "engine/render/d3d8/KWindowD3D.h"
#include "engine/render/d3d9/KD3D9State.h"

KObjectList KGraphicD3D::list;

KGraphicD3D::KGraphicD3D() : KGraphicD3D9(KD3D9State::direct3D8(), list) {
}

KGraphicD3D::~KGraphicD3D() = default;

void KGraphicD3D::attachDevice(KWindowD3D* window) {
    // Passes the window alone, where the calls below name the Direct3D 8 state themselves.
    KGraphicD3D9::attachDevice(window);
}

void KGraphicD3D::releaseDeviceResources(bool all) {
    KGraphicD3D9::releaseDeviceResources(KD3D9State::direct3D8(), all);
}

void KGraphicD3D::restoreRenderTargets() {
    KGraphicD3D9::restoreRenderTargets(KD3D9State::direct3D8());
}

void KGraphicD3D::endAllRenderTargets() {
    KGraphicD3D9::endAllRenderTargets(KD3D9State::direct3D8());
}

void KGraphicD3D::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    KGraphicD3D9::fillRect(KD3D9State::direct3D8(), x1, y1, x2, y2, r, g, b, a);
}
