/*
 * Keeps the device state that the pictures and batches of one back end share, with one instance
 * for Direct3D 9 and one for Direct3D 8. Pictures draw through the cached setters, which compare a
 * request with the last value sent and stay silent when nothing changes, so the device and the
 * cache must change together. resetCache brings the two back in step. Where the Direct3D 8
 * interface has a different call shape, a non-null device8 (or batchDevice8 for batches) selects
 * it; calls common to both go through device. The saved surfaces and the target stack serve
 * drawing into pictures and the return to the window.
 */
#include "engine/render/d3d9/KD3D9State.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "engine/core/KEngineLog.h"
#include "engine/render/KMatrix.h"
#include "engine/render/d3d8/KBatchD3D.h"
#include "engine/render/d3d8/KGraphicD3D.h"
#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Device8.h"
#include "platform/d3d/Texture.h"
#include "platform/d3d/VertexBuffer.h"

namespace {

// Copies the elements in the order they are stored, without transposing, so a KMatrix must already
// be laid out as the device expects.
platform::d3d::Matrix toDevice(const KMatrix& matrix) {
    platform::d3d::Matrix out;
    out.m = matrix.m;
    return out;
}

}  // namespace

KD3D9State& KD3D9State::get() {
    // Built on the first call and kept until the program ends. The constructor only binds
    // references to the two lists, so it does not depend on their having been constructed earlier.
    static KD3D9State state("D3D9", false, KGraphicD3D9::list, KBatchD3D9::list);
    return state;
}

KD3D9State& KD3D9State::direct3D8() {
    static KD3D9State state("D3D8", true, KGraphicD3D::list, KBatchD3D::list);
    return state;
}

KD3D9State::KD3D9State(const char* logName, bool isDirect3D8, KObjectList& pictureList, KObjectList& batchList)
    : name(logName), direct3D8Face(isDirect3D8), pictures(pictureList), batches(batchList) {
}

// Formats into a fixed buffer: vsnprintf cuts text beyond 1023 characters and still terminates it.
// The result is passed on as a %s argument, so percent signs in it are not interpreted a second
// time.
void KD3D9State::log(const char* format, ...) const {
    std::array<char, 1024> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    KEngineLog::log("%s: %s", name, text.data());
}

// Stores the pointers without owning them. It neither resets the cache nor fetches the surfaces,
// so after a change of device the caller has to run resetCache and fetchSavedSurfaces as well.
void KD3D9State::attach(KWindowD3D9* newWindow, platform::d3d::Device* newDevice, platform::d3d::Device8* newDevice8) {
    window = newWindow;
    device = newDevice;
    device8 = newDevice8;
}

void KD3D9State::fetchSavedSurfaces(bool withDepth) {
    // The old references go first, even when there is no device, so surfaces of an earlier device
    // are never kept.
    releaseSavedSurfaces();
    if (device == nullptr) {
        return;
    }
    // Direct3D 9 takes a swap chain index before the back buffer index; Direct3D 8 has no such
    // parameter. Both calls ask for the first back buffer and add a reference, which
    // releaseSavedSurfaces gives back.
    const platform::d3d::Result backBuffer =
            device8 != nullptr
                    ? device8->GetBackBuffer(0, platform::d3d::BackBufferType::mono, savedBackBuffer.put())
                    : device->GetBackBuffer(0, 0, platform::d3d::BackBufferType::mono, savedBackBuffer.put());
    if (platform::d3d::failed(backBuffer)) {
        log("GetBackBuffer returned 0x%X, ERROR", resultCode(backBuffer));
    }
    if (withDepth) {
        const platform::d3d::Result depth = device->GetDepthStencilSurface(savedDepth.put());
        if (platform::d3d::failed(depth)) {
            log("GetStencilDepthBuffer returned 0x%X, ERROR", resultCode(depth));
        }
    }
}

void KD3D9State::releaseSavedSurfaces() {
    savedDepth.reset();
    savedBackBuffer.reset();
}

void KD3D9State::pushTarget(KGraphicD3D9* target) {
    // Shifts towards the end, copying from the back because the ranges overlap. With A, B, C, D on
    // the stack, pushing E gives E, A, B, C, and D drops out.
    std::copy_backward(targets.begin(), targets.end() - 1, targets.end());
    targets[0] = target;
}

KGraphicD3D9* KD3D9State::popTarget() {
    // The reverse shift: E, A, B, C becomes A, B, C, null and A is returned. On an empty stack the
    // result is null.
    std::copy(targets.begin() + 1, targets.end(), targets.begin());
    targets.back() = nullptr;
    return targets[0];
}

