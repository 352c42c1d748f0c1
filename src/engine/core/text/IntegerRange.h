#pragma once

#include <cstdint>

// Text positions are floats that a glyph table or a caller's arguments can drive past the 32-bit
// range, where converting them to an integer is undefined. The integer forms of the text faces
// and the layout convert through these, which stop at the range's ends.

// The value truncated towards zero, held within int32; NaN gives 0.
int32_t clampToInt32(float value);
// The value held within int32, for sums of integer positions made in 64 bits.
int32_t clampToInt32(int64_t value);
