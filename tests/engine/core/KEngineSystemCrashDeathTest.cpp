/*
 * Checks that a fault is reported as a Windows-style exception, to the installed callback and on
 * standard error, and that the process then exits with 128 plus the signal number. The crashes
 * happen in death-test child processes, on the calling thread or on an engine thread, and the
 * parent matches the exit code and the text. The crash functions store their faulting function in
 * crashingFunction beforehand, so that the callback can tell whether the first frame lies there.
 * Further tests cover the frame limit, two threads crashing together and a missing callback.
 */
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/KEngineSystem.h"
#include "engine/core/KEngineThread.h"
#include "platform/crash/CrashSignals.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

// The crashing code below is left uninstrumented, so that the fault itself reaches the handler
// instead of a sanitizer report.
#define CRASHING __attribute__((noinline, no_sanitize("address", "undefined")))

// Where the crash is expected to happen; the callback checks that the first frame lies in it.
std::atomic<uintptr_t> crashingFunction{0};
// The size of a function is not known at run time, so an address this close after its start counts
// as inside it.
constexpr uintptr_t kFunctionReach = 4096;

CRASHING void writeThroughNullRecord() {
    // Volatile on the pointer as well as on the data keeps the compiler from seeing the null and
    // dropping the write.
    volatile int* volatile record = nullptr;
    record[10] = 1;  // the field at offset 0x28 of a record that is not there
}

CRASHING void divideByZero() {
    // Volatile here keeps the division from being worked out or removed at compile time; the
    // volatile quotient keeps its result in use.
    volatile int zero = 0;
    volatile int quotient = 7 / zero;
    (void)quotient;
}

// Puts 101 calls of itself on the stack for a depth of 100, more than the 40 frames a report
// holds, before the write faults.
CRASHING int recurseThenWriteThroughNull(int depth) {
    if (depth == 0) {
        writeThroughNullRecord();
        return 0;
    }
    int result = recurseThenWriteThroughNull(depth - 1);
    asm volatile("" : "+r"(result));  // keeps the call from becoming a jump
    return result + 1;
}

// Volatile, so the compiler has to assume that the recursion can end.
volatile bool keepRecursing = true;

CRASHING int recurseWithoutEnd(int depth) {
    // A kilobyte per call uses up the stack quickly. The array is written before the call and read
    // after it, so each level has to keep its own.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (!keepRecursing) {
        return 0;
    }
    int result = recurseWithoutEnd(depth + 1);
    asm volatile("" : "+r"(result));
    return result + frame[0];
}

#undef CRASHING

void crashByNullWrite() {
    crashingFunction = reinterpret_cast<uintptr_t>(&writeThroughNullRecord);
    writeThroughNullRecord();
}

void crashByDivision() {
    crashingFunction = reinterpret_cast<uintptr_t>(&divideByZero);
    divideByZero();
}

void crashDeepInRecursion() {
    // The fault happens in the innermost function, not in the recursion that leads to it.
    crashingFunction = reinterpret_cast<uintptr_t>(&writeThroughNullRecord);
    recurseThenWriteThroughNull(100);
}

void overflowTheStack() {
    crashingFunction = reinterpret_cast<uintptr_t>(&recurseWithoutEnd);
    recurseWithoutEnd(0);
}

// The function pointer travels as the thread's user data and is cast back inside the lambda, which
// captures nothing. Waiting keeps the caller from going on before the crash has ended the process.
void runOnEngineThread(void (*crash)()) {
    KEngineThread thread;
    thread.start([](void* userData, int32_t) { reinterpret_cast<void (*)()>(userData)(); },
                 reinterpret_cast<void*>(crash), 0);
    thread.wait();
}

