#pragma once

#include <cstdint>

namespace Lark {

// A float or double cut toward zero to an int, as the drawing code turns fractional values into
// pixels: values beyond the int range saturate, NaN gives 0, so no value read from data can make
// the conversion undefined.
int32_t TruncateToInt(double value);

// A sum or difference of ints, made in 64 bits, held to the int range.
int32_t ClampToInt(int64_t value);

}  // namespace Lark
