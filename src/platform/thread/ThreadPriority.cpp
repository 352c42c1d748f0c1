#include "platform/thread/ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

int32_t currentThreadId() {
    return static_cast<int32_t>(gettid());
}

int threadNice(int32_t threadId) {
    // -1 is a valid nice value, so only errno tells a failure apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
    return errno == 0 ? nice : 0;
}

bool setThreadNice(int32_t threadId, int nice) {
    const int clamped = std::clamp(nice, kNiceHighest, kNiceLowest);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), clamped) == 0;
}

}  // namespace platform
