/*
 * Translates crash signals into Windows exception codes and installs the handler that receives
 * them. decodeCrashSignal reads the registers from the signal's context, judges by the fault
 * address whether a segmentation fault was a stack overflow, and hands that to exceptionCodeFor,
 * where 0 means that no code matches. installCrashSignals registers one handler for all of
 * kCrashSignals, and crashSignalsHandledBy tells whether that handler is still in place for each
 * of them.
 */
#include "platform/crash/CrashSignals.h"

#include <ucontext.h>
#include <unistd.h>

#include "platform/crash/CrashStack.h"

namespace platform {

namespace {

// These are the values Windows itself uses for the corresponding exceptions.
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kArrayBoundsExceeded = 0xC000008C;
constexpr uint32_t kBreakpoint = 0x80000003;
constexpr uint32_t kDatatypeMisalignment = 0x80000002;
constexpr uint32_t kFltDivideByZero = 0xC000008E;
constexpr uint32_t kFltInexactResult = 0xC000008F;
constexpr uint32_t kFltInvalidOperation = 0xC0000090;
constexpr uint32_t kFltOverflow = 0xC0000091;
constexpr uint32_t kFltUnderflow = 0xC0000093;
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kInPageError = 0xC0000006;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kPrivInstruction = 0xC0000096;
constexpr uint32_t kSingleStep = 0x80000004;
constexpr uint32_t kStackOverflow = 0xC00000FD;

// A fault this close to the stack pointer hit the guard below the stack: a push or call lands
// just below it, and the first store of a frame bigger than the guard can land above it.
constexpr uintptr_t kStackReachBelow = 64 * 1024;
constexpr uintptr_t kStackReachAbove = 256 * 1024;

// A SIGFPE sent by a process, with a code such as SI_USER, matches no case and gives 0.
uint32_t floatingPointCode(int signalCode) {
    switch (signalCode) {
        case FPE_INTDIV:
            return kIntDivideByZero;
        case FPE_INTOVF:
            return kIntOverflow;
        case FPE_FLTDIV:
            return kFltDivideByZero;
        case FPE_FLTOVF:
            return kFltOverflow;
        case FPE_FLTUND:
            return kFltUnderflow;
        case FPE_FLTRES:
            return kFltInexactResult;
        case FPE_FLTINV:
            return kFltInvalidOperation;
        // FPE_FLTSUB reports a subscript out of range, hence the array bounds code among the
        // arithmetic ones.
        case FPE_FLTSUB:
            return kArrayBoundsExceeded;
        default:
            return 0;
    }
}

uint32_t busCode(int signalCode) {
    switch (signalCode) {
        case BUS_ADRALN:
            return kDatatypeMisalignment;
        case BUS_ADRERR:
        case BUS_OBJERR:
            return kInPageError;
        default:
            return 0;
    }
}

uint32_t trapCode(int signalCode) {
    switch (signalCode) {
        case TRAP_BRKPT:
        case SI_KERNEL:  // int3 on x86 reports no TRAP_ code
            return kBreakpoint;
        case TRAP_TRACE:
            return kSingleStep;
        default:
            return 0;
    }
}

struct Registers {
    uintptr_t instruction = 0;
    uintptr_t stack = 0;
};

// Without a context, or on a processor other than the two handled here, both registers stay 0,
// which nearStackPointer takes as unknown.
Registers readRegisters(const void* context) {
    Registers registers;
    if (context == nullptr) {
        return registers;
    }
    const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    registers.instruction = static_cast<uintptr_t>(machine.gregs[REG_RIP]);
    registers.stack = static_cast<uintptr_t>(machine.gregs[REG_RSP]);
#elif defined(__aarch64__)
    registers.instruction = static_cast<uintptr_t>(machine.pc);
    registers.stack = static_cast<uintptr_t>(machine.sp);
#else
    (void)machine;
#endif
    return registers;
}

bool nearStackPointer(uintptr_t address, uintptr_t stackPointer) {
    if (stackPointer == 0) {
        return false;
    }
    // The addresses are unsigned, so each side subtracts the smaller from the larger. A fault 4 KB
    // below the stack pointer is near, one 100 KB below is not, and one 100 KB above is.
    if (address <= stackPointer) {
        return stackPointer - address <= kStackReachBelow;
    }
    return address - stackPointer <= kStackReachAbove;
}

}  // namespace

uint32_t exceptionCodeFor(int signal, int signalCode, bool stackOverflow) {
    switch (signal) {
        case SIGSEGV:
            return stackOverflow ? kStackOverflow : kAccessViolation;
        case SIGFPE:
            return floatingPointCode(signalCode);
        case SIGILL:
            return signalCode == ILL_PRVOPC ? kPrivInstruction : kIllegalInstruction;
        case SIGTRAP:
            return trapCode(signalCode);
        case SIGBUS:
            return busCode(signalCode);
        default:
            return 0;
    }
}

CrashSignal decodeCrashSignal(int signal, const siginfo_t* info, const void* context) {
    CrashSignal crash;
    crash.signal = signal;
    const Registers registers = readRegisters(context);
    crash.instructionAddress = registers.instruction;
    // Without info the signal counts as sent by a process; fromKernel is then false, which also
    // keeps the null info from being read below.
    const int signalCode = info != nullptr ? info->si_code : SI_USER;
    // Only the kernel fills si_addr; a signal sent by a process carries no address.
    const bool fromKernel = signalCode > 0;
    const uintptr_t faultAddress = fromKernel ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    const bool stackOverflow = signal == SIGSEGV && fromKernel && nearStackPointer(faultAddress, registers.stack);
    crash.exceptionCode = exceptionCodeFor(signal, signalCode, stackOverflow);
    // Only an access violation carries a data address; a stack overflow does not. For a SIGSEGV
    // sent by a process the address is 0.
    if (crash.exceptionCode == kAccessViolation) {
        crash.accessViolation = true;
        crash.dataAddress = faultAddress;
    }
    return crash;
}

void installCrashSignals(CrashSignalHandler handler) {
    ensureCrashStack();
    struct sigaction action {};
    action.sa_sigaction = handler;
    // After a stack overflow the normal stack has no room for the handler's frame, so SA_ONSTACK
    // runs it on the thread's alternate stack. SA_SIGINFO makes the kernel pass the info and
    // context that decodeCrashSignal reads.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCrashSignals) {
        // The mask is completed before the first handler is installed, so whichever crash signal
        // arrives first, the others are blocked while its handler runs.
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : kCrashSignals) {
        sigaction(signal, &action, nullptr);
    }
}

bool crashSignalsHandledBy(CrashSignalHandler handler) {
    for (const int signal : kCrashSignals) {
        struct sigaction current {};
        // A null new action only queries the current one. The flag is tested before the pointer
        // because sa_sigaction may share its storage with sa_handler and is meaningful only with
        // SA_SIGINFO.
        if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) == 0 ||
            current.sa_sigaction != handler) {
            return false;
        }
    }
    return true;
}

void endCrashedProcess(int signal) {
    // Follows the shell's convention for death by signal, so SIGSEGV (11) gives 139. _exit skips
    // exit handlers and stream flushing, which could hang or fault again in a crashed process.
    _exit(128 + signal);
}

}  // namespace platform
