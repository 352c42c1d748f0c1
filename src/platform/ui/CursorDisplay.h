#pragma once

#include <cstdint>

namespace platform {

// The system cursor's display count: the cursor shows while the count is 0 or more. Each call
// moves the count by one and returns the new value.
int32_t showCursor(bool show);

}  // namespace platform
