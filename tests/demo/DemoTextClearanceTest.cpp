#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DemoPicture.h"
#include "DemoScreens.h"
#include "DemoTree.h"
#include "FrameReplay.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/level/CGameBoard.h"
#include "game/town/CCredistBoard.h"
#include "support/CallLog.h"

// Texts of the demo's screens against what lies behind them: no credit line rises over another
// text, the chosen player's name sits inside its highlight, and a loading tip lies on one colour of
// its backdrop.
namespace demo_text_clearance_test {

namespace {

using Lark::Rect;

std::string Describe(const std::string& what, const Rect& rect) {
    return Lark::Format("%s at x %d to %d, y %d to %d", what.c_str(), rect.x, rect.x + rect.width - 1, rect.y,
                        rect.y + rect.height - 1);
}

// The bounds of both; the other when the first is empty.
Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0) {
        return b;
    }
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    return Rect{left, top, right - left, bottom - top};
}

class DemoTextClearance : public DemoScreens {};

TEST_F(DemoTextClearance, TheChosenPlayersNameIsMarkedOnItsRowsAndTouchesNoMarkOfItsHighlight) {
    Player(3);
    app.ShowUserManagerDialog();
    Passes(60);
    auto* const dialog =
            dynamic_cast<Lark::CUserManagerDialog*>(app.GetWidgetManager()->GetDialog(Lark::CGameApp::UserManager));
    ASSERT_NE(dialog, nullptr);
    Lark::CMyListWidget& list = *dialog->GetList();
    ASSERT_GE(list.GetSelectIdx(), 0);
    FrameReplay replay(app.GetWidth(), app.GetHeight());
    const std::vector<FrameReplay::Glyph> glyphs = GlyphsOf(list, replay);
    const int32_t line = list.GetLineHeight();
    ASSERT_GT(line, 0);
    // The chosen line, and the one below it, into which its highlight reaches.
    const int32_t top = list.GetY() + Lark::CMyListWidget::kMargin + line * list.GetSelectIdx();
    Rect name;
    for (const FrameReplay::Glyph& glyph : glyphs) {
        if (glyph.box.y >= top && glyph.box.y < top + line) {
            name = Union(name, glyph.ink);
        }
    }
    ASSERT_GT(name.width, 0) << "no name on the chosen line";
    // The highlight's pixels: the list drawn alone draws nothing else but the texts, which the
    // replay does not lay down.
    std::vector<std::string> touching;
    bool left = false;
    bool right = false;
    for (int32_t y = top; y < top + 2 * line; ++y) {
        for (int32_t x = list.GetX(); x < list.GetX() + list.GetWidth(); ++x) {
            if (replay.At(x, y) == 0) {
                continue;
            }
            if (x >= name.x - 1 && x <= name.x + name.width && y >= name.y - 1 && y <= name.y + name.height) {
                touching.push_back(Lark::Format("(%d, %d)", x, y));
            }
            const bool beside = y >= name.y && y < name.y + name.height;
            left = left || (beside && x < name.x);
            right = right || (beside && x >= name.x + name.width);
        }
    }
    EXPECT_EQ(touching.size(), 0u) << Describe("the name", name) << " touches its highlight at "
                                   << (touching.empty() ? std::string() : touching.front());
    EXPECT_TRUE(left && right) << Describe("the name", name) << " is not marked on both sides";
}

