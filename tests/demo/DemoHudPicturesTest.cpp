#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoPicture.h"
#include "DemoScreens.h"
#include "DemoTree.h"
#include "FrameReplay.h"
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Rect.h"
#include "game/app/CGameApp.h"
#include "game/level/LevelHudLayout.h"
#include "support/CallLog.h"

// The demo's pictures of the level's HUD against where the game lays them: the hourglass clock on
// its panel, the pieces of the bars and panels that the game stretches or tiles between their
// caps, and the icons beside the resource counters.
namespace demo_hud_pictures_test {

namespace {

using Lark::Rect;
using Layout = Lark::LevelHudLayout;

constexpr int32_t kBoardWidth = 1024;

Rect Moved(const Rect& rect, int32_t x, int32_t y) {
    return Rect{rect.x + x, rect.y + y, rect.width, rect.height};
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string Describe(const std::string& what, const Rect& rect) {
    return Lark::Format("%s at x %d to %d, y %d to %d", what.c_str(), rect.x, rect.x + rect.width - 1, rect.y,
                        rect.y + rect.height - 1);
}

// The size of an entry of an atlas, as its description gives it; 0 x 0 when it has none.
Rect AtlasEntry(const std::string& atlas, const std::string& name) {
    const demo::XmlDocument description = demo::loadXml(atlas + ".xml");
    if (description.root == nullptr) {
        return Rect{};
    }
    for (const Lark::CXmlNode* const entry : demo::children(*description.root)) {
        const std::string* const entryName = demo::attribute(*entry, "n");
        const std::string* const place = demo::attribute(*entry, "r");
        const std::vector<std::string> words = place != nullptr ? demo::words(*place) : std::vector<std::string>{};
        if (entryName != nullptr && *entryName == name && words.size() == 4) {
            return Rect{0, 0, std::stoi(words[2]), std::stoi(words[3])};
        }
    }
    return Rect{};
}

TEST(DemoHudPictures, EveryPieceOfTheHourglassLiesOnItsPanelAndNoneBeyondTheScreensEdge) {
    const demo::Picture back = demo::readPicture("images/hud/time_panel_back");
    const demo::Picture sand = demo::readPicture("images/hud/time_panel");
    const demo::Picture over = demo::readPicture("images/hud/time_panel_over");
    const demo::Picture stick = demo::readPicture("images/hud/time_stick");
    const demo::Picture frost = demo::readPicture("images/hud/frost");
    const Rect medal = AtlasEntry("images/hud/atlas_hud", "images/hud/medal");
    for (const demo::Picture* const picture : {&back, &sand, &over, &stick, &frost}) {
        ASSERT_GT(picture->Ink().width, 0);
    }
    ASSERT_GT(medal.width, 0);
    // The game lays every piece from x0, where the panel-over picture would end at the board's
    // right edge (it lies kClockOverX further right): each piece's ink where it falls, with all of
    // the sand and all of the frost showing.
    const int32_t x0 = kBoardWidth - over.width;
    const Rect panel = Moved(back.Ink(), x0 + Layout::kClockBackX, Layout::kClockBackY);
    struct Laid {
        std::string what;
        Rect ink;
    };
    std::vector<Laid> laid = {
            {"the panel", panel},
            {"the sand", Moved(sand.Ink(), x0 + Layout::kSandX, Layout::kSandY)},
            {"the panel-over picture", Moved(over.Ink(), x0 + Layout::kClockOverX, Layout::kClockOverY)},
            {"the frost", Moved(frost.Ink(), x0, Layout::kClockTop)},
    };
    // A stick marks where the top of the sand stands at its medal's time, from the top of the full
    // sand down to its bottom.
    const int32_t full = Layout::kClockTop + Layout::kStickDrop;
    for (const int32_t line : {full, full + sand.height}) {
        laid.push_back({Lark::Format("a stick on line %d", line),
                        Moved(stick.Ink(), x0 + Layout::kStickX, line - stick.height / 2)});
    }
    // The medals are centred on their places.
    for (const int32_t y : Layout::kMedalY) {
        laid.push_back({Lark::Format("the medal at y %d", y),
                        Rect{Layout::kMedalX - medal.width / 2, y - medal.height / 2, medal.width, medal.height}});
    }
    std::vector<std::string> off;
    for (const Laid& piece : laid) {
        if (!Within(piece.ink, panel) || !Within(piece.ink, Rect{0, 0, kBoardWidth, 768})) {
            off.push_back(Describe(piece.what, piece.ink));
        }
    }
    EXPECT_EQ(off, std::vector<std::string>{}) << Describe("off the screen or off the panel", panel);
}

// Each row of the picture, from the first column to the last, is of one colour.
std::vector<int32_t> RowsWithAnEdge(const demo::Picture& picture) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 1; x < picture.width; ++x) {
            if (picture.At(x, y) != picture.At(0, y)) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// The rows at which the column of the one picture differs from the column of the other.
std::vector<int32_t> RowsApart(const demo::Picture& one, int32_t oneColumn, const demo::Picture& other,
                               int32_t otherColumn) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < std::min(one.height, other.height); ++y) {
        if (one.At(oneColumn, y) != other.At(otherColumn, y)) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST(DemoHudPictures, TheMiddleOfEveryStretchedOrTiledBarCarriesNoEdgeAcrossItAndMeetsItsCaps) {
    // The loading screen's bar and the goals' strike line stretch their middle pieces; the info
    // panels of the tooltips tile theirs.
    struct Bar {
        std::string left;
        std::string middle;
        std::string right;
    };
    std::vector<Bar> bars = {
            {"images/load_screen/progress_left", "images/load_screen/progress_center",
             "images/load_screen/progress_right"},
            {"images/hud/line_left", "images/hud/line_middle", "images/hud/line_right"},
    };
    for (int32_t size = 1; size <= 4; ++size) {
        const std::string stem = Lark::Format("images/hud/info_panels/resources_dialog_0%d", size);
        bars.push_back({stem + "_left", stem + "_middle", stem + "_right"});
    }
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.middle);
        const demo::Picture left = demo::readPicture(bar.left);
        const demo::Picture middle = demo::readPicture(bar.middle);
        const demo::Picture right = demo::readPicture(bar.right);
        ASSERT_GT(left.width, 0);
        ASSERT_GT(middle.width, 0);
        ASSERT_GT(right.width, 0);
        EXPECT_EQ(left.height, middle.height);
        EXPECT_EQ(right.height, middle.height);
        EXPECT_EQ(RowsWithAnEdge(middle), std::vector<int32_t>{}) << "rows of the middle with an edge across them";
        EXPECT_EQ(RowsApart(left, left.width - 1, middle, 0), std::vector<int32_t>{})
                << "rows where the left cap does not go on into the middle";
        EXPECT_EQ(RowsApart(middle, middle.width - 1, right, 0), std::vector<int32_t>{})
                << "rows where the middle does not go on into the right cap";
    }
}

// The demo's game with its fonts, drawing into pictures that keep their pixels (DemoScreens).
class DemoHudCounters : public DemoScreens {
protected:
    // The bounds of the ink of the text as the HUD writes it, from the left edge x on its baseline.
    Rect InkOf(Lark::ImageFont& font, int32_t x, const std::u16string& text) {
        FrameReplay replay(app.GetWidth(), app.GetHeight());
        std::vector<FrameReplay::Glyph> glyphs;
        Lark::Graphics& g = *app.GetGraphics();
        g.PushState();
        // The HUD writes its counters in white.
        g.SetColor(Lark::Color(255, 255, 255));
        {
            CallTrace trace;
            font.DrawStringG(&g, x, Layout::kCounterY, text);
            glyphs = replay.Replay(trace.log);
        }
        g.PopState();
        int32_t left = app.GetWidth();
        int32_t top = app.GetHeight();
        int32_t right = 0;
        int32_t bottom = 0;
        for (const FrameReplay::Glyph& glyph : glyphs) {
            left = std::min(left, glyph.ink.x);
            top = std::min(top, glyph.ink.y);
            right = std::max(right, glyph.ink.x + glyph.ink.width);
            bottom = std::max(bottom, glyph.ink.y + glyph.ink.height);
        }
        return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
    }
};

// The bounds of each patch of pixels of the panel, inside its frame, that differ from its fill
// (touching on a side, a patch is one).
std::vector<Rect> MarksOn(const demo::Picture& panel, int32_t frame) {
    const uint32_t fill = panel.At(panel.width / 2, panel.height / 2);
    std::vector<char> seen(panel.pixels.size(), 0);
    std::vector<Rect> marks;
    for (int32_t y = frame; y < panel.height - frame; ++y) {
        for (int32_t x = frame; x < panel.width - frame; ++x) {
            if (seen[static_cast<size_t>(y * panel.width + x)] != 0 || panel.At(x, y) == fill) {
                continue;
            }
            Rect bounds{x, y, 1, 1};
            std::vector<std::pair<int32_t, int32_t>> open = {{x, y}};
            seen[static_cast<size_t>(y * panel.width + x)] = 1;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                const int32_t right = std::max(bounds.x + bounds.width, px + 1);
                const int32_t bottom = std::max(bounds.y + bounds.height, py + 1);
                bounds.x = std::min(bounds.x, px);
                bounds.y = std::min(bounds.y, py);
                bounds.width = right - bounds.x;
                bounds.height = bottom - bounds.y;
                for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
                    const size_t at = static_cast<size_t>(ny * panel.width + nx);
                    if (nx >= frame && ny >= frame && nx < panel.width - frame && ny < panel.height - frame &&
                        seen[at] == 0 && panel.At(nx, ny) != fill) {
                        seen[at] = 1;
                        open.emplace_back(nx, ny);
                    }
                }
            }
            marks.push_back(bounds);
        }
    }
    return marks;
}

