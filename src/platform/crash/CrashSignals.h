#pragma once

#include <cstdint>

#include <signal.h>

namespace platform {

// A crash signal told in the terms of the Windows exception codes.
struct CrashSignal {
    int signal = 0;
    uint32_t exceptionCode = 0;  // 0 when the signal has no Windows counterpart
    bool accessViolation = false;
    uintptr_t dataAddress = 0;         // the address touched, for access violations only
    uintptr_t instructionAddress = 0;  // where the thread stopped; 0 when unknown
};

using CrashSignalHandler = void (*)(int signal, siginfo_t* info, void* context);

// The signals that count as a crash: SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGTRAP.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

// Installs the handler for every crash signal, run on the thread's alternate stack with all crash
// signals blocked (a fault inside the handler then ends the process instead of re-entering it).
// Gives the calling thread an alternate stack when it has none big enough.
void installCrashSignals(CrashSignalHandler handler);

// True when the handler is the one installed for every crash signal.
bool crashSignalsHandledBy(CrashSignalHandler handler);

// The Windows exception code of a signal and its si_code. A segmentation fault by the stack
// pointer is a stack overflow.
uint32_t exceptionCodeFor(int signal, int signalCode, bool stackOverflow);

// Reads what the kernel reported. Async-signal-safe.
CrashSignal decodeCrashSignal(int signal, const siginfo_t* info, const void* context);

// Ends the process at once with status 128 + signal, running no exit-time clean-up.
[[noreturn]] void endCrashedProcess(int signal);

}  // namespace platform
