#pragma once

#include <cstdint>

namespace platform {

// A window of the window stand-in, known to the engine only by this opaque handle.
struct WindowRecord;
using WindowHandle = WindowRecord*;

// Message parameters are 32 bits wide, as the window procedures read them ("the high word of
// wParam").
using WParam = uint32_t;
using LParam = int32_t;

}  // namespace platform
