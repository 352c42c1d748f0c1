/*
 * Answers from the compiler's built-in processor check, held in a static that is initialized once
 * even under concurrent first calls.
 */
#include "platform/system/CpuFeatures.h"

namespace platform {

bool cpuHasAvx2() {
#if defined(__x86_64__)
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

}  // namespace platform
