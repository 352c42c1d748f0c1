#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoScreens.h"
#include "FrameReplay.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/dialogs/CUserManagerDialog.h"

// Texts of the demo's screens against what lies behind them: the chosen player's name is marked
// beside it and touches no mark, and a loading tip lies on one colour of its backdrop.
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