void KD3D9State::removeTarget(const KGraphicD3D9* target) {
    // Closes the gaps while keeping the order: removing A from A, B, A, null leaves B followed by
    // three nulls, so the current target stays at index 0.
    const auto kept = std::remove(targets.begin(), targets.end(), target);
    std::fill(kept, targets.end(), nullptr);
}

void KD3D9State::resetCache() {
    boundTexture = nullptr;
    coordWidth = 1;
    coordHeight = 1;
    // The cached values are 64-bit signed, so -1 differs from every uint32_t and the next setter
    // call is sure to send its state.
    filter = -1;
    addressMode = -1;
    sourceBlend = -1;
    destinationBlend = -1;
    // These two flags have no unknown value, so the matching device states are sent below to make
    // them true.
    blending = false;
    worldMoved = false;
    if (device == nullptr) {
        return;
    }
    device->SetTexture(0, nullptr);
    device->SetRenderState(platform::d3d::RenderState::alphaBlendEnable, platform::d3d::kFalse);
    const platform::d3d::Matrix identity = platform::d3d::Matrix::identity();
    device->SetTransform(platform::d3d::TransformState::world, &identity);
}

void KD3D9State::bindTexture(platform::d3d::Texture* texture, float width, float height) {
    // The sizes belong to the texture: binding the same one again returns here and keeps the sizes
    // given the first time.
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
    // Without a device the value is not cached either, so the same request is still sent once a
    // device is attached.
    if (filter == value || device == nullptr) {
        return;
    }
    filter = value;
    // In Direct3D 8 the filters are texture stage states; Direct3D 9 moved them to sampler states.
    // One value serves magnification, minification and mip selection alike.
    if (device8 != nullptr) {
        device8->SetTextureStageState(0, platform::d3d::TextureStageState8::magFilter, value);
        device8->SetTextureStageState(0, platform::d3d::TextureStageState8::minFilter, value);
        device8->SetTextureStageState(0, platform::d3d::TextureStageState8::mipFilter, value);
        return;
    }
    device->SetSamplerState(0, platform::d3d::SamplerState::magFilter, value);
    device->SetSamplerState(0, platform::d3d::SamplerState::minFilter, value);
    device->SetSamplerState(0, platform::d3d::SamplerState::mipFilter, value);
}

void KD3D9State::setAddressMode(uint32_t value) {
    if (addressMode == value || device == nullptr) {
        return;
    }
    addressMode = value;
    if (device8 != nullptr) {
        device8->SetTextureStageState(0, platform::d3d::TextureStageState8::addressU, value);
        device8->SetTextureStageState(0, platform::d3d::TextureStageState8::addressV, value);
        return;
    }
    device->SetSamplerState(0, platform::d3d::SamplerState::addressU, value);
    device->SetSamplerState(0, platform::d3d::SamplerState::addressV, value);
}

void KD3D9State::setBlending(bool on) {
    if (blending == on || device == nullptr) {
        return;
    }
    blending = on;
    device->SetRenderState(platform::d3d::RenderState::alphaBlendEnable,
                           on ? platform::d3d::kTrue : platform::d3d::kFalse);
}

void KD3D9State::setBlendFactors(uint32_t source, uint32_t destination) {
    // Both factors are sent when either differs: going from srcAlpha/invSrcAlpha to srcAlpha/one
    // sends the unchanged source again too.
    if ((sourceBlend == source && destinationBlend == destination) || device == nullptr) {
        return;
    }
    sourceBlend = source;
    destinationBlend = destination;
    device->SetRenderState(platform::d3d::RenderState::srcBlend, source);
    device->SetRenderState(platform::d3d::RenderState::destBlend, destination);
}

void KD3D9State::resetWorld() {
    // Blits that never moved the world cost no transform call here.
    if (!worldMoved || device == nullptr) {
        return;
    }
    const platform::d3d::Matrix identity = platform::d3d::Matrix::identity();
    device->SetTransform(platform::d3d::TransformState::world, &identity);
    worldMoved = false;
}

// Sent on each call without comparing matrices; only the fact that the world moved is remembered,
// for resetWorld.
void KD3D9State::setWorld(const KMatrix& matrix) {
    if (device == nullptr) {
        return;
    }
    const platform::d3d::Matrix world = toDevice(matrix);
    device->SetTransform(platform::d3d::TransformState::world, &world);
    worldMoved = true;
}

void KD3D9State::forgetTexture(const platform::d3d::Texture* texture) {
    // A null texture would match an empty cache, so it is ruled out first. Without this step a new
    // texture created at the same address would look already bound, and bindTexture would skip it.
    if (texture != nullptr && texture == boundTexture) {
        boundTexture = nullptr;
        coordWidth = 1;
        coordHeight = 1;
        if (device != nullptr) {
            device->SetTexture(0, nullptr);
        }
    }
}

