#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/Surface.h"

struct KMatrix;
class KWindowD3D9;
class KGraphicD3D9;

namespace platform::d3d {
class Device;
class Texture;
}  // namespace platform::d3d

// What the Direct3D 9 pictures share with each other and with the batches, one set for the
// process: the window and device they draw with (set by KGraphicD3D9::attachDevice), the window's
// own back buffer and depth surface that ending a render target puts back, the render-target
// stack, the full-screen scaling that pre-transformed batch vertices take, and a cache of the
// device states last sent (texture, filter, address mode, blending and its factors, whether the
// world transform is moved) so that a run of blits from one picture sends no state at all.
// Main thread only.
class KD3D9State {
public:
    static constexpr int32_t targetStackDepth = 4;

    static KD3D9State& get();

    KWindowD3D9* getWindow() const { return window; }
    // Null while no Direct3D 9 window has a device: the pictures then draw and upload nothing.
    platform::d3d::Device* getDevice() const { return device; }
    void attach(KWindowD3D9* newWindow, platform::d3d::Device* newDevice);

    // The window's own surfaces, fetched at attach and released before a reset.
    platform::d3d::Surface* getSavedBackBuffer() const { return savedBackBuffer.get(); }
    platform::d3d::Surface* getSavedDepth() const { return savedDepth.get(); }
    void fetchSavedSurfaces(bool withDepth);
    void releaseSavedSurfaces();

    // The render-target stack: the current target first, then up to three outer ones; a fifth
    // level forgets the oldest.
    KGraphicD3D9* getCurrentTarget() const { return targets[0]; }
    void pushTarget(KGraphicD3D9* target);
    // Takes the current target off; returns the one below it (now current), or none.
    KGraphicD3D9* popTarget();
    void clearTargets() { targets.fill(nullptr); }
    // Removes every entry of a picture that goes away.
    void removeTarget(const KGraphicD3D9* target);

    // Puts the device into the state the cache assumes: no texture on stage 0 (coordinate sizes 1),
    // blending off, world identity; filter, address mode and blend factors unknown.
    void resetCache();
    // Each sends its state only when it differs from the cached one.
    void bindTexture(platform::d3d::Texture* texture, float width, float height);
    void unbindTexture() { bindTexture(nullptr, 1, 1); }
    // Sends SetTexture(0, null) whatever the cache holds, and forgets the bound texture.
    void clearTexture();
    void setFilter(uint32_t filter);
    void setAddressMode(uint32_t mode);
    void setBlending(bool on);
    void setBlendFactors(uint32_t source, uint32_t destination);
    // The identity world, when a blit moved it.
    void resetWorld();
    // A blit's world matrix; the world counts as moved.
    void setWorld(const KMatrix& matrix);
    bool isWorldMoved() const { return worldMoved; }
    // The window set the identity world itself.
    void noteWorldIdentity() { worldMoved = false; }
    // A texture that is released is no longer the bound one (its address may come back).
    void forgetTexture(const platform::d3d::Texture* texture);
    platform::d3d::Texture* getBoundTexture() const { return boundTexture; }
    float getCoordWidth() const { return coordWidth; }
    float getCoordHeight() const { return coordHeight; }

    // The full-screen scaling of pre-transformed batch vertices: the window's inside the window,
    // none inside a render target.
    struct BatchScaling {
        float scale = 1;
        bool scaled = false;
        float offsetX = 0;
        float offsetY = 0;
    };
    const BatchScaling& getBatchScaling() const { return batchScaling; }
    void setBatchScaling(const BatchScaling& scaling) { batchScaling = scaling; }

private:
    KWindowD3D9* window = nullptr;
    platform::d3d::Device* device = nullptr;
    platform::d3d::Ref<platform::d3d::Surface> savedBackBuffer;
    platform::d3d::Ref<platform::d3d::Surface> savedDepth;
    std::array<KGraphicD3D9*, targetStackDepth> targets{};

    platform::d3d::Texture* boundTexture = nullptr;
    float coordWidth = 1;
    float coordHeight = 1;
    int64_t filter = -1;
    int64_t addressMode = -1;
    int64_t sourceBlend = -1;
    int64_t destinationBlend = -1;
    bool blending = false;
    bool worldMoved = false;
    BatchScaling batchScaling;
};
