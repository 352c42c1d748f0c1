#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GameAppStarter.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "game/app/CGameApp.h"
#include "support/AppEnvironment.h"
#include "support/ArchiveFixtures.h"
#include "support/DamagedFiles.h"
#include "support/RecordingGraphic.h"

using Lark::CGameApp;

namespace {

// The game's fonts from the demo's program folder, some of their files damaged or gone as a
// player may find them.
class CGameAppBrokenFonts : public ::testing::Test, protected AppEnvironment {
protected:
    // The demo's fonts folder, laid out afresh.
    void LayOutFonts() {
        std::filesystem::remove_all(program.path() / "fonts");
        std::filesystem::copy(std::filesystem::path(VELLMARSH_DEMO_GAME) / "fonts", program.path() / "fonts");
    }
    std::string Read(const std::string& file) const { return fixtures::readBytes(program.file(file)); }

    // The glyph pictures keep their own sizes, which the descriptors' rectangles are checked against.
    RecordingGraphic::RealSizes realSizes;
};

bool Printable(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

TEST_F(CGameAppBrokenFonts, AHudFontThatCannotBeReadIsDrawnInAnotherFontAndSaidInOneLine) {
    LayOutFonts();
    struct Case {
        std::string what;
        // The files changed: their new bytes, or none for a file that is gone.
        std::vector<std::pair<std::string, std::optional<std::string>>> files;
        // What the line says is wrong (empty: anything, in printable ASCII), and the font drawn.
        std::string why;
        std::string drawnIn;
    };
    std::vector<Case> cases;
    for (const char* const file : {"fonts/hudfont.txt", "fonts/hudfont.png"}) {
        for (const DamagedFile& damaged : DamagedVersionsOf(Read(file))) {
            cases.push_back(
                    {std::string(file) + " " + damaged.what, {{file, damaged.bytes}}, "", "fonts/simplefont.txt"});
        }
    }
    cases.push_back({"no descriptor",
                     {{"fonts/hudfont.txt", std::nullopt}},
                     "the file cannot be opened",
                     "fonts/simplefont.txt"});
    cases.push_back({"an empty picture and no simple font",
                     {{"fonts/hudfont.png", ""}, {"fonts/simplefont.txt", std::nullopt}},
                     "",
                     "fonts/dialog_font.txt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOutFonts();
        for (const auto& [file, bytes] : c.files) {
            if (bytes.has_value()) {
                program.write(file, *bytes);
            } else {
                std::filesystem::remove(program.file(file));
            }
        }
        engineLog.clear();
        {
            CGameApp app;
            ASSERT_TRUE(StartGameApp(app));
            Lark::ImageFont* const hud = app.GetFont(CGameApp::HudFont);
            ASSERT_NE(hud, nullptr);
            // The HUD's numbers and goals are drawn, in the other font's glyphs.
            EXPECT_EQ(hud->GetFontData().GetDescriptorPath(), c.drawnIn);
            Lark::ImageFont* const drawn =
                    app.GetFont(c.drawnIn == "fonts/simplefont.txt" ? CGameApp::SimpleFont : CGameApp::DialogFont);
            EXPECT_GT(hud->StringWidth(u"Build 1 farm 12/40"), 0);
            EXPECT_EQ(hud->StringWidth(u"Build 1 farm 12/40"), drawn->StringWidth(u"Build 1 farm 12/40"));
            EXPECT_EQ(app.GetFont(CGameApp::HudFont), hud);
            app.Shutdown();
        }
        const std::vector<std::string> lines = engineLog.lines();
        std::vector<std::string> named;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(named),
                     [](const std::string& line) { return line.find("hudfont") != std::string::npos; });
        ASSERT_EQ(named.size(), 1u) << testing::PrintToString(lines);
        const std::string start = "Font fonts/hudfont.txt cannot be read (";
        const std::string end = "); its texts are drawn in " + c.drawnIn + " instead";
        if (c.why.empty()) {
            EXPECT_EQ(named[0].rfind(start, 0), 0u) << named[0];
            EXPECT_GT(named[0].size(), start.size() + end.size()) << named[0];
            EXPECT_EQ(named[0].substr(named[0].size() - std::min(end.size(), named[0].size())), end);
        } else {
            EXPECT_EQ(named[0], start + c.why + end);
        }
        // No byte of a damaged file reaches the log as it is, and no box interrupts the game.
        for (const std::string& line : lines) {
            EXPECT_TRUE(Printable(line)) << line;
        }
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

}  // namespace