// Needs an attached device, as do the other calls below: none of them checks for null. The final
// null in the Direct3D 9 call is the shared handle, which Direct3D 8 lacks.
platform::d3d::Result KD3D9State::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                platform::d3d::Format format, platform::d3d::Pool pool,
                                                platform::d3d::Texture** texture) const {
    if (device8 != nullptr) {
        return device8->CreateTexture(width, height, levels, usage, format, pool, texture);
    }
    return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

platform::d3d::Result KD3D9State::createDepthSurface(uint32_t width, uint32_t height, platform::d3d::Format format,
                                                     platform::d3d::Surface** surface) const {
    if (device8 != nullptr) {
        return device8->CreateDepthStencilSurface(width, height, format, platform::d3d::MultiSample::none, surface);
    }
    // The extra Direct3D 9 arguments are multisample quality 0 and discard true, so the depth
    // contents need not survive once another depth surface is set.
    return device->CreateDepthStencilSurface(width, height, format, platform::d3d::MultiSample::none, 0, true, surface,
                                             nullptr);
}

void KD3D9State::setRenderTarget(platform::d3d::Surface* colour, platform::d3d::Surface* depth) const {
    if (device8 != nullptr) {
        device8->SetRenderTarget(colour, depth);
        return;
    }
    if (colour != nullptr) {
        device->SetRenderTarget(0, colour);
    }
    // In Direct3D 9 a null depth leaves the previous depth surface in place, unlike the Direct3D 8
    // call above.
    if (depth != nullptr) {
        device->SetDepthStencilSurface(depth);
    }
}

// Bypasses the cache and leaves the mip filter alone. Used on stage 0, it would make the cached
// filter and address mode disagree with the device.
void KD3D9State::setStageSampling(uint32_t stage, uint32_t stageFilter, uint32_t stageAddressMode) const {
    if (device8 != nullptr) {
        device8->SetTextureStageState(stage, platform::d3d::TextureStageState8::magFilter, stageFilter);
        device8->SetTextureStageState(stage, platform::d3d::TextureStageState8::minFilter, stageFilter);
        device8->SetTextureStageState(stage, platform::d3d::TextureStageState8::addressU, stageAddressMode);
        device8->SetTextureStageState(stage, platform::d3d::TextureStageState8::addressV, stageAddressMode);
        return;
    }
    device->SetSamplerState(stage, platform::d3d::SamplerState::magFilter, stageFilter);
    device->SetSamplerState(stage, platform::d3d::SamplerState::minFilter, stageFilter);
    device->SetSamplerState(stage, platform::d3d::SamplerState::addressU, stageAddressMode);
    device->SetSamplerState(stage, platform::d3d::SamplerState::addressV, stageAddressMode);
}

void KD3D9State::setVertexFormat(uint32_t fvf) const {
    if (device8 != nullptr) {
        // Direct3D 8 accepts an FVF code in place of a vertex shader handle, which selects the
        // fixed-function pipeline.
        device8->SetVertexShader(fvf);
        return;
    }
    device->SetFVF(fvf);
}

void KD3D9State::setBatchStream(platform::d3d::VertexBuffer* buffer, uint32_t stride) const {
    if (batchDevice8 != nullptr) {
        batchDevice8->SetStreamSource(0, buffer, stride);
        return;
    }
    // The added 0 is the byte offset into the buffer, a Direct3D 9 parameter.
    batchDevice->SetStreamSource(0, buffer, 0, stride);
}

void KD3D9State::setBatchVertexFormat(uint32_t fvf) const {
    if (batchDevice8 != nullptr) {
        batchDevice8->SetVertexShader(fvf);
        return;
    }
    batchDevice->SetFVF(fvf);
}

// The buffer lives in the default pool, so it has to be released before the device can be reset.
platform::d3d::Result KD3D9State::createBatchBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                    platform::d3d::VertexBuffer** buffer) const {
    if (batchDevice8 != nullptr) {
        return batchDevice8->CreateVertexBuffer(length, usage, fvf, platform::d3d::Pool::defaultPool, buffer);
    }
    return batchDevice->CreateVertexBuffer(length, usage, fvf, platform::d3d::Pool::defaultPool, buffer, nullptr);
}

uint32_t KD3D9State::textureFillLockFlags() const {
    // Depends on the back end and not on device8, so the answer is the same with no device
    // attached.
    return direct3D8Face ? platform::d3d::lock::discard : 0;
}
