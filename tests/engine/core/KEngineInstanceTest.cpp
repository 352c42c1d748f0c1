/*
 * Checks that a second process using the same tag finds the running instance and leaves it a raise
 * request, and checks the names built from a tag. The second process is real: the instance_probe
 * program is started through the shell, and its exit status tells whether it found an instance.
 * Its request arrives on its own time, so the test polls for it.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/KEngineSystem.h"
#include "platform/system/SingleInstance.h"

namespace {

// The process id keeps parallel runs apart. The tag contains a space, so the shell commands below
// have to quote it.
std::string uniqueTag(const char* what) {
    return std::string("test ") + what + "-" + std::to_string(getpid());
}

// Waits (bounded) for an event that another process makes happen.
template <class Condition>
bool eventually(Condition condition) {
    // 500 rounds of 10 ms wait about five seconds, with a last look after the final sleep.
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace

TEST(KEngineInstance, WindowClassNameFollowsTheInstanceTest) {
    // The default name holds only until a tag is set, and another test in the same process may
    // already have set one.
    if (!KEngineSystem::isInstanceClassSet()) {
        EXPECT_EQ(KEngineSystem::getWindowClassName(), u"__zelka_default_wclass_");
    }
    const std::string tag = uniqueTag("class");
    EXPECT_FALSE(KEngineSystem::findRunningInstance(tag.c_str()));
    EXPECT_TRUE(KEngineSystem::isInstanceClassSet());
    std::u16string expected = u"__zelka_wclass_";
    for (const char c : tag) {
        expected.push_back(static_cast<char16_t>(c));
    }
    expected += u"__";
    EXPECT_EQ(KEngineSystem::getWindowClassName(), expected);
    EXPECT_FALSE(KEngineSystem::findRunningInstance(tag.c_str())) << "the running instance is this one";
}

TEST(KEngineInstance, SecondProcessIsRefusedAndItsRaiseRequestCounted) {
    const std::string tag = uniqueTag("second");
    EXPECT_FALSE(KEngineSystem::findRunningInstance(tag.c_str()));
    // Empties the count, so that the single request expected below is the probe's.
    KEngineSystem::takeRaiseRequests();

    const std::string probe = KEngineSystem::getDataPath() + "/instance_probe";
    const std::string command = "'" + probe + "' '" + tag + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process did not find the first";

    // Looking at the pending count does not consume it; taking does, hence 1 and then 0.
    EXPECT_TRUE(eventually([] { return platform::pendingRaiseRequests() == 1; }));
    EXPECT_EQ(KEngineSystem::takeRaiseRequests(), 1);
    EXPECT_EQ(KEngineSystem::takeRaiseRequests(), 0);

    const std::string otherTag = uniqueTag("nobody");
    const int alone = std::system(("'" + probe + "' '" + otherTag + "'").c_str());
    ASSERT_TRUE(WIFEXITED(alone));
    EXPECT_EQ(WEXITSTATUS(alone), 1) << "no instance holds that tag";
}

TEST(KEngineInstance, SocketNamesAreSanitisedAndBounded) {
    const std::string uid = std::to_string(getuid());
    EXPECT_EQ(platform::instanceSocketName("Game-1.0_x"), "vellmarsh-instance-" + uid + "-Game-1.0_x");
    // Characters that are not kept become a percent sign and two hex digits; 0xFF checks that a
    // byte above 0x7F stays two digits.
    EXPECT_EQ(platform::instanceSocketName("a b/\xFF"), "vellmarsh-instance-" + uid + "-a%20b%2F%FF");
    // The two long tags differ only in their last character, which the shortening to 107 drops.
    const std::string longName = platform::instanceSocketName(std::string(300, 'x'));
    EXPECT_EQ(longName.size(), 107u);
    EXPECT_NE(longName, platform::instanceSocketName(std::string(299, 'x') + "y")) << "the hash tells long tags apart";
}
