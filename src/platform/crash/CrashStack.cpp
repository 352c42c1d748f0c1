#include "platform/crash/CrashStack.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

size_t pageSize() {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : 4096;
}

// The mapping is one guard page (so an overflow of the handler faults instead of writing into
// the neighbouring mapping) followed by the stack.
size_t mappingSize() {
    return pageSize() + kCrashStackSize;
}

bool hasBigEnoughStack(stack_t& current) {
    if (sigaltstack(nullptr, &current) != 0) {
        return false;
    }
    return (current.ss_flags & SS_DISABLE) == 0 && current.ss_size >= kCrashStackSize;
}

void* mapStack() {
    void* const mapping =
            mmap(nullptr, mappingSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    mprotect(mapping, pageSize(), PROT_NONE);
    return mapping;
}

bool useStack(void* mapping) {
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(mapping) + pageSize();
    stack.ss_size = kCrashStackSize;
    stack.ss_flags = 0;
    return sigaltstack(&stack, nullptr) == 0;
}

// Gives the thread a fresh alternate stack unless it has a big enough one; returns the mapping
// it installed, or nullptr when it installed none. previous receives the stack in place before.
void* installStack(stack_t& previous) {
    if (hasBigEnoughStack(previous)) {
        return nullptr;
    }
    void* const mapping = mapStack();
    if (mapping != nullptr && !useStack(mapping)) {
        munmap(mapping, mappingSize());
        return nullptr;
    }
    return mapping;
}

}  // namespace

void ensureCrashStack() {
    stack_t previous{};
    // A stack installed here stays until the process ends.
    installStack(previous);
}

CrashStackScope::CrashStackScope() {
    memory = installStack(previous);
}

CrashStackScope::~CrashStackScope() {
    if (memory == nullptr) {
        return;
    }
    if ((previous.ss_flags & SS_DISABLE) != 0) {
        previous = stack_t{};
        previous.ss_flags = SS_DISABLE;
    }
    sigaltstack(&previous, nullptr);
    munmap(memory, mappingSize());
}

}  // namespace platform
