#pragma once

#include <array>
#include <cstdint>

#include "engine/core/KObjectListable.h"
#include "platform/d3d/D3DValues.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/Surface.h"

struct KMatrix;
class KWindowD3D9;
class KGraphicD3D9;

namespace platform::d3d {
class Device;
class Device8;
class Texture;
class VertexBuffer;
}  // namespace platform::d3d

// What the pictures of one Direct3D back end share with each other and with its batches, one set
// for each of Direct3D 9 and Direct3D 8 (the two back ends are the same code on two faces of the
// device, and keep separate class-wide state): the name their messages begin with, the lists of
// their pictures and batches, the window and device they draw with (set by KGraphicD3D9::attachDevice), the window's
// own back buffer and depth surface that ending a render target puts back, the render-target
// stack, the full-screen scaling that pre-transformed batch vertices take, and a cache of the
// device states last sent (texture, filter, address mode, blending and its factors, whether the
// world transform is moved) so that a run of blits from one picture sends no state at all.
// Main thread only.
class KD3D9State {
public:
    static constexpr int32_t targetStackDepth = 4;

    // The Direct3D 9 back end's.
    static KD3D9State& get();
    // The Direct3D 8 back end's.
    static KD3D9State& direct3D8();

    KD3D9State(const char* logName, bool isDirect3D8, KObjectList& pictureList, KObjectList& batchList);
    KD3D9State(const KD3D9State&) = delete;
    KD3D9State& operator=(const KD3D9State&) = delete;

    // "D3D9" or "D3D8".
    const char* getName() const { return name; }
    bool isDirect3D8() const { return direct3D8Face; }
    KObjectList& getPictures() const { return pictures; }
    KObjectList& getBatches() const { return batches; }
    // Logs "<name>: " and the formatted text.
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    KWindowD3D9* getWindow() const { return window; }
    // Null while no Direct3D 9 window has a device: the pictures then draw and upload nothing.
    platform::d3d::Device* getDevice() const { return device; }
    // The Direct3D 8 face of the device (null for Direct3D 9), for the calls whose shape differs.
    platform::d3d::Device8* getDevice8() const { return device8; }
    void attach(KWindowD3D9* newWindow, platform::d3d::Device* newDevice, platform::d3d::Device8* newDevice8 = nullptr);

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

    // The window and device the batches draw with (set by KBatchD3D9::attachDevice; the Direct3D 8
    // window sets them itself).
    KWindowD3D9* getBatchWindow() const { return batchWindow; }
    platform::d3d::Device* getBatchDevice() const { return batchDevice; }
    void attachBatches(KWindowD3D9* newWindow, platform::d3d::Device* newDevice, platform::d3d::Device8* newDevice8) {
        batchWindow = newWindow;
        batchDevice = newDevice;
        batchDevice8 = newDevice8;
    }

    // The calls whose shape differs between the two faces of the device, on the attached device
    // (the batch calls on the batches' device).
    platform::d3d::Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        platform::d3d::Format format, platform::d3d::Pool pool,
                                        platform::d3d::Texture** texture) const;
    platform::d3d::Result createDepthSurface(uint32_t width, uint32_t height, platform::d3d::Format format,
                                             platform::d3d::Surface** surface) const;
    // Direct3D 8 sets colour and depth in one call (a null depth surface draws without one);
    // Direct3D 9 sets the colour, then the depth surface only when there is one.
    void setRenderTarget(platform::d3d::Surface* colour, platform::d3d::Surface* depth) const;
    // The filter and address states of a texture stage (sampler states in Direct3D 9).
    void setStageSampling(uint32_t stage, uint32_t filter, uint32_t addressMode) const;
    void setVertexFormat(uint32_t fvf) const;
    void setBatchVertexFormat(uint32_t fvf) const;
    void setBatchStream(platform::d3d::VertexBuffer* buffer, uint32_t stride) const;
    platform::d3d::Result createBatchBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                            platform::d3d::VertexBuffer** buffer) const;
    // The flags of the locks that fill a texture level: Direct3D 8 discards the level's contents.
    uint32_t textureFillLockFlags() const;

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
    const char* const name;
    const bool direct3D8Face;
    KObjectList& pictures;
    KObjectList& batches;
    KWindowD3D9* window = nullptr;
    platform::d3d::Device* device = nullptr;
    platform::d3d::Device8* device8 = nullptr;
    KWindowD3D9* batchWindow = nullptr;
    platform::d3d::Device* batchDevice = nullptr;
    platform::d3d::Device8* batchDevice8 = nullptr;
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
