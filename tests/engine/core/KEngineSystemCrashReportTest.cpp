/*
 * Checks what a crash report is built from in KEngineSystem: the name given to an exception code,
 * and the stack walk that fills a list of module names and return addresses. Most stack tests go
 * through collectAfterRecursion, which builds a stack of known depth and collects from its
 * innermost frame into a StackReport; the rest hand the collector a start address directly. The
 * expected addresses follow from the shape of that recursion, so its call sites and the tests
 * depend on each other.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KEngineSystem.h"

namespace {

struct NamedCode {
    uint32_t code;
    const char* name;
};

TEST(KEngineSystemCrashReport, ExceptionCodesAreNamedByTheTable) {
    const NamedCode cases[] = {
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
            // Anything else, the table's end marker included.
            {0, "UNKNOWN"},
            {0xFFFFFFFF, "UNKNOWN"},
            {0xC0000004, "UNKNOWN"},
            {0x80000001, "UNKNOWN"},
            {0xC00000FE, "UNKNOWN"},
            {0x00000005, "UNKNOWN"},
    };
    for (const NamedCode& entry : cases) {
        // EXPECT_STREQ compares the characters, not the pointers, and a null result would fail, so
        // an unlisted code has to yield the text "UNKNOWN".
        EXPECT_STREQ(KEngineSystem::getExceptionName(entry.code), entry.name) << std::hex << entry.code;
    }
}

// Entry i of both arrays describes the same frame, and only the first count entries are
// meaningful. The array sizes must match the collector's own limits, since it receives bare arrays
// without a length.
struct StackReport {
    char names[KEngineSystem::kMaxStackFrames][KEngineSystem::kModuleNameSize] = {};
    uintptr_t addresses[KEngineSystem::kMaxStackFrames] = {};
    int32_t count = 0;
};

// Kept out of every interprocedural optimisation, so each recursive call returns to one place.
__attribute__((noipa)) void collectAfterRecursion(int depth, int32_t framesToSkip, StackReport& report,
                                                  StackReport* second = nullptr, int32_t secondSkip = 0) {
    // A depth of 3 leaves four frames of this function on the stack, three of which return into
    // the function itself.
    if (depth > 0) {
        collectAfterRecursion(depth - 1, framesToSkip, report, second, secondSkip);
        asm volatile("");  // keeps the call from becoming a jump
        return;
    }
    report.count = KEngineSystem::collectStackModules(0, framesToSkip, report.names, report.addresses);
    if (second != nullptr) {
        second->count = KEngineSystem::collectStackModules(0, secondSkip, second->names, second->addresses);
    }
}

TEST(KEngineSystemCrashReport, AShallowStackIsReportedWithItsModules) {
    StackReport report;
    collectAfterRecursion(3, 0, report);
    // Five frames are certain at depth 3, and the runner's own frames follow them. Staying below
    // the maximum shows that the walk reached the end of the stack and was not cut.
    ASSERT_GE(report.count, 5);
    EXPECT_LT(report.count, KEngineSystem::kMaxStackFrames);
    for (int32_t frame = 0; frame < 5; ++frame) {
        EXPECT_STREQ(report.names[frame], "engine_tests") << frame;
    }
    // Innermost first: the call that collected, three recursive calls, then the test itself.
    EXPECT_NE(report.addresses[0], report.addresses[1]);
    // Frames 1 to 3 return to the one recursive call site, while frame 0 returns behind the
    // collector call and frame 4 into the test body.
    EXPECT_EQ(report.addresses[1], report.addresses[2]);
    EXPECT_EQ(report.addresses[2], report.addresses[3]);
    EXPECT_NE(report.addresses[3], report.addresses[4]);
    for (int32_t frame = 0; frame < report.count; ++frame) {
        EXPECT_GT(std::string(report.names[frame]).size(), 0u) << frame;
    }
}

TEST(KEngineSystemCrashReport, ADeepStackIsCutAtFortyFrames) {
    StackReport report;
    // This makes 101 frames of the helper alone, more than the arrays can hold.
    collectAfterRecursion(100, 0, report);
    EXPECT_EQ(report.count, KEngineSystem::kMaxStackFrames);
}

TEST(KEngineSystemCrashReport, SkippedFramesAreLeftOut) {
    // Both walks start in the same frame: only their first return addresses differ.
    StackReport whole;
    StackReport skipped;
    // Skipping 2 drops the return address that differs between the walks and one recursive frame,
    // so skipped entry 0 must equal whole entry 2.
    collectAfterRecursion(3, 0, whole, &skipped, 2);
    ASSERT_EQ(skipped.count, whole.count - 2);
    for (int32_t frame = 0; frame < skipped.count; ++frame) {
        EXPECT_EQ(skipped.addresses[frame], whole.addresses[frame + 2]) << frame;
    }
    StackReport everything;
    // The largest skip must give an empty report, not a negative count or an overflowed index.
    collectAfterRecursion(3, INT32_MAX, everything);
    EXPECT_EQ(everything.count, 0);
}

void notOnTheStack() {
}

TEST(KEngineSystemCrashReport, AStartAddressNotOnTheStackIsReportedAlone) {
    StackReport report;
    // The function is never called, so no return address can match its entry point.
    const uintptr_t start = reinterpret_cast<uintptr_t>(&notOnTheStack);
    report.count = KEngineSystem::collectStackModules(start, 0, report.names, report.addresses);
    ASSERT_EQ(report.count, 1);
    EXPECT_EQ(report.addresses[0], start);
    EXPECT_STREQ(report.names[0], "engine_tests");
}

TEST(KEngineSystemCrashReport, AnAddressOutsideEveryModuleIsNamedWithQuestionMarks) {
    StackReport report;
    // No module is loaded at 0x10, yet the frame is still counted and gets a placeholder name.
    report.count = KEngineSystem::collectStackModules(0x10, 0, report.names, report.addresses);
    ASSERT_EQ(report.count, 1);
    EXPECT_STREQ(report.names[0], "????");
}

}  // namespace
