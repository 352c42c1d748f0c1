/*
 * Checks the folder, clock and clipboard functions against the running system. The folder tests
 * steer the result through HOME and XDG_DATA_HOME, which belong to the whole process, so each
 * value is held by a scope object.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/Clipboard.h"
#include "support/EnvironmentScope.h"

TEST(PlatformFolders, ApplicationDataFolderFollowsXdg) {
    // The trailing slash is deliberate: the expected paths below have neither a doubled slash nor
    // one at the end.
    const EnvironmentScope home("HOME", "/home/player/");
    {
        const EnvironmentScope data("XDG_DATA_HOME", "/data/share/");
        EXPECT_EQ(platform::applicationDataFolder(), "/data/share");
    }
    {
        const EnvironmentScope data("XDG_DATA_HOME", "relative/share");
        EXPECT_EQ(platform::applicationDataFolder(), "/home/player/.local/share") << "a relative value is ignored";
    }
    {
        // A null value stands for a variable that is not set, as opposed to one with unusable
        // text.
        const EnvironmentScope data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(platform::applicationDataFolder(), "/home/player/.local/share");
    }
}

TEST(PlatformFolders, ExecutablePathIsThisProgram) {
    const std::optional<std::string> path = platform::executablePath();
    ASSERT_TRUE(path.has_value());
    // Takes what follows the last slash, so renaming the test program means changing this literal.
    EXPECT_EQ(path->substr(path->find_last_of('/') + 1), "platform_tests");
    EXPECT_TRUE(platform::pathExists(*path));
}

TEST(PlatformFolders, FontsFolderEndsWithASeparator) {
    const std::string folder = platform::fontsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

// A tick of the kernel's clock (with a margin) on memory and local disk file systems; two seconds
// on a file system that keeps its own times, and where nothing can be asked.
TEST(PlatformFolders, FileTimeResolutionFollowsTheFileSystem) {
    // 20 milliseconds, against two seconds for the coarsest answer.
    constexpr int64_t kKernelClock = 20'000'000;
    constexpr int64_t kCoarsest = 2'000'000'000;
    EXPECT_EQ(platform::fileTimeResolutionNanoseconds("/no/such/folder"), kCoarsest);
    EXPECT_EQ(platform::fileTimeResolutionNanoseconds("/proc"), kCoarsest);
    // Skipped where the shared memory folder does not exist, since a missing path gives the
    // coarsest answer.
    if (platform::pathExists("/dev/shm")) {
        EXPECT_EQ(platform::fileTimeResolutionNanoseconds("/dev/shm"), kKernelClock);
    }
}

TEST(PlatformClock, NeverGoesBackwards) {
    int64_t previous = platform::monotonicNanoseconds();
    for (int i = 0; i < 10000; ++i) {
        const int64_t now = platform::monotonicNanoseconds();
        // Equal readings are allowed, because two calls can fall within one step of the clock.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

// The byte E9 is not valid UTF-8 by itself, so it comes back intact only if both directions
// convert.
TEST(PlatformClipboard, RoundTripsLatin1ThroughTheDesktopClipboard) {
    // The dummy video driver keeps the clipboard inside the process.
    ASSERT_TRUE(platform::setClipboardText("caf\xE9 au lait"));
    EXPECT_EQ(platform::getClipboardText(), std::optional<std::string>("caf\xE9 au lait"));
}
