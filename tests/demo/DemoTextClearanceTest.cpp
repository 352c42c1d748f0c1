#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoPicture.h"
#include "DemoScreens.h"
#include "FrameReplay.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/widgets/CMyListWidget.h"
#include "game/dialogs/CFadingGameDialog.h"
#include "game/dialogs/CUserManagerDialog.h"
#include "game/town/CTownBoard.h"
#include "support/DrawnPictures.h"

// Texts of the demo's screens against what lies behind them: the chosen player's name is marked
// beside it and touches no mark, a loading tip lies on one colour of its backdrop, and the store's
// star count on the plain face of its caption panel.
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

// The store out, the player's stars under its caption: each glyph of the count, with the room a
// label keeps around its ink, lies on the caption panel where it shows its plain face (the colour
// most of it shows), clear of the caption and of the panel's edges.
TEST_F(DemoTextClearance, TheStoresStarCountLiesOnThePlainFaceOfItsCaptionPanel) {
    constexpr int32_t kRoom = 2;
    const std::string panelName = "images/town_hud/store/panel_store_up";
    Lark::CUserProfile& user = Player(4);
    user.SetFlag("stars_count", "45");
    user.SetFlag("was_buy_town_building_tutorial", "yes");
    Lark::gOpenTownInTownMode = true;
    ASSERT_NO_FATAL_FAILURE(OpenBoard(Lark::CTownBoard::kTownBoardPath));
    // The store slides out under the pointer.
    app.GetWidgetManager()->MouseMove(app.GetWidth() - 24, app.GetHeight() / 2);
    Passes(100);

    const demo::Picture panel = demo::readPicture(panelName);
    ASSERT_GT(panel.width, 0);
    std::map<uint32_t, int32_t> counts;
    for (const uint32_t word : panel.pixels) {
        ++counts[word];
    }
    const uint32_t face = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
    Rect laid;
    for (const DrawnPicture& drawn : DrawnPictures([this] {
             app.GetWidgetManager()->MarkTreeDirty();
             app.Draw(app.GetGraphics());
         })) {
        if (drawn.file.size() >= panelName.size() + 4 &&
            drawn.file.compare(drawn.file.size() - panelName.size() - 4, panelName.size(), panelName) == 0) {
            laid = Rect{static_cast<int32_t>(drawn.left), static_cast<int32_t>(drawn.top),
                        static_cast<int32_t>(drawn.right - drawn.left), static_cast<int32_t>(drawn.bottom - drawn.top)};
        }
    }
    ASSERT_EQ(laid.width, panel.width) << "the caption panel is not drawn whole";
    ASSERT_EQ(laid.height, panel.height);

    FrameReplay replay(app.GetWidth(), app.GetHeight());
    std::vector<std::string> off;
    int32_t digits = 0;
    for (const FrameReplay::Glyph& glyph : DrawnGlyphs(replay)) {
        // The count's glyphs: the main menu's font near the panel.
        if (glyph.font != "fonts/mainmenufont.png" || glyph.ink.x + glyph.ink.width < laid.x - 40 ||
            glyph.ink.y > laid.y + laid.height + 40) {
            continue;
        }
        ++digits;
        const Rect room{glyph.ink.x - kRoom, glyph.ink.y - kRoom, glyph.ink.width + 2 * kRoom,
                        glyph.ink.height + 2 * kRoom};
        int32_t offFace = 0;
        for (int32_t y = room.y; y < room.y + room.height; ++y) {
            for (int32_t x = room.x; x < room.x + room.width; ++x) {
                offFace += !laid.Contains(x, y) || panel.At(x - laid.x, y - laid.y) != face;
            }
        }
        if (offFace > 0) {
            off.push_back(Describe(
                    Lark::Format("a glyph of the count with %d pixels of its room off the face", offFace), room));
        }
    }
    EXPECT_EQ(digits, 2);
    EXPECT_EQ(off, std::vector<std::string>{}) << Describe("the caption panel", laid);
}

}  // namespace

}  // namespace demo_text_clearance_test
