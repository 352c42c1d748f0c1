#pragma once

#include <cstdint>

#include "framework/core/Color.h"

namespace Lark {

// The colour with its alpha multiplied by the factor and cut toward zero, as the widgets fade
// what they draw by an opacity. A factor that is not a number leaves the alpha 0.
Color ScaledAlpha(const Color& color, double factor);

// Into 0..1; anything that is not a number above 0 is 0. For fades and slider values.
double UnitRange(double value);

// 255 times the factor, cut toward zero: the alpha of a white tint that fades images.
int32_t AlphaOfFactor(double factor);

}  // namespace Lark
