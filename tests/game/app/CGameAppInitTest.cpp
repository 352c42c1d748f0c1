#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "GameAppUpdate.h"
#include "GameFontFiles.h"
#include "engine/render/KWindow.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CScreenFader.h"
#include "platform/window/WindowConstants.h"
#include "support/AppEnvironment.h"
#include "support/FakeWindow.h"
#include "support/PngFixture.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedGameWindow.h"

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

TEST_F(CGameAppInit, ATextTableSavedAsUtf8WithoutAMarkStillGivesItsWordsAndAMissingOneIsSaidOnce) {
    const struct {
        const char* what;
        // The file's bytes; none is written without them.
        const char* bytes;
        std::u16string title;
        const char* said;
    } cases[] = {
            {"UTF-8 without a mark", "-1 Marsh \xD0\x96\n902 Skip\n", u"Marsh \u0416",
             "Text table data/gametexts.txt has no byte-order mark and is plainly not UTF-16 (no zero byte in its 21 "
             "bytes); it is read as UTF-8"},
            {"missing", nullptr, u"",
             "Text table data/gametexts.txt cannot be read (there is no such file); every text is blank"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(program.path() / Lark::CGameTexts::kFileName);
        if (row.bytes != nullptr) {
            program.write(Lark::CGameTexts::kFileName, row.bytes);
        }
        engineLog.clear();
        CGameApp app;
        ASSERT_TRUE(Start(app));
        EXPECT_EQ(app.GetTitle(), row.title);
        EXPECT_EQ(app.GetText(902), row.bytes != nullptr ? u"Skip" : u"");
        std::vector<std::string> said;
        for (const std::string& line : engineLog.lines()) {
            if (line.find(Lark::CGameTexts::kFileName) != std::string::npos) {
                said.push_back(line);
            }
        }
        EXPECT_EQ(said, std::vector<std::string>{row.said});
        app.Shutdown();
    }
}

TEST_F(CGameAppInit, PutsTheTitleTextOnTheWindowsCaption) {
    const RendererMakersScope windows(ScriptedWindowMakers());
    program.write(Lark::CGameTexts::kFileName, Utf16Le(u"-1 Marsh \u0416\n"));
    CGameApp app;
    ASSERT_TRUE(Start(app));
    const platform::WindowHandle handle = app.GetWindow()->getWindowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(platformWindows.system().getWindowText(handle), u"Marsh \u0416");
    app.Shutdown();
}

// With every font readable, so that none loads another as its stand-in.
class CGameAppFonts : public GameAppUpdate {
protected:
    void SetUp() override {
        WriteGameFonts(program);
        GameAppUpdate::SetUp();
    }
    // The fonts measure their glyph sheets when they load.
    RecordingGraphic::RealSizes realSizes;
};

// The first frame does not wait for the fonts: a font is loaded when first asked for, and the
// others at the first update after the first frame is presented once no fade runs, each once: a
// fade that stalled on them would jump ahead when the updates caught up with the clock.
TEST_F(CGameAppFonts, TheFontsAreLoadedWhenAskedForOrAfterTheFirstFrameOutsideAFade) {
    const auto loaded = [this] {
        std::string slots;
        for (int32_t slot = 0; slot < CGameApp::FontCount; ++slot) {
            slots += app.IsFontLoaded(static_cast<CGameApp::FontSlot>(slot)) ? '1' : '0';
        }
        return slots;
    };
    Lark::CScreenFader& fader = Lark::CScreenFader::Get();
    fader.StartFadeIn();
    EXPECT_EQ(loaded(), "00000000") << "after Init";
    app.Update();
    EXPECT_EQ(loaded(), "00000000") << "an update before the first frame";
    Lark::ImageFont* const hud = app.GetFont(CGameApp::HudFont);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(loaded(), "00010000");
    int32_t lastTime = 0;
    double owed = 0;
    app.PresentFrame(&lastTime, &owed);
    EXPECT_EQ(loaded(), "00010000") << "the first frame presented";
    while (fader.GetAlpha() > 0) {
        app.Update();
        ASSERT_EQ(loaded(), "00010000") << "an update of the fade-in, at alpha " << fader.GetAlpha();
    }
    fader.EndFinishedFade();
    ASSERT_TRUE(fader.IsIdle());
    app.Update();
    EXPECT_EQ(loaded(), "11111111") << "the first update without a fade";
    EXPECT_EQ(app.GetFont(CGameApp::HudFont), hud);
}

// The rest of what the first board's first picture does not need waits with the fonts: the
// progress circle's images and, from the first frame on, the save of a player the start made.
// Both come at the first update without a fade, and not before.
class CGameAppDeferredStart : public GameAppUpdate {
protected:
    void SetUp() override {
        const std::vector<uint8_t> circle =
                PngFixture{16, 16, 6, 8, false, std::vector<uint8_t>(16 * 16 * 4, 255)}.encode();
        program.write("images/hud/progress_full_2.png", std::string(circle.begin(), circle.end()));
        // As the entry function does, the application is published before it starts.
        Lark::gGameApp = &app;
        GameAppUpdate::SetUp();
    }
    void TearDown() override {
        GameAppUpdate::TearDown();
        Lark::gGameApp = nullptr;
    }
    bool PlayerSaved() const { return std::filesystem::exists(user.path() / Lark::CProfileManager::kFileName); }
};

TEST_F(CGameAppDeferredStart, TheCirclesAndTheNewPlayersSaveWaitForTheFirstUpdateWithoutAFade) {
    const auto deferred = [this] {
        return std::string(Lark::gProgressCircleImages.empty() ? "" : "circles ") + (PlayerSaved() ? "saved" : "");
    };
    app.EnsureTechnicalUser();
    ASSERT_TRUE(app.GetProfileManager()->IsDirty());
    Lark::CScreenFader& fader = Lark::CScreenFader::Get();
    fader.StartFadeIn();
    EXPECT_EQ(deferred(), "") << "after the start";
    int32_t lastTime = 0;
    double owed = 0;
    app.PresentFrame(&lastTime, &owed);
    while (fader.GetAlpha() > 0) {
        app.Update();
        ASSERT_EQ(deferred(), "") << "an update of the fade-in, at alpha " << fader.GetAlpha();
    }
    fader.EndFinishedFade();
    ASSERT_TRUE(fader.IsIdle());
    app.Update();
    EXPECT_EQ(deferred(), "circles saved") << "the first update without a fade";
    EXPECT_FALSE(app.GetProfileManager()->IsDirty());
}

// A board that draws a progress circle before the start's deferred work gets it at once, and the
// deferred work then does not cut the images again.
TEST_F(CGameAppDeferredStart, ACircleDrawnEarlierIsCutAtOnce) {
    Lark::Graphics g{nullptr};
    Lark::DrawProgressCircle(&g, 0, 0, 0.5f, nullptr);
    ASSERT_EQ(Lark::gProgressCircleImages.size(), 31u) << "cut for the first circle drawn";
    const Lark::LarkImage* const half = Lark::gProgressCircleImages[15].get();
    ASSERT_NE(half, nullptr);

    int32_t lastTime = 0;
    double owed = 0;
    app.PresentFrame(&lastTime, &owed);
    Lark::CScreenFader::Get().EndFinishedFade();
    ASSERT_TRUE(Lark::CScreenFader::Get().IsIdle());
    app.Update();
    ASSERT_EQ(Lark::gProgressCircleImages.size(), 31u);
    EXPECT_EQ(Lark::gProgressCircleImages[15].get(), half);
}

// Counts the updates it is given.
class CountingDialog : public Lark::Dialog {
public:
    CountingDialog() : Dialog(nullptr, nullptr, 0, false, u"", u"", u"", 0) {}
    void Update() override {
        ++updates;
        Dialog::Update();
    }
    int32_t updates = 0;
};

// With cheat mode on, for the speed keys.
class CGameAppUpdate : public GameAppUpdate {
protected:
    void SetUp() override {
        GameAppUpdate::SetUp();
        Lark::gCheatMode = true;
    }
    void TearDown() override {
        Lark::gCheatMode = false;
        GameAppUpdate::TearDown();
    }
};

TEST_F(CGameAppUpdate, TheKeypadKeysChangeTheGameSpeedOncePerPress) {
    platformWindows.pressKey(platform::VK_SUBTRACT, window);
    for (int i = 0; i < 5; ++i) {
        app.Update();
    }
    EXPECT_EQ(app.GetGameSpeed().Get(), 1) << "held down for five updates";
    platformWindows.releaseKey(platform::VK_SUBTRACT, window);
    app.Update();
    for (int press = 2; press <= 11; ++press) {
        Press(platform::VK_SUBTRACT);
    }
    EXPECT_EQ(app.GetGameSpeed().Get(), 0) << "eleven presses from 0";
    Press(platform::VK_ADD);
    EXPECT_EQ(app.GetGameSpeed().Get(), 10);
    Press(platform::VK_ADD);
    EXPECT_EQ(app.GetGameSpeed().Get(), 9);
    // The main keyboard's minus and plus are other keys.
    Press(platform::VK_OEM_MINUS);
    Press(platform::VK_OEM_PLUS);
    EXPECT_EQ(app.GetGameSpeed().Get(), 9);
}

TEST_F(CGameAppUpdate, TheSpeedKeysNeedCheatModeAndTheActiveWindow) {
    Lark::gCheatMode = false;
    Press(platform::VK_SUBTRACT);
    EXPECT_EQ(app.GetGameSpeed().Get(), 0) << "without cheat mode";
    Lark::gCheatMode = true;
    platformWindows.unfocusWindow(window);
    ASSERT_FALSE(app.IsWindowActive());
    Press(platform::VK_SUBTRACT);
    EXPECT_EQ(app.GetGameSpeed().Get(), 0) << "while another window is active";
    platformWindows.focusWindow(window);
    Press(platform::VK_SUBTRACT);
    EXPECT_EQ(app.GetGameSpeed().Get(), 1);
}

// Counts the updates it is given.
class CountingBoard : public Lark::CBaseBoard {
public:
    explicit CountingBoard(const std::string& path) : CBaseBoard(path, true) {}
    void Update() override {
        ++updates;
        CBaseBoard::Update();
    }
    int32_t updates = 0;
};

TEST_F(CGameAppUpdate, TheGameSpeedRunsTheBoardAndTheGamesDialogsOnceMoreEveryNthUpdate) {
    program.write("data/town.xml", "<b level_type=\"town_board\"/>");
    CountingBoard* board = nullptr;
    {
        const Lark::CBoardFactory::Scope counting([&board](int32_t, const std::string& path) {
            auto made = std::make_unique<CountingBoard>(path);
            board = made.get();
            return std::unique_ptr<Lark::CBaseBoard>(std::move(made));
        });
        app.LoadBoard("data/town.xml");
    }
    ASSERT_EQ(app.GetBoard(), board);
    Lark::WidgetManager& manager = *app.GetWidgetManager();
    auto* const gameDialog = new CountingDialog();
    auto* const otherDialog = new CountingDialog();
    manager.AddDialog(6, gameDialog);  // the last of the game's seven slots
    manager.AddDialog(7, otherDialog);
    struct Row {
        int32_t presses;  // of keypad minus from the speed before
        int32_t updates;
        int32_t extra;  // updates of the board and the game's dialog beyond the other dialog's
    };
    const Row rows[] = {{0, 10, 0}, {1, 10, 10}, {1, 10, 5}, {8, 20, 2}};
    for (const Row& row : rows) {
        for (int32_t press = 0; press < row.presses; ++press) {
            Press(platform::VK_SUBTRACT);
        }
        const int32_t speed = app.GetGameSpeed().Get();
        // Counted from a whole multiple of the speed, so that every N-th update falls inside.
        while (speed != 0 && manager.GetUpdateCount() % static_cast<uint32_t>(speed) != 0) {
            app.Update();
        }
        board->updates = 0;
        gameDialog->updates = 0;
        otherDialog->updates = 0;
        for (int32_t update = 0; update < row.updates; ++update) {
            app.Update();
        }
        EXPECT_GT(otherDialog->updates, 0) << "speed " << speed;
        EXPECT_EQ(board->updates - otherDialog->updates, row.extra) << "speed " << speed;
        EXPECT_EQ(gameDialog->updates - otherDialog->updates, row.extra) << "speed " << speed;
    }
    manager.KillDialog(7, true, true);
}

}  // namespace
