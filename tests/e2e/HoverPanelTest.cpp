#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HoverPanel.h"
#include "e2e/PaintedScreenshot.h"
#include "e2e/Screenshot.h"

namespace hover_panel_test {

// Reading a hover panel's icons and text from a picture, as the level's panel check reads the
// screen: pictures of a panel with tokens, busts and blocks of text drawn where each case says.
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 80;
constexpr uint32_t kGround = 0x4a7a6a;
constexpr uint32_t kPanel = 0x405060;
constexpr uint32_t kWood = 0x8a5a2a;
constexpr uint32_t kWorkers = 0x40b040;
constexpr uint32_t kText = 0xf0f0f0;
const std::vector<uint32_t> kIcons = {kWood, kWorkers};
// The panel's inside.
constexpr e2e::ScreenArea kInside{20, 10, 140, 60};

// A shape drawn over the panel: a disc (a token, with a mark of the text's colour in its middle), a
// bust (a head a clear row above its shoulders) or a block of text.
struct Shape {
    enum Kind { Token, Bust, Text } kind;
    int32_t left;
    int32_t top;
    uint32_t colour = kText;
};

uint32_t ColourAt(int32_t x, int32_t y, const std::vector<Shape>& shapes) {
    uint32_t colour =
            kInside.left <= x && x < kInside.right && kInside.top <= y && y < kInside.bottom ? kPanel : kGround;
    for (const Shape& shape : shapes) {
        const int32_t dx = x - shape.left;
        const int32_t dy = y - shape.top;
        if (shape.kind == Shape::Text && dx >= 0 && dx < 6 && dy >= 0 && dy < 8) {
            colour = kText;
        } else if (shape.kind == Shape::Token && (dx - 7) * (dx - 7) + (dy - 7) * (dy - 7) <= 49) {
            colour = std::abs(dx - 7) <= 2 && std::abs(dy - 7) <= 2 ? kText : shape.colour;
        } else if (shape.kind == Shape::Bust &&
                   ((dx >= 5 && dx < 10 && dy >= 0 && dy < 5) || (dx >= 2 && dx < 13 && dy >= 6 && dy < 15))) {
            colour = shape.colour;
        }
    }
    return colour;
}

e2e::Screenshot Picture(const std::vector<Shape>& shapes) {
    return e2e::PaintedScreenshot(kWidth, kHeight, [&shapes](int32_t x, int32_t y) { return ColourAt(x, y, shapes); });
}

struct Case {
    const char* what;
    std::vector<Shape> shapes;
    // The icons read, and each one's clearance from the text and from the other icons (none:
    // nothing to measure against).
    std::vector<uint32_t> icons;
    std::vector<std::optional<int32_t>> text;
    std::vector<std::optional<int32_t>> others;
};

TEST(HoverPanel, IconsWithTheirMarksAreToldFromTextAndMeasuredApart) {
    const std::vector<Case> cases = {
            {"a token with text 2 pixels before it and 3 above it",
             {{Shape::Token, 50, 40, kWood}, {Shape::Text, 42, 40}, {Shape::Text, 52, 29}},
             {kWood},
             {2},
             {std::nullopt}},
            {"a token touching the text before it",
             {{Shape::Token, 50, 40, kWood}, {Shape::Text, 44, 40}},
             {kWood},
             {0},
             {std::nullopt}},
            {"a token drawn over the text",
             {{Shape::Text, 48, 44}, {Shape::Token, 50, 40, kWood}},
             {kWood},
             {0},
             {std::nullopt}},
            {"a bust read whole, a clear column from a token",
             {{Shape::Token, 30, 40, kWood}, {Shape::Bust, 44, 40, kWorkers}, {Shape::Text, 70, 40}},
             {kWood, kWorkers},
             {25, 13},
             {1, 1}},
            {"a bust drawn over a token",
             {{Shape::Token, 50, 30, kWood}, {Shape::Bust, 52, 42, kWorkers}, {Shape::Text, 90, 20}},
             {kWood, kWorkers},
             {25, 25},
             {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<e2e::HoverPanel> panel =
                e2e::HoverPanel::Read(Picture(c.shapes), e2e::ScreenArea{0, 0, kWidth, kHeight}, kPanel, kIcons, 1000);
        ASSERT_TRUE(panel.has_value());
        EXPECT_EQ(panel->Inside().left, kInside.left);
        EXPECT_EQ(panel->Inside().bottom, kInside.bottom);
        ASSERT_EQ(panel->Icons().size(), c.icons.size());
        for (size_t i = 0; i < c.icons.size(); ++i) {
            EXPECT_EQ(panel->Icons()[i].colour, c.icons[i]) << i;
            EXPECT_EQ(panel->TextClearance(i), c.text[i]) << i;
            EXPECT_EQ(panel->IconClearance(i), c.others[i]) << i;
        }
    }
}

TEST(HoverPanel, TooLittleOfThePanelsColourIsNoPanel) {
    EXPECT_FALSE(e2e::HoverPanel::Read(Picture({}), e2e::ScreenArea{0, 0, kWidth, kHeight}, kPanel, kIcons,
                                       (kInside.right - kInside.left) * (kInside.bottom - kInside.top) + 1)
                         .has_value());
    EXPECT_FALSE(e2e::HoverPanel::Read(Picture({}), e2e::ScreenArea{0, 0, kInside.left, kHeight}, kPanel, kIcons, 1)
                         .has_value());
}

}  // namespace

}  // namespace hover_panel_test
