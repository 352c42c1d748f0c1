#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/system/ExternalLinkOpener.h"
#include "support/TempFolder.h"

namespace {

// Polls until the check holds; false when it does not within ten seconds (a stalled child).
template <typename Check>
bool Eventually(Check check) {
    for (int32_t tries = 0; tries < 1000; ++tries) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return check();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An executable shell script in the folder that waits until the file "go" exists, when wait is
// set, then writes the number of its arguments and each argument on a line of "args".
std::string WriteRecordingProgram(const TempFolder& folder, bool wait) {
    const std::string go = folder.file("go");
    const std::string args = folder.file("args");
    std::string script = "#!/bin/sh\n";
    if (wait) {
        script += "while [ ! -e '" + go + "' ]; do sleep 0.01; done\n";
    }
    script += "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + args +
              ".part'\nmv '" + args + ".part' '" + args + "'\n";
    const std::string path = folder.write("record-arguments", script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

bool IsReaped(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) < 0 && errno == ECHILD;
}

TEST(ExternalLinkOpener, TheProgramGetsTheAddressAsItsOneArgumentWithoutAShell) {
    const TempFolder folder;
    const std::string program = WriteRecordingProgram(folder, false);
    const std::string touched = folder.file("touched");
    // A shell would run the commands in it and split it at the blanks.
    const std::string address = "https://example.org/a?b=1&c=2;touch '" + touched + "' $(touch '" + touched +
                                "') `touch '" + touched + "'` | x > y";
    const pid_t child = platform::startDetached(program, address);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(folder.file("args")); }));
    EXPECT_EQ(ReadFile(folder.file("args")), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(touched));
    // Once it has ended, the child is reaped by the opener and left as no zombie.
    EXPECT_TRUE(Eventually([] { return platform::reapDetachedChildren() == 0; }));
    EXPECT_TRUE(IsReaped(child));
}

TEST(ExternalLinkOpener, TheCallerDoesNotWaitForTheProgram) {
    const TempFolder folder;
    const std::string program = WriteRecordingProgram(folder, true);
    // The program waits for "go", which only this thread writes after the call has returned.
    const pid_t child = platform::startDetached(program, "https://example.org/");
    ASSERT_GT(child, 0);
    EXPECT_EQ(platform::reapDetachedChildren(), 1u) << "still running";
    EXPECT_FALSE(IsReaped(child));
    folder.write("go", "");
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(folder.file("args")); }));
    EXPECT_EQ(ReadFile(folder.file("args")), "1\nhttps://example.org/\n");
    EXPECT_TRUE(Eventually([] { return platform::reapDetachedChildren() == 0; }));
    EXPECT_TRUE(IsReaped(child));
}

TEST(ExternalLinkOpener, AProgramThatCannotStartIsNoChild) {
    const TempFolder folder;
    EXPECT_EQ(platform::startDetached(folder.file("no-such-program"), "https://example.org/"), -1);
    EXPECT_EQ(platform::startDetached("vellmarsh-no-such-opener", "https://example.org/"), -1);
    // Not executable.
    const std::string plain = folder.write("plain", "#!/bin/sh\n");
    EXPECT_EQ(platform::startDetached(plain, "https://example.org/"), -1);
    EXPECT_EQ(platform::startDetached("", "https://example.org/"), -1);
    EXPECT_EQ(platform::reapDetachedChildren(), 0u);
}

TEST(ExternalLinkOpener, AnInstalledHandlerTakesTheAddressInsteadOfTheDesktop) {
    std::vector<std::string> opened;
    const platform::ExternalLinkHandler previous =
            platform::setExternalLinkHandler([&opened](const std::string& address) { opened.push_back(address); });
    EXPECT_FALSE(previous);
    platform::openExternalLink("https://example.org/x");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/x"});
    EXPECT_EQ(platform::reapDetachedChildren(), 0u) << "no program started";
    const platform::ExternalLinkHandler mine = platform::setExternalLinkHandler({});
    EXPECT_TRUE(mine);
}

}  // namespace