// Writes what it was given as one line on standard error, where the death test reads it.
void reportingCallback(int32_t reserved, uint32_t code, const char* name, bool accessViolation, uintptr_t dataAddress,
                       int32_t reserved2, int32_t reserved3, int32_t frameCount, const uintptr_t* addresses,
                       const char* const* moduleNames) {
    const uintptr_t start = crashingFunction.load();
    // The frame count is tested before the first address is read. The comparison with start comes
    // before the subtraction, which is unsigned and would wrap to a huge number for a lower
    // address.
    const bool inCrashingFunction = frameCount > 0 && addresses[0] >= start && addresses[0] - start < kFunctionReach;
    char line[512];
    // table-name compares pointers, not text: the name passed in has to be the very string that
    // getExceptionName returns for the code.
    const int length = std::snprintf(
            line, sizeof line,
            "callback: code=0x%08X name=%s table-name=%s av=%d address=0x%llx frames=%d first-frame=%s module=%s "
            "reserved=%d,%d,%d\n",
            code, name, name == KEngineSystem::getExceptionName(code) ? "yes" : "no", accessViolation ? 1 : 0,
            static_cast<unsigned long long>(dataAddress), frameCount,
            inCrashingFunction ? "crashing-function" : "elsewhere", frameCount > 0 ? moduleNames[0] : "(none)",
            reserved, reserved2, reserved3);
    if (length > 0) {
        // Hands the finished line to the system in one call, without going through stdio.
        const ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
        (void)written;
    }
}

struct CrashCase {
    const char* name;
    void (*crash)();
    bool onEngineThread;
    // The expected exit code is 128 plus this: 139 for signal 11, 136 for signal 8.
    int signal;
    std::vector<std::string> expected;  // parts of standard error
};

