#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/CGameTexts.h"
#include "support/AppEnvironment.h"
#include "support/FakeWindow.h"

using Lark::CGameApp;

namespace {

std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

class CGameAppInit : public ::testing::Test, protected AppEnvironment {
protected:
    bool Start(CGameApp& app) { return StartGameApp(app); }
};

TEST_F(CGameAppInit, StartsWithTextsFontsAndGlobals) {
    program.write(Lark::CGameTexts::kFileName, Utf16Le(u"-1 Marsh \u0416\n150 Player\n"));
    CGameApp app;
    ASSERT_TRUE(Start(app));
    EXPECT_EQ(app.GetTitle(), u"Marsh \u0416");
    EXPECT_TRUE(app.HasText(150));
    EXPECT_EQ(app.GetText(150), u"Player");
    for (int32_t slot = 0; slot < CGameApp::FontCount; ++slot) {
        EXPECT_NE(app.GetFont(static_cast<CGameApp::FontSlot>(slot)), nullptr) << slot;
    }
    EXPECT_EQ(app.GetPlaceholderImage(), nullptr);  // no images/no_image in the program folder
    EXPECT_EQ(std::filesystem::path(Lark::NarrowString(Lark::gStartFolder)), std::filesystem::current_path());
    EXPECT_EQ(Lark::gNewTownBuildings.size(), 8u);
    EXPECT_TRUE(Lark::gNewTownBuildings.contains("iron_road"));

    app.Shutdown();
    EXPECT_EQ(app.GetFont(CGameApp::SimpleFont), nullptr);
    EXPECT_FALSE(app.HasText(150));
}

TEST_F(CGameAppInit, MissingDataLeavesTextsEmpty) {
    CGameApp app;
    ASSERT_TRUE(Start(app));
    EXPECT_EQ(app.GetTitle(), u"");
    EXPECT_FALSE(app.HasText(-1));
    app.Shutdown();
}

}  // namespace
