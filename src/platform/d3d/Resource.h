#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

class Device;

// Who an object's references belong to.
enum class Ownership {
    // Made by a Create call: starts with the caller's reference, holds one on the device while
    // referenced, and deletes itself when neither a reference nor a binding is left.
    application,
    // A level of a texture: its references and bindings are the texture's.
    container,
    // The back buffer and the automatic depth surface: the device keeps them, and a reference
    // handed out (GetBackBuffer) holds one on the device.
    device,
};

// What textures, surfaces and vertex buffers share: their device, pool and usage, the texture
// memory they take, and the device's bindings beside the application's references.
class Resource : public RefCounted {
public:
    uint32_t AddRef() override;
    uint32_t Release() override;

    // The device's own hold on an object bound to it (a texture on a stage, the render target, the
    // stream source): it keeps the object alive once the application has released it, but is not
    // an application reference (a Reset only asks about those).
    void bind();
    void unbind();

    Pool getPool() const { return pool; }
    uint32_t getUsage() const { return usage; }
    Device& getDevice() const { return device; }
    // Whether the application still holds a reference.
    bool isReferenced() const;
    // Bumped by every change of the contents (an unlock or a draw), so that copies made for
    // sampling know when they are stale.
    uint64_t getGeneration() const;
    void touch();

protected:
    // parent: the texture that owns a level (Ownership::container), else null.
    Resource(Device& device, Ownership ownership, Resource* parent, Pool pool, uint32_t usage, uint64_t memoryBytes);
    ~Resource() override;

private:
    void deleteIfFree();

    Device& device;
    const Ownership ownership;
    Resource* const parent;
    const Pool pool;
    const uint32_t usage;
    const uint64_t memoryBytes;
    uint32_t binds = 0;
    uint64_t generation = 0;
};

}  // namespace platform::d3d