// Each picture of the objects file that lies under the area: the rows of it there that carry
// more than one colour (a label, an edge across the area), as "<picture> row <y>".
std::vector<std::string> MarkedRowsUnder(const std::string& objects, const Rect& area) {
    std::vector<std::string> marked;
    const demo::XmlDocument document = demo::loadXml(objects);
    if (document.root == nullptr) {
        return {objects + " cannot be read"};
    }
    for (const Lark::CXmlNode* const object : demo::children(*document.root)) {
        const std::string* const image = demo::attribute(*object, "image");
        const std::string* const centre = demo::attribute(*object, "center_pos");
        const std::vector<std::string> at = centre != nullptr ? demo::words(*centre) : std::vector<std::string>{};
        const demo::Picture picture = image != nullptr ? demo::readPicture(*image) : demo::Picture{};
        if (at.size() != 2 || picture.width == 0) {
            marked.push_back(objects + ": an object without its picture or place");
            continue;
        }
        const Rect placed{std::stoi(at[0]) - picture.width / 2, std::stoi(at[1]) - picture.height / 2, picture.width,
                          picture.height};
        const Rect under = placed.Intersection(area);
        for (int32_t y = under.y; y < under.y + under.height; ++y) {
            for (int32_t x = under.x + 1; x < under.x + under.width; ++x) {
                if (picture.At(x - placed.x, y - placed.y) != picture.At(under.x - placed.x, y - placed.y)) {
                    marked.push_back(Lark::Format("%s row %d", image->c_str(), y));
                    break;
                }
            }
        }
    }
    return marked;
}

TEST_F(DemoTextClearance, TheCreditsLinesRiseOverNoOtherText) {
    using Lark::CCredistBoard;
    Lark::ImageFont* const lines = app.GetFont(Lark::CGameApp::DialogFont);
    Lark::ImageFont* const title = app.GetFont(Lark::CGameApp::MainMenuFont);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(title, nullptr);
    // The lines pass from the bottom of the screen to its top, each centred on kLinesCentreX.
    int32_t widest = 0;
    for (int32_t id = CCredistBoard::kFirstLineText;
         id < CCredistBoard::kFirstLineText + CCredistBoard::kMaxLines && app.HasText(id); ++id) {
        widest = std::max(widest, lines->StringWidth(app.GetText(id)));
    }
    ASSERT_GT(widest, 0);
    const Rect column{CCredistBoard::kLinesCentreX - widest / 2, 0, widest, app.GetHeight()};
    // The texts the screen writes itself: the title's row and the back button's label on it.
    const Rect titleRow = CCredistBoard::TitleRow(*title, app.GetText(CCredistBoard::kTitleText));
    const demo::Picture button = demo::readPicture("images/credits/button_back");
    ASSERT_GT(button.width, 0);
    const Rect backButton{CCredistBoard::kBackButtonX, CCredistBoard::kBackButtonY, button.width, button.height};
    std::vector<std::string> crossed = MarkedRowsUnder("data/credits/credits_objects.xml", column);
    for (const auto& [what, rect] : {std::pair{"the title", titleRow}, std::pair{"the back button", backButton}}) {
        if (rect.Intersects(column)) {
            crossed.push_back(Describe(what, rect));
        }
    }
    EXPECT_EQ(crossed, std::vector<std::string>{}) << Describe("under the lines' column", column);
}

TEST_F(DemoTextClearance, EachLineOfTheLoadingTipLiesOnOneColourOfItsScreen) {
    std::vector<std::string> crossing;
    int32_t tipLines = 0;
    const auto loading = [&](const std::string& screen) {
        FrameReplay replay(app.GetWidth(), app.GetHeight());
        const std::vector<FrameReplay::Glyph> glyphs = DrawnGlyphs(replay);
        // The texts' lines by the top of their glyphs' boxes, each with the bounds of its ink.
        std::map<int32_t, Rect> byLine;
        for (const FrameReplay::Glyph& glyph : glyphs) {
            byLine[glyph.box.y] = Union(byLine[glyph.box.y], glyph.ink);
        }
        tipLines = static_cast<int32_t>(byLine.size());
        for (const auto& [top, ink] : byLine) {
            std::set<uint32_t> colours;
            for (int32_t y = ink.y; y < ink.y + ink.height; ++y) {
                for (int32_t x = ink.x; x < ink.x + ink.width; ++x) {
                    colours.insert(replay.At(x, y));
                }
            }
            if (colours.size() != 1) {
                crossing.push_back(
                        Describe(screen + ": a line on " + std::to_string(colours.size()) + " colours", ink));
            }
        }
    };
    ASSERT_TRUE(VisitLevel(1, loading, [](const std::string&) {}));
    EXPECT_GT(tipLines, 0);
    EXPECT_EQ(crossing, std::vector<std::string>{});
}

}  // namespace

}  // namespace demo_text_clearance_test
