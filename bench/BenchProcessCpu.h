#pragma once

#include <time.h>

namespace bench {

// CPU seconds the whole process has used so far, every thread included (a driver's too).
inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace bench
