#pragma once

namespace platform {

// Whether the processor runs AVX2 instructions; asked once, then remembered. Always false off
// x86-64.
bool cpuHasAvx2();

}  // namespace platform
