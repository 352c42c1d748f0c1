#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OpeningBoardTest.h"
#include "framework/core/LarkFormat.h"
#include "game/scenes/CSplashScreen.h"
#include "support/MissingResourceLog.h"

// What a new player's first start asks for in vain: the player's own files, which only the game
// writes, and the splash pictures past the last are no missing resources; a missing first splash
// picture is one.
namespace {

class FirstStartResources : public OpeningBoardTest {
protected:
    // The entries about the player's folder or the splash pictures.
    std::vector<std::string> OfTheStart(const MissingResourceLog& log) const {
        std::vector<std::string> kept;
        const std::string folder = user.path().string();
        std::copy_if(log.entries().begin(), log.entries().end(), std::back_inserter(kept),
                     [&folder](const std::string& entry) {
                         return entry.find(folder) != std::string::npos || entry.find("splash") != std::string::npos;
                     });
        return kept;
    }
};

TEST_F(FirstStartResources, AnEmptyPlayersFolderAndTheSplashesUpToTheLastMissNothing) {
    const struct {
        int32_t pictures;
        std::vector<std::string> missing;
    } cases[] = {{0, {"image splashes/splash_1"}}, {2, {}}};
    program.write("data/splashes/splashes.xml", "<splashes level_type=\"splash_screen\"/>");
    MissingResourceLog log;
    // Reads the settings and the players' file, neither there yet.
    StartGame();
    app.EnsureTechnicalUser();
    EXPECT_EQ(OfTheStart(log), std::vector<std::string>{});
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pictures);
        for (int32_t number = 1; number <= row.pictures; ++number) {
            WritePicture(Lark::Format("splashes/splash_%d", number), 4, 3);
        }
        log.clear();
        const Lark::CSplashScreen splash("data/splashes/splashes.xml");
        EXPECT_EQ(splash.GetSplashCount(), static_cast<size_t>(row.pictures));
        EXPECT_EQ(OfTheStart(log), row.missing);
    }
}

}  // namespace