// The pixels between two rectangles, along the axis that parts them most; 0 when they overlap.
int32_t Gap(const Rect& a, const Rect& b) {
    const int32_t across = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
    const int32_t down = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
    return std::max({across, down, 0});
}

TEST_F(DemoHudCounters, EachCounterHasAnIconBesideItClearOfEveryCounterAtItsWidest) {
    Lark::ImageFont* const font = app.GetFont(Lark::CGameApp::HudFont);
    ASSERT_NE(font, nullptr);
    // A frame of the game first, which readies its drawing.
    Passes(1);
    // A resource counter holds up to 999,999; the workers' counter two numbers of two digits.
    const struct {
        const char* name;
        int32_t x;
        std::u16string widest;
    } counters[] = {{"coal", Layout::kCoalX, u"999999"},
                    {"food", Layout::kFoodX, u"999999"},
                    {"gold", Layout::kGoldX, u"999999"},
                    {"wood", Layout::kWoodX, u"999999"},
                    {"workers", Layout::kWorkersX, u"99/99"}};
    std::vector<Rect> inks;
    for (const auto& counter : counters) {
        inks.push_back(InkOf(*font, counter.x, counter.widest));
        ASSERT_GT(inks.back().width, 0) << counter.name;
    }
    // An icon is beside its counter when no more than this lies between them, and clear of a
    // counter when at least this much does.
    constexpr int32_t kBeside = 3;
    constexpr int32_t kClear = 2;
    const demo::Picture panel = demo::readPicture("images/hud/resources_panel");
    ASSERT_GT(panel.width, 0);
    const std::vector<Rect> marks = MarksOn(panel, 2);
    std::vector<std::string> faults;
    for (size_t i = 0; i < inks.size(); ++i) {
        const auto beside = std::count_if(marks.begin(), marks.end(),
                                          [&](const Rect& mark) { return Gap(mark, inks[i]) <= kBeside; });
        if (beside != 1) {
            faults.push_back(Lark::Format("%s: %d icons beside it", counters[i].name, static_cast<int32_t>(beside)));
        }
    }
    for (const Rect& mark : marks) {
        for (size_t i = 0; i < inks.size(); ++i) {
            if (Gap(mark, inks[i]) < kClear) {
                faults.push_back(Describe("a mark", mark) + " on the " + counters[i].name + " counter");
            }
        }
        if (std::none_of(inks.begin(), inks.end(), [&](const Rect& ink) { return Gap(mark, ink) <= kBeside; })) {
            faults.push_back(Describe("a mark", mark) + " beside no counter");
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace

}  // namespace demo_hud_pictures_test
