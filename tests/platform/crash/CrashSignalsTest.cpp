/*
 * Checks how a POSIX signal becomes a Windows-style exception code and a crash record. The first
 * test feeds signal, signal code and a ready-made stack overflow flag straight to
 * exceptionCodeFor. The second builds a siginfo_t and a ucontext_t by hand and lets
 * decodeCrashSignal work out the overflow itself from the fault address and the stack pointer. The
 * last passes no context at all. No signal is raised, so the cases run in the ordinary test
 * process.
 */
#include <csignal>
#include <cstdint>

#include <gtest/gtest.h>
#include <ucontext.h>

#include "platform/crash/CrashSignals.h"

namespace {

struct SignalCase {
    int signal;
    int signalCode;
    // An input, not an expectation: exceptionCodeFor is told whether the fault was an overflow.
    // For SIGSEGV with SEGV_MAPERR, false gives 0xC0000005 and true gives 0xC00000FD.
    bool stackOverflow;
    // 0 is expected where the pair has no exception code, such as SIGFPE sent with SI_USER.
    uint32_t code;
};

TEST(CrashSignals, SignalsMapToWindowsExceptionCodes) {
    const SignalCase cases[] = {
            {SIGSEGV, SEGV_MAPERR, false, 0xC0000005},
            {SIGSEGV, SEGV_ACCERR, false, 0xC0000005},
            {SIGSEGV, SI_KERNEL, false, 0xC0000005},
            {SIGSEGV, SEGV_MAPERR, true, 0xC00000FD},
            {SIGSEGV, SEGV_ACCERR, true, 0xC00000FD},
            {SIGFPE, FPE_INTDIV, false, 0xC0000094},
            {SIGFPE, FPE_INTOVF, false, 0xC0000095},
            {SIGFPE, FPE_FLTDIV, false, 0xC000008E},
            {SIGFPE, FPE_FLTOVF, false, 0xC0000091},
            {SIGFPE, FPE_FLTUND, false, 0xC0000093},
            {SIGFPE, FPE_FLTRES, false, 0xC000008F},
            {SIGFPE, FPE_FLTINV, false, 0xC0000090},
            {SIGFPE, FPE_FLTSUB, false, 0xC000008C},
            {SIGFPE, SI_USER, false, 0},
            {SIGILL, ILL_PRVOPC, false, 0xC0000096},
            {SIGILL, ILL_ILLOPC, false, 0xC000001D},
            {SIGILL, ILL_ILLOPN, false, 0xC000001D},
            {SIGILL, ILL_BADSTK, false, 0xC000001D},
            {SIGTRAP, TRAP_BRKPT, false, 0x80000003},
            {SIGTRAP, SI_KERNEL, false, 0x80000003},
            {SIGTRAP, TRAP_TRACE, false, 0x80000004},
            {SIGTRAP, SI_USER, false, 0},
            {SIGBUS, BUS_ADRALN, false, 0x80000002},
            {SIGBUS, BUS_ADRERR, false, 0xC0000006},
            {SIGBUS, BUS_OBJERR, false, 0xC0000006},
            {SIGBUS, SI_USER, false, 0},
            {SIGABRT, SI_USER, false, 0},
            // Only a segmentation fault can be a stack overflow.
            {SIGBUS, BUS_ADRERR, true, 0xC0000006},
    };
    for (const SignalCase& entry : cases) {
        EXPECT_EQ(platform::exceptionCodeFor(entry.signal, entry.signalCode, entry.stackOverflow), entry.code)
                << "signal " << entry.signal << " code " << entry.signalCode;
    }
}

struct FaultCase {
    const char* what;
    int signal;
    int signalCode;
    uintptr_t faultAddress;
    uint32_t code;
    bool accessViolation;
    // Stays 0 unless accessViolation is true, and also for a SIGSEGV with SI_USER, whose siginfo_t
    // carries no fault address.
    uintptr_t dataAddress;
};

// Overflow cases are placed relative to this value: 8 bytes below and 100 KiB above it count as
// overflow, 1 MiB below it is a plain access violation.
constexpr uintptr_t kStackPointer = 0x7ffc00100000;
// Doubles as the fault address of the division case, since SIGFPE reports the failing instruction
// there; dataAddress must still be 0.
constexpr uintptr_t kInstruction = 0x55550000abcd;

TEST(CrashSignals, DecodingTakesTheAddressOfAccessViolationsOnly) {
    const FaultCase cases[] = {
            {"null record field", SIGSEGV, SEGV_MAPERR, 0x28, 0xC0000005, true, 0x28},
            {"wild pointer", SIGSEGV, SEGV_ACCERR, 0x7f0000001000, 0xC0000005, true, 0x7f0000001000},
            {"sent by a process", SIGSEGV, SI_USER, 0x1234, 0xC0000005, true, 0},
            {"push below the stack", SIGSEGV, SEGV_MAPERR, kStackPointer - 8, 0xC00000FD, false, 0},
            {"probe at the stack pointer", SIGSEGV, SEGV_ACCERR, kStackPointer, 0xC00000FD, false, 0},
            {"first store of a big frame", SIGSEGV, SEGV_ACCERR, kStackPointer + 100 * 1024, 0xC00000FD, false, 0},
            {"far below the stack", SIGSEGV, SEGV_MAPERR, kStackPointer - 1024 * 1024, 0xC0000005, true,
             kStackPointer - 1024 * 1024},
            {"division", SIGFPE, FPE_INTDIV, kInstruction, 0xC0000094, false, 0},
            {"misaligned", SIGBUS, BUS_ADRALN, 0x1001, 0x80000002, false, 0},
    };
    for (const FaultCase& entry : cases) {
        siginfo_t info{};
        info.si_signo = entry.signal;
        info.si_code = entry.signalCode;
        info.si_addr = reinterpret_cast<void*>(entry.faultAddress);
        ucontext_t context{};
        // The register names exist only on x86-64, and greg_t is signed, hence the casts.
        context.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(kInstruction);
        context.uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(kStackPointer);
        const platform::CrashSignal crash = platform::decodeCrashSignal(entry.signal, &info, &context);
        EXPECT_EQ(crash.signal, entry.signal) << entry.what;
        EXPECT_EQ(crash.exceptionCode, entry.code) << entry.what;
        EXPECT_EQ(crash.accessViolation, entry.accessViolation) << entry.what;
        EXPECT_EQ(crash.dataAddress, entry.dataAddress) << entry.what;
        // Must come from the saved RIP, not from si_addr: the null record field case faults at
        // 0x28 yet expects kInstruction.
        EXPECT_EQ(crash.instructionAddress, kInstruction) << entry.what;
    }
}

TEST(CrashSignals, DecodingWithoutContextKnowsNoInstruction) {
    siginfo_t info{};
    info.si_code = SEGV_MAPERR;
    // Without a context there is no stack pointer to compare with, so the fault is expected to
    // stay an access violation.
    const platform::CrashSignal crash = platform::decodeCrashSignal(SIGSEGV, &info, nullptr);
    EXPECT_EQ(crash.exceptionCode, 0xC0000005u);
    EXPECT_EQ(crash.instructionAddress, 0u);
}

}  // namespace
