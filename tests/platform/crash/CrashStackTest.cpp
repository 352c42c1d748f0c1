/*
 * Checks that a thread gets an alternate signal stack of at least kCrashStackSize, either for good
 * through ensureCrashStack or for the life of a CrashStackScope. The kernel keeps this setting per
 * thread, so the tests set a known state first and then read it back with sigaltstack.
 */
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/crash/CrashStack.h"

namespace {

// Uses EXPECT because ASSERT cannot return from a function that yields a value.
stack_t currentAlternateStack() {
    stack_t current{};
    EXPECT_EQ(sigaltstack(nullptr, &current), 0);
    return current;
}

void disableAlternateStack() {
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    ASSERT_EQ(sigaltstack(&none, nullptr), 0);
}

// Each case runs on a fresh thread, so the test thread keeps its own alternate stack.
TEST(CrashStack, AThreadWithoutAlternateStackGetsOne) {
    std::thread([] {
        disableAlternateStack();
        platform::ensureCrashStack();
        const stack_t current = currentAlternateStack();
        EXPECT_EQ(current.ss_flags & SS_DISABLE, 0);
        EXPECT_GE(current.ss_size, platform::kCrashStackSize);
        const void* const first = current.ss_sp;
        platform::ensureCrashStack();
        EXPECT_EQ(currentAlternateStack().ss_sp, first) << "a big enough stack is kept";
    }).join();
}

TEST(CrashStack, AScopeGivesAStackAndPutsThePreviousOneBack) {
    std::thread([] {
        disableAlternateStack();
        {
            // The inner block ends the scope before the next check, which expects the disabled
            // state back.
            const platform::CrashStackScope scope;
            const stack_t inside = currentAlternateStack();
            EXPECT_EQ(inside.ss_flags & SS_DISABLE, 0);
            EXPECT_GE(inside.ss_size, platform::kCrashStackSize);
        }
        EXPECT_NE(currentAlternateStack().ss_flags & SS_DISABLE, 0);

        // Static, so the registered memory does not lie on the thread's own stack.
        static char smallStack[16 * 1024];
        stack_t small{};
        small.ss_sp = smallStack;
        small.ss_size = sizeof smallStack;
        ASSERT_EQ(sigaltstack(&small, nullptr), 0);
        {
            const platform::CrashStackScope scope;
            EXPECT_NE(currentAlternateStack().ss_sp, static_cast<void*>(smallStack)) << "too small to keep";
        }
        const stack_t after = currentAlternateStack();
        EXPECT_EQ(after.ss_sp, static_cast<void*>(smallStack));
        EXPECT_EQ(after.ss_size, sizeof smallStack);
        disableAlternateStack();
    }).join();
}

}  // namespace
