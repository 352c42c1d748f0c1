#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/HoverPanel.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"

namespace level_panel_display_test {

// A hover panel as the real game shows it on the demo's level 2: the pointer rests on the fishing
// spot, a place to build on, and its panel tells its name, "Fishing spot", over what building it
// takes, "Build", a wood token with its amount and the workers' bust with theirs. Read from the
// screen, every icon on the panel stands clear of its text and of the other icon. Colours are those
// of tools/demo/images.tsv.
namespace {

using namespace std::chrono_literals;

constexpr int32_t kRestX = 20;
constexpr int32_t kRestY = 200;
// The fishing spot's place, about (820, 250); its panel shows above it.
constexpr int32_t kPlaceX = 820;
constexpr int32_t kPlaceY = 250;
const e2e::ScreenArea kAbovePlace{kPlaceX - 300, 0, 1024, kPlaceY};

constexpr uint32_t kPanel = 0x405060;
constexpr uint32_t kWood = 0x8a5a2a;
constexpr uint32_t kWorkers = 0x40b040;
// The colours of every icon a panel may show: gold, food, wood and coal tokens, the workers' bust
// and the hero's token.
const std::vector<uint32_t> kIconColours = {0xe0b020, 0xc03030, kWood, 0x1c1c1c, kWorkers, 0x3060d0};
// A panel of two lines, 44 pixels high and well over 100 wide, shows this much of its colour at the
// least; less is the panel fading in, or no panel.
constexpr int32_t kLeastFill = 2500;

bool Shows(const e2e::HoverPanel& panel, uint32_t colour) {
    return std::any_of(panel.Icons().begin(), panel.Icons().end(),
                       [colour](const e2e::HoverPanel::Icon& icon) { return icon.colour == colour; });
}

// The panel, once it shows with its text and the wood it costs.
std::optional<e2e::HoverPanel> PanelOn(const e2e::Screenshot& shot) {
    std::optional<e2e::HoverPanel> panel = e2e::HoverPanel::Read(shot, kAbovePlace, kPanel, kIconColours, kLeastFill);
    return panel.has_value() && Shows(*panel, kWood) && !panel->Text().empty() ? panel : std::nullopt;
}

bool SameIn(const e2e::Screenshot& a, const e2e::Screenshot& b, const e2e::ScreenArea& area) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

TEST(LevelPanelDisplay, TheFishingSpotsPanelShowsItsIconsClearOfItsTextOnLevelTwo) {
    e2e::GameInstall install;
    std::unique_ptr<e2e::GameProcess> started;
    ASSERT_NO_FATAL_FAILURE(e2e::StartOnLevelTwo(install, started, kRestX, kRestY, "panel_level_2_opening.ppm"));
    e2e::GameProcess& game = *started;

    // The level finds what lies under the pointer and fades the panel in over a second: it has
    // done so when two screenshots in a row show the panel the same.
    ASSERT_TRUE(game.MovePointer(kPlaceX, kPlaceY));
    std::optional<e2e::Screenshot> previous;
    const std::optional<e2e::Screenshot> shot = game.WaitForScreen(
            [&previous](const e2e::Screenshot& s) {
                const std::optional<e2e::HoverPanel> panel = PanelOn(s);
                const bool settled = panel.has_value() && previous.has_value() && SameIn(*previous, s, panel->Inside());
                previous = s;
                return settled;
            },
            60s);
    ASSERT_TRUE(shot.has_value());
    const std::optional<e2e::HoverPanel> panel = PanelOn(*shot);
    if (!panel.has_value()) {
        shot->Save(testing::TempDir() + "panel_level_2_hovered.ppm");
    }
    ASSERT_TRUE(panel.has_value()) << "no panel with a wood token shows above the fishing spot";
    EXPECT_TRUE(Shows(*panel, kWorkers)) << "no workers' icon in their own colour";

    const e2e::ScreenArea& inside = panel->Inside();
    std::string report;
    bool clear = true;
    for (size_t index = 0; index < panel->Icons().size(); ++index) {
        const e2e::HoverPanel::Icon& icon = panel->Icons()[index];
        const std::optional<int32_t> text = panel->TextClearance(index);
        const std::optional<int32_t> icons = panel->IconClearance(index);
        const auto clearance = [](const std::optional<int32_t>& pixels, const char* from) {
            return pixels.has_value() ? std::to_string(*pixels) + " clear of " + from : std::string("no ") + from;
        };
        char line[100];
        std::snprintf(line, sizeof line, "icon %06x at x %d to %d, y %d to %d: ", static_cast<unsigned>(icon.colour),
                      static_cast<int>(icon.bounds.left), static_cast<int>(icon.bounds.right - 1),
                      static_cast<int>(icon.bounds.top), static_cast<int>(icon.bounds.bottom - 1));
        report += line + clearance(text, "the text") + ", " + clearance(icons, "other icons") + "\n";
        // An icon lies on the panel, apart from its text and from the icon beside it.
        clear = clear && text.value_or(0) >= 1 && icons.value_or(1) >= 1 && icon.bounds.left > inside.left &&
                icon.bounds.top > inside.top && icon.bounds.right < inside.right && icon.bounds.bottom < inside.bottom;
    }
    if (!clear) {
        shot->Save(testing::TempDir() + "panel_level_2_hovered.ppm");
    }
    EXPECT_TRUE(clear) << "panel inside x " << inside.left << " to " << inside.right - 1 << ", y " << inside.top
                       << " to " << inside.bottom - 1 << ":\n"
                       << report;
    // The text runs on both lines: above the icons and beside them.
    const e2e::ScreenArea& first = panel->Icons().front().bounds;
    const auto count = [&panel](const auto& where) {
        return std::count_if(panel->Text().begin(), panel->Text().end(), where);
    };
    EXPECT_GT(count([&first](const e2e::ScreenPoint& p) { return p.y < first.top; }), 0);
    EXPECT_GT(count([&first](const e2e::ScreenPoint& p) { return p.y >= first.top && p.y < first.bottom; }), 0);
    std::printf("%s", report.c_str());
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

}  // namespace

}  // namespace level_panel_display_test
