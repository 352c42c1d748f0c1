/*
 * Keeps vertex bytes in ordinary memory and hands out a pointer into them between Lock and Unlock.
 * A second store of the same size takes turns with the first on each discarding lock, and data()
 * gives whichever is current.
 */
#include "platform/d3d/VertexBuffer.h"

#include "platform/d3d/Device.h"

namespace platform::d3d {

VertexBuffer::VertexBuffer(Device& owner, uint32_t bytes, uint32_t usageFlags, uint32_t vertexFormat, Pool memoryPool,
                           uint64_t memoryBytes)
    : Resource(owner, Ownership::application, nullptr, memoryPool, usageFlags, memoryBytes),
      length(bytes),
      fvf(vertexFormat),
      storage(bytes, 0) {
}

Result VertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    Device& owner = getDevice();
    owner.trace().note(DeviceCall::lockVertexBuffer, {offset, size, flags});
    if (const std::optional<Result> failure = owner.faults().takeFailure(DeviceCall::lockVertexBuffer)) {
        return *failure;
    }
    const bool dynamic = (getUsage() & usage::dynamic) != 0;
    if (data == nullptr || locked || ((flags & (lock::discard | lock::noOverwrite)) != 0 && !dynamic)) {
        return Result::invalidCall;
    }
    if (offset > length) {
        return Result::invalidCall;
    }
    // An offset equal to the length passes with size 0 and gets a pointer to the end, with nothing
    // to write.
    if (size == 0) {
        size = length - offset;
    }
    // Compared by subtraction because offset + size can wrap: 64 + 0xFFFFFFF0 would become 48 and
    // seem to fit.
    if (size > length - offset) {
        return Result::invalidCall;
    }
    // Reached only after every check, so a failed lock never swaps. The spare is allocated at the
    // first discard, and buffers that never discard do without it.
    if ((flags & lock::discard) != 0) {
        if (spare.size() != storage.size()) {
            spare.assign(storage.size(), 0);
        }
        storage.swap(spare);
    }
    locked = true;
    *data = storage.data() + offset;
    return Result::ok;
}

Result VertexBuffer::Unlock() {
    getDevice().trace().note(DeviceCall::unlockVertexBuffer);
    if (!locked) {
        return Result::invalidCall;
    }
    locked = false;
    return Result::ok;
}

Result VertexBuffer::GetDesc(VertexBufferDesc* desc) const {
    if (desc == nullptr) {
        return Result::invalidCall;
    }
    *desc = VertexBufferDesc{getUsage(), getPool(), length, fvf};
    return Result::ok;
}

}  // namespace platform::d3d