class KEngineSystemCrashDeathTest : public testing::TestWithParam<CrashCase> {
protected:
    // In this style the child runs the test program afresh instead of going on from a fork, which
    // suits tests that start threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs in the child, so the handler is not installed in the test process itself.
void crashWithHandler(const CrashCase& crashCase) {
    KEngineSystem::setCrashHandler(reportingCallback);
    if (crashCase.onEngineThread) {
        runOnEngineThread(crashCase.crash);
    } else {
        crashCase.crash();
    }
}

// Each part has to occur somewhere in the text; their order is not checked.
testing::Matcher<const std::string&> containsAll(const std::vector<std::string>& parts) {
    std::vector<testing::Matcher<const std::string&>> matchers;
    for (const std::string& part : parts) {
        matchers.push_back(HasSubstr(part));
    }
    return testing::AllOfArray(matchers);
}

TEST_P(KEngineSystemCrashDeathTest, ReportsToTheCallbackAndStandardErrorThenExits) {
    const CrashCase& crashCase = GetParam();
    EXPECT_EXIT(crashWithHandler(crashCase), testing::ExitedWithCode(128 + crashCase.signal),
                containsAll(crashCase.expected));
}

// Expected texts break off where the frame count may vary. A data address is reported only for an
// access violation: the stack overflow also arrives as SIGSEGV, but has its own code, av=0 and
// address 0. The deep recursion has to stay third, because a test below picks it by index.
const CrashCase kCrashCases[] = {
        {"NullWrite",
         crashByNullWrite,
         false,
         SIGSEGV,
         {"callback: code=0xC0000005 name=EXCEPTION_ACCESS_VIOLATION table-name=yes av=1 address=0x28 frames=",
          "first-frame=crashing-function module=engine_tests reserved=0,0,0\n",
          "Crash: exception 0xC0000005 EXCEPTION_ACCESS_VIOLATION, data address 0x0000000000000028, signal 11\n",
          " engine_tests\n"}},
        {"IntegerDivisionByZero",
         crashByDivision,
         false,
         SIGFPE,
         {"callback: code=0xC0000094 name=EXCEPTION_INT_DIVIDE_BY_ZERO table-name=yes av=0 address=0x0 frames=",
          "first-frame=crashing-function module=engine_tests reserved=0,0,0\n",
          "Crash: exception 0xC0000094 EXCEPTION_INT_DIVIDE_BY_ZERO, signal 8\n", " engine_tests\n"}},
        {"DeepRecursionReportsFortyFrames",
         crashDeepInRecursion,
         false,
         SIGSEGV,
         {"av=1 address=0x28 frames=40 first-frame=crashing-function module=engine_tests",
          "Crash: exception 0xC0000005 EXCEPTION_ACCESS_VIOLATION", "Crash: 40 frames\n", "Crash: #39 0x"}},
        {"NullWriteOnEngineThread",
         crashByNullWrite,
         true,
         SIGSEGV,
         {"callback: code=0xC0000005 name=EXCEPTION_ACCESS_VIOLATION table-name=yes av=1 address=0x28 frames=",
          "first-frame=crashing-function module=engine_tests",
          "Crash: exception 0xC0000005 EXCEPTION_ACCESS_VIOLATION, data address 0x0000000000000028, signal 11\n"}},
        {"StackOverflowOnEngineThread",
         overflowTheStack,
         true,
         SIGSEGV,
         {"callback: code=0xC00000FD name=EXCEPTION_STACK_OVERFLOW table-name=yes av=0 address=0x0 frames=40 "
          "first-frame=crashing-function module=engine_tests",
          "Crash: exception 0xC00000FD EXCEPTION_STACK_OVERFLOW, signal 11\n", "Crash: 40 frames\n"}},
};

INSTANTIATE_TEST_SUITE_P(Crashes, KEngineSystemCrashDeathTest, testing::ValuesIn(kCrashCases),
                         [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

// Frames are numbered from 0, so #39 is the fortieth. The case is taken from the table directly
// because GetParam has no value in a TEST_F.
TEST_F(KEngineSystemCrashDeathTest, DeepRecursionReportsNoFortyFirstFrame) {
    EXPECT_EXIT(crashWithHandler(kCrashCases[2]), testing::ExitedWithCode(128 + SIGSEGV),
                AllOf(HasSubstr("Crash: #39 "), Not(HasSubstr("Crash: #40 "))));
}

// Never reset; the crash happens in a child process, where it starts at 0.
std::atomic<int> threadsReady{0};

void crashTogether(void*, int32_t) {
    ++threadsReady;
    // Spins instead of sleeping, so that both threads reach the fault as nearly together as
    // possible.
    while (threadsReady.load() < 2) {
    }
    writeThroughNullRecord();
}

// crashingFunction is not set here, so a report would call the first frame "elsewhere"; the test
// only counts reports.
void crashTwoThreadsAtOnce() {
    KEngineSystem::setCrashHandler(reportingCallback);
    KEngineThread first;
    KEngineThread second;
    first.start(crashTogether, nullptr, 0);
    second.start(crashTogether, nullptr, 0);
    first.wait();
    second.wait();
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Each search starts one character after the last match, so overlapping matches would count
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(KEngineSystemCrashDeathTest, OnlyTheFirstOfTwoCrashingThreadsReports) {
    EXPECT_EXIT(crashTwoThreadsAtOnce(), testing::ExitedWithCode(128 + SIGSEGV),
                testing::Truly([](const std::string& output) {
                    // One callback line and one exception line: the second thread must add
                    // neither.
                    return countOf(output, "callback: ") == 1 && countOf(output, "Crash: exception ") == 1;
                }));
}

void crashWithoutHandler() {
    KEngineSystem::setCrashHandler(nullptr);
    writeThroughNullRecord();
}

TEST_F(KEngineSystemCrashDeathTest, WithoutCallbackNoHandlerIsInstalled) {
    KEngineSystem::setCrashHandler(nullptr);
    // Checked in the test process itself, before the child shows the same by crashing.
    EXPECT_FALSE(platform::crashSignalsHandledBy(KEngineSystem::crashFilter));
    // Accepts any ending except the handler's own exit code 139. Normally the signal itself kills
    // the child, so it does not exit at all.
    EXPECT_EXIT(
            crashWithoutHandler(),
            [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGSEGV); },
            Not(HasSubstr("Crash: exception")));
}

}  // namespace
