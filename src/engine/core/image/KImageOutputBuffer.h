#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The growing output of an encoder. The array is allocated with new[], so the caller of an
// encode takes it over with release() and frees it with delete[]. Encoded sizes are 32-bit, so
// the array never grows beyond 4 GiB - 1; when it cannot grow, appending fails instead of
// dropping bytes.
class KImageOutputBuffer {
public:
    static constexpr uint64_t kMaxCapacity = 0xFFFFFFFFu;

    // Starts with the given capacity (at most kMaxCapacity), its bytes set to fill when given.
    // When memory runs out the buffer has no storage.
    explicit KImageOutputBuffer(uint64_t capacity, std::optional<uint8_t> fill = std::nullopt);
    ~KImageOutputBuffer();
    KImageOutputBuffer(const KImageOutputBuffer&) = delete;
    KImageOutputBuffer& operator=(const KImageOutputBuffer&) = delete;

    bool hasStorage() const { return storage != nullptr; }
    uint8_t* data() const { return storage; }
    uint32_t capacity() const { return capacityBytes; }
    // Bytes written so far.
    uint32_t count() const { return countBytes; }
    // For writers that fill data() directly; at most capacity().
    void setCount(uint32_t written);

    // Appends bytes, growing the array when they do not fit.
    [[nodiscard]] bool append(const uint8_t* bytes, size_t length);
    // Makes room for at least minimumCapacity bytes, keeping the bytes written so far.
    [[nodiscard]] bool grow(uint64_t minimumCapacity);

    // Hands over the whole array (count() bytes of it are written) and leaves the buffer empty.
    uint8_t* release();

private:
    uint8_t* storage = nullptr;
    uint32_t capacityBytes = 0;
    uint32_t countBytes = 0;
};
