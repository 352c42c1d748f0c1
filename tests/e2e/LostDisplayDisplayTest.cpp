#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ToolRun.h"

namespace {

// A game whose connection to the X server breaks ends at once instead of waiting on the dead
// connection for ever.
TEST(LostDisplayDisplay, TheGameEndsWhenItsConnectionToTheXServerBreaks) {
    e2e::GameInstall install;
    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(game.WaitForScreen([](const e2e::Screenshot& shot) { return shot.CountColours() > 1; }));
    // xkill closes the connection of the client that owns the window.
    ASSERT_EQ(e2e::RunTool({"xkill", "-id", game.window()}).status, 0);
    EXPECT_EQ(game.WaitForExit(std::chrono::seconds(20)), 1) << game.Output();
    EXPECT_NE(game.Output().find("the connection to the X server was lost"), std::string::npos) << game.Output();
}

}  // namespace
