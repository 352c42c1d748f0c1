#pragma once

#include <cstdint>

namespace Lark {

// The main loop runs the updates at a fixed step of application time: whatever moves, fades or
// counts down by time advances by kUpdateSeconds in each update.
inline constexpr int32_t kUpdateStepMs = 10;
// Written as its own literal: 0.001f * 10 rounds to a different float than 0.01f.
inline constexpr float kUpdateSeconds = 0.01f;

}  // namespace Lark
