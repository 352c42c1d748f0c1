/*
 * Runs the credits screen in a started game and checks its scrolling lines, its title, the way
 * back to the town and the web shortcut opened by a press on the logo. The fixture writes the
 * game's files, starts it and makes boards that draw with a fixed-width font and report addresses
 * to a list. Tests step a board with updates, then compare the lines it lists with the glyphs it
 * drew, or press at a point and look at the list.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../scenes/OpeningBoardTest.h"
#include "demo/demogen/GameTextsFile.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/CMyButton.h"
#include "game/scenes/CDrawableObject.h"
#include "game/town/CCredistBoard.h"
#include "game/town/CTownBoard.h"
#include "game/town/ShortcutFile.h"
#include "support/FakeWindow.h"
#include "support/MonoImageFont.h"
#include "support/ShownText.h"
#include "support/TempFolder.h"

using Lark::CCredistBoard;

namespace {

// The board file names the objects file as its background, so both must be written before a board
// is made.
constexpr const char* kBoardPath = "data/credits/credits.xml";
constexpr const char* kObjectsPath = "data/credits/credits_objects.xml";
// The logo: 300 x 150 centred on (725, 300).
constexpr int32_t kLogoX = 725;
constexpr int32_t kLogoY = 300;

// A text drawn in one run of glyphs: its pen's start and baseline.
struct DrawnText {
    std::u16string text;
    float x;
    float baseline;
};

// The credits screen in a started game over a program folder of the test's own: the title (130),
// the back label (127) and the credit lines 1100 to 1104 ("A" to "Eeeee"), no 1105 but a 1106;
// the back button's pictures; a background with a backdrop and the logo. Its fonts are a
// fixed-width font whose glyphs the test reads back.
class CCredistBoardTest : public OpeningBoardTest {
protected:
    CCredistBoardTest() {
        // These globals steer the board and outlive a test; the destructor clears them again
        // because tests set the first and the back button sets the second.
        Lark::gShowMoreGames = false;
        Lark::gSkipTownPreload = false;
        // Number 1105 is left out on purpose: the credit lines must end there although 1106
        // exists.
        const std::optional<std::string> texts = demogen::gameTextsFile(
                "127 Back\n130 Credits\n1100 A\n1101 Bb\n1102 Ccc\n1103 Dddd\n1104 Eeeee\n1106 Ghost\n");
        // If the table could not be built an empty file is written, and the checks on texts then
        // fail.
        program.write(Lark::CGameTexts::kFileName, texts.value_or(""));
        sound.files = {"sounds/button_click.ogg", "sounds/button_enter.ogg"};
        for (const char* suffix : {"", "_over", "_down"}) {
            WritePicture(std::string("images/credits/button_back") + suffix, 200, 50);
        }
        WritePicture("images/credits/back", 64, 48);
        WritePicture("images/credits/logo", 300, 150);
        program.write(kBoardPath,
                      std::string("<credits level_type=\"credits_board\" background=\"") + kObjectsPath + "\"/>");
        // The backdrop covers only x 0 to 64 and y 0 to 48, and the logo x 575 to 875 and y 225 to
        // 375, which leaves room for a press that meets no object.
        program.write(kObjectsPath,
                      "<objects><Object image=\"images/credits/back\" center_pos=\"32 24\" render_queue=\"0\"/>"
                      "<Object image=\"images/credits/logo\" center_pos=\"725 300\" render_queue=\"1\"/></objects>");
        StartGame();
        // Made after the start, since the font is built on the application.
        mono = std::make_unique<MonoImageFont>(&app);
    }

    ~CCredistBoardTest() override {
        Lark::gShowMoreGames = false;
        Lark::gSkipTownPreload = false;
    }

    // The screen as the board switch makes it, sized to the screen, drawing with the test's font;
    // the shortcuts' addresses go to opened.
    std::unique_ptr<CCredistBoard> Board() {
        auto board = std::make_unique<CCredistBoard>(kBoardPath);
        board->Resize(0, 0, 1024, 768);
        board->titleFont = mono->get();
        board->lineFont = mono->get();
        // Takes the place of the board's own opener, so no browser is started. It captures the
        // fixture, so the board must not outlive it.
        board->linkOpener = [this](const std::string& address) {
            opened.push_back(address);
        };
        return board;
    }

    static void Updates(CCredistBoard& board, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            board.Update();
        }
    }

    // The texts the board draws, one per run of glyphs.
    std::vector<DrawnText> Draw(CCredistBoard& board) {
        // Drops glyphs recorded before this draw, so that only the draw below is read.
        static_cast<void>(mono->drawn());
        Lark::Graphics plain{nullptr};
        board.Draw(&plain);
        std::vector<DrawnText> texts;
        for (const MonoImageFont::Glyph& glyph : mono->drawn()) {
            // A glyph continues the run if it has the same baseline and sits exactly where the
            // run's pen ended. After "Cc" from 210 that is 230; a glyph anywhere else starts a new
            // text. Letter spacing therefore breaks a word into single letters.
            const bool follows =
                    !texts.empty() && texts.back().baseline == glyph.baseline &&
                    texts.back().x + static_cast<float>(texts.back().text.size() * MonoImageFont::kAdvance) == glyph.x;
            if (!follows) {
                texts.push_back({{}, glyph.x, glyph.baseline});
            }
            texts.back().text += glyph.character;
        }
        return texts;
    }

    // The logo once the board has faded it in and a press can find it; null when it never can.
    static Lark::CDrawableObject* PressableLogo(CCredistBoard& board) {
        // The point is tried before the first update, and 500 updates bound the wait if the logo
        // can never be pressed.
        for (int32_t i = 0; i < 500 && board.FindObjectAt(kLogoX, kLogoY) == nullptr; ++i) {
            board.Update();
        }
        return board.FindObjectAt(kLogoX, kLogoY);
    }

    size_t Plays(const std::string& file) const { return sound.callsOn("playSample", file).size(); }

    std::unique_ptr<MonoImageFont> mono;
    std::vector<std::string> opened;
};

TEST_F(CCredistBoardTest, TheLinesAreTheTextsUpToTheFirstMissingOneAndRunAgainFromTheFirst) {
    const auto board = Board();
    EXPECT_EQ(board->GetBoardType(), 5);
    // A failure here ends the test, because the indices below count on five lines.
    ASSERT_EQ(board->GetLines(), (std::vector<std::u16string>{u"A", u"Bb", u"Ccc", u"Dddd", u"Eeeee"}))
            << "1106 lies beyond the missing 1105";
    // 660 updates move the lines up by 264 pixels: line j at 516 + 20 j, lines 0 to 13 on the screen.
    Updates(*board, 660);
    const std::vector<CCredistBoard::ShownLine> shown = board->GetShownLines();
    ASSERT_EQ(shown.size(), 14u);
    for (size_t j = 0; j < shown.size(); ++j) {
        EXPECT_EQ(shown[j].entry, j % 5) << j;
    }
    const std::vector<DrawnText> drawn = Draw(*board);
    // The title, then one text per line.
    ASSERT_EQ(drawn.size(), 7 + 14u);
    EXPECT_EQ(shownText(drawn[7].text), "A");
    EXPECT_EQ(shownText(drawn[7 + 5].text), "A") << "the sixth line shown is the first again";
    EXPECT_EQ(shownText(drawn[7 + 6].text), "Bb");
    EXPECT_EQ(shownText(drawn[7 + 13].text), "Dddd");
}

TEST_F(CCredistBoardTest, TheLinesOnTheScreenFollowTheScroll) {
    struct Case {
        int32_t updates;
        size_t count;
        // The first line shown: its index from the start and its baseline.
        size_t first;
        float firstY;
    };
    // Line j's baseline is 780 + 20 j - 0.4 x updates; lines above -15 are skipped and the first
    // below 779 ends the list.
    const Case cases[] = {
            {0, 0, 0, 0},          {2, 0, 0, 0},        {3, 1, 0, 778.8f},     {52, 1, 0, 759.2f},  {60, 2, 0, 756},
            {1987, 40, 0, -14.8f}, {1988, 39, 1, 4.8f}, {2037, 40, 1, -14.8f}, {2038, 39, 2, 4.8f},
    };
    const auto board = Board();
    int32_t done = 0;
    for (const Case& c : cases) {
        // One board runs through the cases, so each adds only the updates still lacking and their
        // counts must not go down.
        Updates(*board, c.updates - done);
        done = c.updates;
        // The scroll is a sum of many float steps, so it is compared loosely; 0.05 is still well
        // under the 0.2 by which the cases clear the limits.
        ASSERT_NEAR(board->GetScroll(), 0.4f * static_cast<float>(c.updates), 0.05f) << c.updates;
        const std::vector<CCredistBoard::ShownLine> shown = board->GetShownLines();
        ASSERT_EQ(shown.size(), c.count) << c.updates;
        // With no line shown there is no first or last to look at, and front and back need a list
        // that is not empty.
        if (c.count == 0) {
            continue;
        }
        EXPECT_EQ(shown.front().entry, c.first % 5) << c.updates;
        EXPECT_NEAR(shown.front().y, c.firstY, 0.05f) << c.updates;
        EXPECT_EQ(shown.back().entry, (c.first + c.count - 1) % 5) << c.updates;
        EXPECT_NEAR(shown.back().y, c.firstY + 20 * static_cast<float>(c.count - 1), 0.05f) << c.updates;
        // Drawn where they are listed, centred on x 225 (the font is 10 pixels a character).
        const std::vector<DrawnText> drawn = Draw(*board);
        ASSERT_EQ(drawn.size(), 7 + c.count) << c.updates;
        for (size_t i = 0; i < c.count; ++i) {
            const DrawnText& line = drawn[7 + i];
            // The baseline is cut to a whole pixel towards zero: 778.8 is drawn at 778 and -14.8
            // at -14.
            EXPECT_EQ(line.baseline, static_cast<float>(static_cast<int32_t>(shown[i].y))) << c.updates << " " << i;
            // "Ccc" is 30 wide and starts at 210. The length is made signed before it is
            // subtracted, so the sum does not turn unsigned.
            EXPECT_EQ(line.x, static_cast<float>(225 - static_cast<int32_t>(line.text.size()) * 10 / 2))
                    << shownText(line.text);
        }
    }
}

TEST_F(CCredistBoardTest, TheTitleIsLetterSpacedAndCentredOnItsColumn) {
    const auto board = Board();
    const std::vector<DrawnText> drawn = Draw(*board);
    // Nothing of the lines at the start: they rise from below the screen.
    ASSERT_EQ(drawn.size(), 7u);
    // "Credits": 70 pixels of letters and 6 gaps of 6, 106 in all, from 725 - 53.
    std::u16string title;
    for (size_t i = 0; i < drawn.size(); ++i) {
        title += drawn[i].text;
        // Each letter starts 16 after the one before, 10 for the glyph and 6 for the gap, so none
        // joins its neighbour's run.
        EXPECT_EQ(drawn[i].x, static_cast<float>(672 + 16 * static_cast<int32_t>(i))) << i;
        EXPECT_EQ(drawn[i].baseline, 81.0f);
    }
    EXPECT_EQ(shownText(title), "Credits");
}

TEST_F(CCredistBoardTest, TheLinesStopWhileTheWindowIsInactive) {
    const auto board = Board();
    Updates(*board, 10);
    const float scroll = board->GetScroll();
    EXPECT_NEAR(scroll, 4.0f, 1e-4f);
    // The board reads the focus from the application's window, here a fake one whose flag the test
    // can set.
    static_cast<FakeWindow*>(app.GetWindow())->focus = false;
    Updates(*board, 10);
    // Compared exactly, since nothing may have been added to the scroll.
    EXPECT_EQ(board->GetScroll(), scroll);
    static_cast<FakeWindow*>(app.GetWindow())->focus = true;
    Updates(*board, 1);
    // The scroll goes on from where it stopped: one step of 0.4, with nothing made up for the 10
    // idle updates.
    EXPECT_NEAR(board->GetScroll(), 4.4f, 1e-4f);
}

TEST_F(CCredistBoardTest, BackOnReleaseAsksOnceForTheTownWithoutItsLoadingScreen) {
    const auto board = Board();
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    // Adding the board also puts its back button into the manager, as a sibling and not as a child
    // of the board.
    widgets.AddWidget(board.get());
    Lark::CMyButton* const back = board->GetBackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParent(), &widgets);
    EXPECT_EQ(back->GetRect(), (Lark::Rect{663, 714, 200, 50}));
    EXPECT_EQ(shownText(back->GetLabel()), "Back");
    // The button keeps the application's font; the test's font replaces only those of the title
    // and the lines.
    EXPECT_EQ(back->GetGameFont(), app.GetFont(Lark::CGameApp::SimpleFont));

    board->ButtonMouseEnter(CCredistBoard::kBackButtonId);
    EXPECT_EQ(Plays("sounds/button_enter.ogg"), 1u);
    // The press alone does nothing, nor does the release of another button.
    board->ButtonPress(CCredistBoard::kBackButtonId);
    // The id decides: a click reported for another button must leave no path pending and the flag
    // alone.
    board->ButtonClicked(CCredistBoard::kBackButtonId + 1);
    EXPECT_TRUE(board->pendingBoardPath.empty());
    EXPECT_FALSE(Lark::gSkipTownPreload);

    board->ButtonClicked(CCredistBoard::kBackButtonId);
    EXPECT_EQ(board->pendingBoardPath, Lark::CTownBoard::kTownBoardPath);
    EXPECT_TRUE(Lark::gSkipTownPreload);
    EXPECT_EQ(Plays("sounds/button_click.ogg"), 1u);
    // The second finds the switch pending.
    Lark::gSkipTownPreload = false;
    board->ButtonClicked(CCredistBoard::kBackButtonId);
    EXPECT_EQ(Plays("sounds/button_click.ogg"), 1u);
    EXPECT_FALSE(Lark::gSkipTownPreload);

    // The board is taken out before it is destroyed at the end of the test, and its button leaves
    // the manager with it.
    widgets.RemoveWidget(board.get());
    EXPECT_EQ(back->GetParent(), nullptr);
}

TEST_F(CCredistBoardTest, WithoutMoreGamesAPressOpensNothing) {
    // The shortcut is a good one, so only the switch for more games can keep it from opening.
    program.write("logo.url", "[InternetShortcut]\r\nURL=https://example.org/\r\n");
    const auto board = Board();
    Lark::CDrawableObject* const logo = board->FindObjectByName("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->collideByRect) << "hit tests as the scene's own";
    // Even over an object a press can find, nothing opens.
    logo->collideByRect = true;
    ASSERT_EQ(PressableLogo(*board), logo);
    board->MouseDown(kLogoX, kLogoY, 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(CCredistBoardTest, WithMoreGamesOnlyAWebAddressOfAShortcutInTheProgramFolderIsOpened) {
    // Set before a board is made: its logo is then hit by its rectangle, as checked below, which
    // it is not when the switch is off.
    Lark::gShowMoreGames = true;
    const std::string valid = "[InternetShortcut]\r\nURL=https://example.org/more\r\n";
    const TempFolder outside;
    outside.write("x.url", valid);
    struct Case {
        const char* what;
        std::string objectName;
        // Written into the program folder before the press: name, contents.
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<std::string> address;
    };
    // Most refused cases still have a file to find, so it is the address, the form or the name
    // that is turned down. The oversized one is a good shortcut padded past the limit by its own
    // length, the absolute name leads to a good file in another folder, and the last makes
    // logo.url a folder.
    const Case cases[] = {
            {"no file", "logo", {}, std::nullopt},
            {"a web address", "logo", {{"logo.url", valid}}, "https://example.org/more"},
            {"plain http",
             "logo",
             {{"logo.url", "[InternetShortcut]\nURL=http://example.org/\n"}},
             "http://example.org/"},
            {"a file address",
             "logo",
             {{"logo.url", "[InternetShortcut]\r\nURL=file:///etc/passwd\r\n"}},
             std::nullopt},
            {"a script address",
             "logo",
             {{"logo.url", "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n"}},
             std::nullopt},
            {"a control character",
             "logo",
             {{"logo.url", "[InternetShortcut]\r\nURL=https://example.org/\x01x\r\n"}},
             std::nullopt},
            {"a blank", "logo", {{"logo.url", "[InternetShortcut]\r\nURL=https://example.org/ --x\r\n"}}, std::nullopt},
            {"no section", "logo", {{"logo.url", "URL=https://example.org/\r\n"}}, std::nullopt},
            {"oversized", "logo", {{"logo.url", valid + std::string(Lark::kMaxShortcutFileSize, ';')}}, std::nullopt},
            {"a name leaving the folder", "../x", {}, std::nullopt},
            {"an absolute name", outside.file("x"), {}, std::nullopt},
            {"an upper-case name", "Logo", {{"Logo.url", valid}}, std::nullopt},
            {"a name too long", std::string(65, 'a'), {{std::string(65, 'a') + ".url", valid}}, std::nullopt},
            {"a folder", "logo", {{"logo.url/inner", valid}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Clears the shortcut of the case before, which would otherwise serve a case that writes
        // none. A path that does not exist is no error here.
        std::filesystem::remove_all(program.file("logo.url"));
        for (const auto& [name, contents] : c.files) {
            program.write(name, contents);
        }
        // A new board for each case, so nothing pressed or renamed earlier carries over.
        const auto board = Board();
        Lark::CDrawableObject* const logo = PressableLogo(*board);
        ASSERT_NE(logo, nullptr) << c.what;
        EXPECT_TRUE(logo->collideByRect) << c.what;
        // Renamed only after it was found: the press takes the shortcut's file name from the
        // object's name at that moment, with ".url" added.
        logo->name = c.objectName;
        opened.clear();
        board->MouseDown(kLogoX, kLogoY, 1);
        if (c.address) {
            EXPECT_EQ(opened, std::vector<std::string>{*c.address}) << c.what;
        } else {
            EXPECT_TRUE(opened.empty()) << c.what << ": " << (opened.empty() ? "" : opened.front());
        }
    }
    // A press beside every object opens nothing.
    opened.clear();
    // The last case left logo.url as a folder with a file in it, which has to go before a file can
    // take that name.
    std::filesystem::remove_all(program.file("logo.url"));
    program.write("logo.url", valid);
    const auto board = Board();
    ASSERT_NE(PressableLogo(*board), nullptr);
    // Left of the logo and far below the backdrop, so no object is hit.
    board->MouseDown(10, 700, 1);
    EXPECT_TRUE(opened.empty());
    // The same board does open the address on the logo, so the silence before came from the place
    // of the press.
    board->MouseDown(kLogoX, kLogoY, 1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(CCredistBoardTest, ALinkInsideTheProgramFolderIsFollowedAndOneLeavingItIsNot) {
    Lark::gShowMoreGames = true;
    const std::string valid = "[InternetShortcut]\r\nURL=https://example.org/linked\r\n";
    const TempFolder outside;
    // Both folders hold the same good contents, so only where a link leads can decide the outcome.
    outside.write("x.url", valid);
    program.write("shortcuts/inner.url", valid);
    std::filesystem::create_symlink(outside.file("x.url"), program.file("out.url"));
    std::filesystem::create_symlink(program.file("shortcuts/inner.url"), program.file("in.url"));
    std::filesystem::create_symlink(outside.path(), program.file("away"));
    // A relative target is resolved from the folder holding the link, so this one stays inside by
    // its text and leaves through the linked folder "away". Looking at the link's own target would
    // not show that; the whole path has to be resolved.
    std::filesystem::create_symlink("away/x.url", program.file("via.url"));
    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case c : {Case{"in", true}, Case{"out", false}, Case{"via", false}}) {
        const auto board = Board();
        Lark::CDrawableObject* const logo = PressableLogo(*board);
        ASSERT_NE(logo, nullptr);
        logo->name = c.name;
        opened.clear();
        board->MouseDown(kLogoX, kLogoY, 1);
        // The case that opens shows that links as such are not refused.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.name;
    }
}

}  // namespace
