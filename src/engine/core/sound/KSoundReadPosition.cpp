/*
 * Turns a seek request into an absolute position: the origin picks the base, and one helper adds
 * the offset and clamps the result.
 */
#include "engine/core/sound/KSoundReadPosition.h"

namespace {

constexpr int kSeekSet = 0;
constexpr int kSeekCurrent = 1;
constexpr int kSeekEnd = 2;

// base + offset, kept within 0..size.
uint32_t clampedPosition(uint32_t base, int64_t offset, uint32_t size) {
    // Both limits are tested in 64 bits before the addition, so an extreme offset cannot overflow.
    // With base 10 and size 100, offset -11 gives 0 and offset 91 gives 100.
    if (offset < -int64_t{base}) {
        return 0;
    }
    if (offset > int64_t{size} - base) {
        return size;
    }
    return static_cast<uint32_t>(base + offset);
}

}  // namespace

uint32_t seekReadPosition(uint32_t position, uint32_t size, int64_t offset, int origin) {
    switch (origin) {
        case kSeekSet:
            return clampedPosition(0, offset, size);
        case kSeekCurrent:
            return clampedPosition(position, offset, size);
        case kSeekEnd:
            return clampedPosition(size, offset, size);
        default:
            return position;
    }
}
