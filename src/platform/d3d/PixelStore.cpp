#include "platform/d3d/PixelStore.h"

#include <cstdlib>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace platform::d3d {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

PixelStore::PixelStore(size_t size) : count(size) {
    if (size == 0) {
        return;
    }
    if (size < kMappedFrom) {
        bytes = static_cast<uint8_t*>(std::calloc(size, 1));
        if (bytes == nullptr) {
            throw std::bad_alloc();
        }
        return;
    }
    // One huge page more than needed, so that the store can start on a huge page's boundary.
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    const size_t reserved = rounded + kHugePage;
    void* const area = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    // The unaligned head and the tail beyond the rounded size go back at once.
    if (aligned > start) {
        munmap(area, aligned - start);
    }
    const size_t tail = reserved - (aligned - start) - rounded;
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    }
    bytes = reinterpret_cast<uint8_t*>(aligned);
    mapped = rounded;
    // Only advice: where the system grants no huge pages the store keeps small ones.
    madvise(bytes, mapped, MADV_HUGEPAGE);
}

PixelStore PixelStore::borrowed(uint8_t* bytes, size_t size) {
    PixelStore store;
    store.bytes = bytes;
    store.count = size;
    store.borrowing = true;
    return store;
}

PixelStore::~PixelStore() {
    release();
}

PixelStore::PixelStore(PixelStore&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)),
      count(std::exchange(other.count, 0)),
      mapped(std::exchange(other.mapped, 0)),
      borrowing(std::exchange(other.borrowing, false)) {
}

PixelStore& PixelStore::operator=(PixelStore&& other) noexcept {
    if (this != &other) {
        release();
        bytes = std::exchange(other.bytes, nullptr);
        count = std::exchange(other.count, 0);
        mapped = std::exchange(other.mapped, 0);
        borrowing = std::exchange(other.borrowing, false);
    }
    return *this;
}

void PixelStore::release() {
    if (borrowing) {
        // The owner frees it.
    } else if (mapped != 0) {
        munmap(bytes, mapped);
    } else {
        std::free(bytes);
    }
    bytes = nullptr;
    count = 0;
    mapped = 0;
    borrowing = false;
}

}  // namespace platform::d3d
