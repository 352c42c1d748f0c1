#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/D3DRecords.h"
#include "platform/d3d/Resource.h"

namespace platform::d3d {

// Vertices in device memory that DrawPrimitive reads through SetStreamSource.
class VertexBuffer final : public Resource {
public:
    VertexBuffer(Device& device, uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, uint64_t memoryBytes);

    // size 0 locks from the offset to the end. With lock::discard (dynamic buffers only) the
    // caller gets fresh storage whose contents are undefined (here: what that storage held two
    // discards ago); with lock::noOverwrite it promises not to touch vertices a draw still uses,
    // and gets the same storage. Fails while locked and for a range outside the buffer.
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result Unlock();
    Result GetDesc(VertexBufferDesc* desc) const;

    const uint8_t* data() const { return storage.data(); }
    uint32_t getLength() const { return length; }
    bool isLocked() const { return locked; }

private:
    const uint32_t length;
    const uint32_t fvf;
    bool locked = false;
    std::vector<uint8_t> storage;
    std::vector<uint8_t> spare;
};

}  // namespace platform::d3d
