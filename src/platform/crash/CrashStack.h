#pragma once

#include <cstddef>

#include <signal.h>

namespace platform {

// Room for the crash handler: the stack walk and module look-up need a few pages.
inline constexpr size_t kCrashStackSize = 128 * 1024;

// Gives the calling thread an alternate signal stack of kCrashStackSize for good, unless it has
// one at least that big. A stack overflow can then still be reported on this thread.
void ensureCrashStack();

// The same for the life of a worker thread: the stack it installs is taken down again, and the
// thread's previous one put back, when the scope ends.
class CrashStackScope {
public:
    CrashStackScope();
    ~CrashStackScope();
    CrashStackScope(const CrashStackScope&) = delete;
    CrashStackScope& operator=(const CrashStackScope&) = delete;

private:
    void* memory = nullptr;
    stack_t previous{};
};

}  // namespace platform
