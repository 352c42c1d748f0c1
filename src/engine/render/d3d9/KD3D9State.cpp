#include "engine/render/d3d9/KD3D9State.h"

#include <algorithm>

#include "engine/core/KEngineLog.h"
#include "engine/render/KMatrix.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Texture.h"

using namespace platform::d3d;

namespace {

Matrix toDevice(const KMatrix& matrix) {
    Matrix out;
    out.m = matrix.m;
    return out;
}

}  // namespace

KD3D9State& KD3D9State::get() {
    static KD3D9State state;
    return state;
}

void KD3D9State::attach(KWindowD3D9* newWindow, Device* newDevice) {
    window = newWindow;
    device = newDevice;
}

void KD3D9State::fetchSavedSurfaces(bool withDepth) {
    releaseSavedSurfaces();
    if (device == nullptr) {
        return;
    }
    const Result backBuffer = device->GetBackBuffer(0, 0, BackBufferType::mono, savedBackBuffer.put());
    if (failed(backBuffer)) {
        KEngineLog::log("D3D9: GetBackBuffer returned 0x%X, ERROR", resultCode(backBuffer));
    }
    if (withDepth) {
        const Result depth = device->GetDepthStencilSurface(savedDepth.put());
        if (failed(depth)) {
            KEngineLog::log("D3D9: GetStencilDepthBuffer returned 0x%X, ERROR", resultCode(depth));
        }
    }
}

void KD3D9State::releaseSavedSurfaces() {
    savedDepth.reset();
    savedBackBuffer.reset();
}

void KD3D9State::pushTarget(KGraphicD3D9* target) {
    std::copy_backward(targets.begin(), targets.end() - 1, targets.end());
    targets[0] = target;
}

KGraphicD3D9* KD3D9State::popTarget() {
    std::copy(targets.begin() + 1, targets.end(), targets.begin());
    targets.back() = nullptr;
    return targets[0];
}

void KD3D9State::removeTarget(const KGraphicD3D9* target) {
    const auto kept = std::remove(targets.begin(), targets.end(), target);
    std::fill(kept, targets.end(), nullptr);
}

void KD3D9State::resetCache() {
    boundTexture = nullptr;
    coordWidth = 1;
    coordHeight = 1;
    filter = -1;
    addressMode = -1;
    sourceBlend = -1;
    destinationBlend = -1;
    blending = false;
    worldMoved = false;
    if (device == nullptr) {
        return;
    }
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::alphaBlendEnable, kFalse);
    const Matrix identity = Matrix::identity();
    device->SetTransform(TransformState::world, &identity);
}

void KD3D9State::bindTexture(Texture* texture, float width, float height) {
    if (texture == boundTexture) {
        return;
    }
    boundTexture = texture;
    coordWidth = width;
    coordHeight = height;
    if (device != nullptr) {
        device->SetTexture(0, texture);
    }
}

void KD3D9State::clearTexture() {
    boundTexture = nullptr;
    coordWidth = 1;
    coordHeight = 1;
    if (device != nullptr) {
        device->SetTexture(0, nullptr);
    }
}

void KD3D9State::setFilter(uint32_t value) {
    if (filter == value || device == nullptr) {
        return;
    }
    filter = value;
    device->SetSamplerState(0, SamplerState::magFilter, value);
    device->SetSamplerState(0, SamplerState::minFilter, value);
    device->SetSamplerState(0, SamplerState::mipFilter, value);
}

void KD3D9State::setAddressMode(uint32_t value) {
    if (addressMode == value || device == nullptr) {
        return;
    }
    addressMode = value;
    device->SetSamplerState(0, SamplerState::addressU, value);
    device->SetSamplerState(0, SamplerState::addressV, value);
}

void KD3D9State::setBlending(bool on) {
    if (blending == on || device == nullptr) {
        return;
    }
    blending = on;
    device->SetRenderState(RenderState::alphaBlendEnable, on ? kTrue : kFalse);
}

void KD3D9State::setBlendFactors(uint32_t source, uint32_t destination) {
    if ((sourceBlend == source && destinationBlend == destination) || device == nullptr) {
        return;
    }
    sourceBlend = source;
    destinationBlend = destination;
    device->SetRenderState(RenderState::srcBlend, source);
    device->SetRenderState(RenderState::destBlend, destination);
}

void KD3D9State::resetWorld() {
    if (!worldMoved || device == nullptr) {
        return;
    }
    const Matrix identity = Matrix::identity();
    device->SetTransform(TransformState::world, &identity);
    worldMoved = false;
}

void KD3D9State::setWorld(const KMatrix& matrix) {
    if (device == nullptr) {
        return;
    }
    const Matrix world = toDevice(matrix);
    device->SetTransform(TransformState::world, &world);
    worldMoved = true;
}

void KD3D9State::forgetTexture(const Texture* texture) {
    if (texture != nullptr && texture == boundTexture) {
        boundTexture = nullptr;
        coordWidth = 1;
        coordHeight = 1;
        if (device != nullptr) {
            device->SetTexture(0, nullptr);
        }
    }
}
