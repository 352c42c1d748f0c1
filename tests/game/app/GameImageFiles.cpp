/*
 * Runs a game application over pictures that a test writes itself. The constructor and destructor
 * both reset the rules and the season override, which are process-wide, so that no test inherits
 * another's settings. A test writes its pictures, calls Start, and then AtLevel if it needs a
 * profile with progress.
 */
#include "GameImageFiles.h"

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/xml/CXmlNode.h"
#include "support/PngFixture.h"

GameImageFiles::GameImageFiles() {
    Lark::ResetGameRules();
    Lark::gSeasonLevelOverride = -1;
}

GameImageFiles::~GameImageFiles() {
    // The application shuts down while the global pointer still leads to it; the pointer is
    // cleared before the member is destroyed.
    app.Shutdown();
    Lark::gGameApp = nullptr;
    Lark::gSeasonLevelOverride = -1;
    Lark::gUseSeasonVariants = false;
    Lark::gUseNumberedSpringBack = false;
    Lark::ResetGameRules();
}

void GameImageFiles::Image(const std::string& path, int32_t width, int32_t height) {
    PngFixture png;
    png.width = static_cast<uint32_t>(width);
    png.height = static_cast<uint32_t>(height);
    // Four bytes a pixel, all at 0xFF, so a 2 x 3 picture takes 24 bytes.
    png.samples.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0xFF);
    const std::vector<uint8_t> bytes = png.encode();
    program.write(path, std::string(bytes.begin(), bytes.end()));
}

void GameImageFiles::Start() {
    // As the entry function does, the application is published before it starts.
    Lark::gGameApp = &app;
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(StartGameApp(app));
}

void GameImageFiles::AtLevel(int32_t level) {
    ASSERT_EQ(MakeAnnAtLevel(app, level).GetCurrentLevel(), level);
}
