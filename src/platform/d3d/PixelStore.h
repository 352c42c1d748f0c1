#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::d3d {

// The zero-filled memory of a surface. Large stores come straight from the kernel as pages it has
// already zeroed, in huge pages where the system grants them, so that a frame-sized surface costs a
// few page faults instead of one per 4 KiB and no pass that writes zeros over it; small ones come
// from the heap. Movable, not copyable; the memory goes with the store, except the memory of a store
// that borrows it (borrowed), which stays its owner's.
class PixelStore {
public:
    PixelStore() = default;
    explicit PixelStore(size_t bytes);
    // A store over memory of another's, which must outlive it (or the store must be replaced first).
    static PixelStore borrowed(uint8_t* bytes, size_t size);
    ~PixelStore();
    PixelStore(PixelStore&& other) noexcept;
    PixelStore& operator=(PixelStore&& other) noexcept;
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;

    uint8_t* data() { return bytes; }
    const uint8_t* data() const { return bytes; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    bool isBorrowed() const { return borrowing; }

    // From this size on the store is mapped from the kernel rather than taken from the heap.
    static constexpr size_t kMappedFrom = size_t{1} << 20;

private:
    void release();

    uint8_t* bytes = nullptr;
    size_t count = 0;
    size_t mapped = 0;
    bool borrowing = false;
};

}  // namespace platform::d3d
