#pragma once

#include <cstdint>

namespace platform {

// Linux keeps a nice value per thread, from -20 (most favoured) to 19.
inline constexpr int kNiceLowest = 19;
inline constexpr int kNiceHighest = -20;

// The kernel's id of the calling thread.
int32_t currentThreadId();

// The nice value of a thread; 0 when it cannot be read.
int threadNice(int32_t threadId);

// Sets the nice value of a thread, clamped to the valid range. Raising a thread above its
// current value needs a privilege most players lack: false then, and nothing changes.
bool setThreadNice(int32_t threadId, int nice);

}  // namespace platform
