/*
 * Compares pixel words byte by byte, alpha included: with tolerance 1, 254 matches 255 but 253
 * does not.
 */
#include "support/SceneSurface.h"

#include <cstdlib>

bool nearPixel(uint32_t actual, uint32_t expected, int32_t tolerance) {
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const int32_t a = static_cast<int32_t>((actual >> shift) & 0xFFu);
        const int32_t e = static_cast<int32_t>((expected >> shift) & 0xFFu);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}
