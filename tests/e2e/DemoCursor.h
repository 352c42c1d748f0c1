#pragma once

#include <cstdint>

#include "e2e/Screenshot.h"

namespace e2e {

// Whether a screenshot shows the demo's pointer cursor (tools/demo/images.tsv: a light disc of
// radius 12 with its letter in the middle) centred on the point, in its normal picture (the
// picture of a pressed button is darker).
inline bool ShowsTheCursorAt(const Screenshot& shot, int32_t x, int32_t y) {
    constexpr uint32_t kDisc = 0xe0e0e0;
    constexpr int32_t kTolerance = 8;
    return shot.Shows(x - 7, y, kDisc, kTolerance) && shot.Shows(x + 7, y, kDisc, kTolerance) &&
           shot.Shows(x, y + 7, kDisc, kTolerance);
}

}  // namespace e2e
