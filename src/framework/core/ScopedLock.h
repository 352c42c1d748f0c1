#pragma once

#include "engine/core/KEngineLock.h"

namespace Lark {

// Holds a critical section from construction to destruction, on every way out of the scope.
class ScopedLock {
public:
    explicit ScopedLock(KEngineLock::Section& section) : section(section) { KEngineLock::enter(section); }
    ~ScopedLock() { KEngineLock::leave(section); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    KEngineLock::Section& section;
};

}  // namespace Lark
