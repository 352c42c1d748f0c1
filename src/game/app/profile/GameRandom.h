#pragma once

#include <cstdint>

// The game logic's random numbers. Every value is stored while a play-through is recorded, and a
// replay answers each request with the next stored value instead of drawing, so that it repeats
// the play-through exactly as long as the same requests come in the same order.
namespace Lark {

// 0 to n - 1; n must be at least 1. A replayed value is truncated toward zero and kept in that
// range (values the recorder wrote always are).
int32_t GameRandomInt(int32_t n);
// 0 to max, both ends included. A replayed value is kept in that range; one that is not a number
// reads as 0.
float GameRandomFloat(float max);

}  // namespace Lark
