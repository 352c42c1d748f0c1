/*
 * Turns a fatal signal into a crash report and then ends the process. setCrashHandler stores the
 * callback, warms up the unwinder and installs crashFilter. On a crash, crashFilter decodes the
 * signal, takes the crash lock, fills the static report arrays through collectStackModules, hands
 * them to the callback and writes the same data to standard error. The arrays have no lock of
 * their own, so they may be touched only after the crash lock is taken.
 */
#include <atomic>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include "engine/core/KEngineSystem.h"
#include "platform/crash/CrashSignals.h"
#include "platform/crash/SignalSafeWriter.h"

namespace {

struct ExceptionName {
    uint32_t code;
    const char* name;
};

// Searched from top to bottom by getExceptionName, so the order has no meaning but each code
// should appear once.
constexpr ExceptionName kExceptionNames[] = {
        {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
        {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {0x80000003, "EXCEPTION_BREAKPOINT"},
        {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
        {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
        {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
        {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
        {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
        {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
        {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
        {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
        {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
        {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
        {0x80000004, "EXCEPTION_SINGLE_STEP"},
        {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

constexpr int32_t kMaxFrames = KEngineSystem::kMaxStackFrames;
constexpr size_t kNameSize = KEngineSystem::kModuleNameSize;

// The walk also sees the frames of the signal handler above the crashed ones.
constexpr int kMaxCapturedFrames = kMaxFrames + 64;

// Atomic because the handler may load it on whichever thread crashes, while setCrashHandler stores
// it.
std::atomic<KEngineSystem::CrashCallback> crashCallback{nullptr};

// The crash lock: taken by the first crashing thread and never left. Being a plain flag, it needs
// no set-up and nothing at exit.
std::atomic_flag crashLock = ATOMIC_FLAG_INIT;

// The stack report, filled only during a crash.
char reportNames[kMaxFrames][kNameSize];
// The callback takes an array of pointers, which the two-dimensional reportNames cannot be passed
// as; crashFilter points each entry at its row.
const char* reportNamePointers[kMaxFrames];
uintptr_t reportAddresses[kMaxFrames];

// Writes the last path component of the module that holds the address, so "/usr/lib/libm.so" gives
// "libm.so". The destination must have room for kNameSize characters.
void copyModuleName(uintptr_t address, char* name) {
    Dl_info info{};
    const char* path = nullptr;
    if (dladdr(reinterpret_cast<void*>(address), &info) != 0) {
        path = info.dli_fname;
    }
    // A path without '/' is kept whole; a null path skips the loop and leaves base null.
    const char* base = path;
    for (const char* at = path; at != nullptr && *at != '\0'; ++at) {
        if (*at == '/') {
            base = at + 1;
        }
    }
    // Covers both an address in no known module and a path that ends in '/'.
    if (base == nullptr || *base == '\0') {
        base = "????";
    }
    size_t length = 0;
    // The + 1 keeps room for the terminator, so a longer name is cut to 259 characters.
    while (length + 1 < kNameSize && base[length] != '\0') {
        name[length] = base[length];
        ++length;
    }
    name[length] = '\0';
}

// Runs inside the signal handler, where stdio could wait for a lock that the crashed thread holds;
// hence the signal-safe writer. The first frameCount rows of the report arrays must be filled
// beforehand.
void writeReport(const platform::CrashSignal& crash, const char* name, int32_t frameCount) {
    platform::SignalSafeWriter out(STDERR_FILENO);
    out.text("Crash: exception ").hex(crash.exceptionCode, 8).text(" ").text(name);
    if (crash.accessViolation) {
        out.text(", data address ").hex(crash.dataAddress, 16);
    }
    out.text(", signal ").decimal(crash.signal).text("\n");
    out.text("Crash: ").decimal(frameCount).text(frameCount == 1 ? " frame\n" : " frames\n");
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        out.text("Crash: #").decimal(frame).text(" ").hex(reportAddresses[frame], 16).text(" ");
        out.text(reportNames[frame]).text("\n");
    }
}

[[noreturn]] void waitForever() {
    // pause() returns after any handled signal, so it has to be called again.
    for (;;) {
        pause();
    }
}

}  // namespace

void KEngineSystem::setCrashHandler(CrashCallback callback) {
    // Stored before the handler is installed, so that a crash right after installation already
    // finds the callback.
    crashCallback.store(callback);
    if (callback == nullptr) {
        return;
    }
    // The first walk loads the unwinder, which allocates: that must not wait for a crash.
    void* warmUp[2];
    backtrace(warmUp, 2);
    platform::installCrashSignals(crashFilter);
}

void KEngineSystem::crashFilter(int signal, siginfo_t* info, void* context) {
    // Decoding and naming use only locals, so they need no lock.
    const platform::CrashSignal crash = platform::decodeCrashSignal(signal, info, context);
    const char* const name = getExceptionName(crash.exceptionCode);
    // test_and_set returns the previous state: false for the first thread, which goes on, and true
    // for any later one, which must not overwrite the report arrays.
    if (crashLock.test_and_set(std::memory_order_acquire)) {
        waitForever();
    }
    // Starting at the faulting instruction drops the frames of the handler itself, which lie above
    // it in the walk.
    const int32_t frameCount = collectStackModules(crash.instructionAddress, 0, reportNames, reportAddresses);
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        reportNamePointers[frame] = reportNames[frame];
    }
    // Loaded once, so that the pointer tested is the pointer called even if setCrashHandler
    // changes it meanwhile.
    if (const CrashCallback callback = crashCallback.load()) {
        callback(0, crash.exceptionCode, name, crash.accessViolation, crash.dataAddress, 0, 0, frameCount,
                 reportAddresses, reportNamePointers);
    }
    writeReport(crash, name, frameCount);
    platform::endCrashedProcess(signal);
}

const char* KEngineSystem::getExceptionName(uint32_t code) {
    for (const ExceptionName& entry : kExceptionNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "UNKNOWN";
}

// Must stay out of line: inlined, __builtin_return_address(0) would give the return address of the
// caller's own frame instead of a place in the caller. Both output arrays need kMaxStackFrames
// entries.
__attribute__((noinline)) int32_t KEngineSystem::collectStackModules(uintptr_t startAddress, int32_t framesToSkip,
                                                                     char (*names)[kModuleNameSize],
                                                                     uintptr_t* addresses) {
    void* frames[kMaxCapturedFrames];
    const int captured = backtrace(frames, kMaxCapturedFrames);
    const uintptr_t wanted =
            startAddress != 0 ? startAddress : reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    int first = -1;
    // Only an exact match counts; frames before it belong to this function or to the signal
    // handler.
    for (int frame = 0; first < 0 && frame < captured; ++frame) {
        if (reinterpret_cast<uintptr_t>(frames[frame]) == wanted) {
            first = frame;
        }
    }
    if (first < 0) {
        // Without a start address there is nothing to fall back on, and skipping even one frame
        // would drop the only one known.
        if (startAddress == 0 || framesToSkip > 0) {
            return 0;
        }
        // The unwinder could not get past the signal handler: the faulting instruction is all
        // there is to report.
        addresses[0] = startAddress;
        copyModuleName(startAddress, names[0]);
        return 1;
    }
    const int skip = framesToSkip > 0 ? framesToSkip : 0;
    // With 12 frames captured and first at 5, 7 remain: skipping 7 reports none, skipping 3 starts
    // at frame 8 and reports 4. Comparing before adding also keeps a huge skip from overflowing
    // first.
    if (skip >= captured - first) {
        return 0;
    }
    first += skip;
    int32_t count = 0;
    for (int frame = first; frame < captured && count < kMaxFrames; ++frame, ++count) {
        addresses[count] = reinterpret_cast<uintptr_t>(frames[frame]);
        copyModuleName(addresses[count], names[count]);
    }
    return count;
}
