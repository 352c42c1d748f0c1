/*
 * Checks that a second start of the program brings the running window to the front, using a real
 * second process and a scripted window. The fixture registers this process under a tag and opens
 * the window; the helper runs a probe with the same tag and waits for its request to arrive. The
 * request is then carried out by a message pump in one test and from within a flip's inactive wait
 * in the other.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KEngineRender.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/WindowConstants.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"
#include "support/ScriptedWindowSource.h"

namespace {

// Starts a second instance with the tag and waits (bounded) until its raise request arrived.
void secondInstanceAsksToRaise(const std::string& tag) {
    // The quotes keep the tag together as one argument, since it contains spaces. A tag with a
    // single quote in it would break the command.
    const std::string probe = KEngineSystem::getDataPath() + "/instance_probe";
    const int status = std::system(("'" + probe + "' '" + tag + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the second instance did not find this one";
    // The request can arrive after the probe has already exited, so its exit status alone is not
    // enough. The loop gives up after 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && platform::pendingRaiseRequests() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(platform::pendingRaiseRequests(), 1);
}

class RaiseRequest : public testing::Test {
protected:
    void SetUp() override {
        KEngineRender::restoreRendererType(1);
        // Process id and test name keep test processes running side by side from finding each
        // other.
        tag = "raise test " + std::to_string(getpid()) + " " +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        // Besides proving that no instance holds the tag, this call is the only place where the
        // fixture uses it, so it is also what lets the probe find this process.
        ASSERT_FALSE(KEngineSystem::findRunningInstance(tag.c_str()));
        // Requests are counted per process; leftovers would spoil the helper's check for exactly
        // one.
        KEngineSystem::takeRaiseRequests();
        ASSERT_TRUE(window.openGameWindow(640, 480, -1, true, "Raise", 0));
    }

    std::string tag;
    ScriptedWindowSource source;
    RendererMakersScope makers{recordingRendererMakers()};
    ScriptedGameWindow window;
};

}  // namespace

TEST_F(RaiseRequest, APumpingWindowComesToTheFront) {
    window.minimize();
    ASSERT_FALSE(window.hasFocus());
    secondInstanceAsksToRaise(tag);
    // Emptied so that a "raise" found afterwards must come from the pump below.
    source.trace.clear();
    window.pumpMessages();
    EXPECT_TRUE(window.hasFocus());
    EXPECT_FALSE(source.system().isIconic(window.getWindowHandle()));
    EXPECT_NE(std::find(source.trace.begin(), source.trace.end(), "raise"), source.trace.end());
    EXPECT_EQ(platform::pendingRaiseRequests(), 0) << "carried out once";
}

TEST_F(RaiseRequest, ItAlsoEndsTheInactiveWait) {
    source.unfocusWindow(window.getWindowHandle());
    window.flipBackBuffer(true);  // the flip right after deactivation does not wait
    // The request arrives while the flip is already waiting, and nothing else is scripted to
    // restore the focus. A single wait therefore shows that the request itself ended it.
    source.whenWaiting.push_back([&] { secondInstanceAsksToRaise(tag); });
    window.flipBackBuffer(true);
    EXPECT_TRUE(window.hasFocus());
    EXPECT_EQ(source.waitCount, 1);
}
