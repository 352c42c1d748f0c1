#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/KEngineText.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/DescribedFontFiles.h"
#include "support/FileRegistryScope.h"
#include "support/GlTestWindow.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"
#include "support/WindowApp.h"

namespace dialog_display_test {

// A dialog with its two buttons drawn by the widget manager on the real OpenGL back end, its box,
// shadow, header and buttons read back at sampled points.

using Lark::Color;

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 160;

class DialogDisplay : public ::testing::Test {
protected:
    DialogDisplay() { KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16); }
    ~DialogDisplay() override { Lark::Graphics::EndRenderTarget(); }

    TextStateScope textState;
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    GlTestWindow test{kWidth, kHeight};
    WindowApp app{test.window(), kWidth, kHeight};
};

}  // namespace

TEST_F(DialogDisplay, PlainDialogWithItsButtons) {
    ASSERT_TRUE(test.isOpen());
    Lark::LarkFont font(Lark::WidenString(UniformFont::write(folder)));
    Lark::WidgetManager manager(&app);
    manager.Resize(Lark::Rect{0, 0, kWidth, kHeight}, Lark::Rect{0, 0, kWidth, kHeight});
    // The box at (8, 8), 240 x 144; the header "HI" in red; "YES" and "NO" at the bottom.
    Lark::Dialog dialog(nullptr, nullptr, 1, true, u"HI", u"", u"", 1);
    dialog.SetHeaderFont(&font);
    dialog.SetLinesFont(&font);
    dialog.SetButtonFont(&font);
    dialog.SetColor(0, Color(255, 0, 0));
    dialog.Resize(8, 8, 240, 144);
    manager.AddDialog(1, &dialog);

    test.clear(0, 0, 1);
    Lark::Graphics g(nullptr);
    EXPECT_TRUE(manager.DrawWidgets(&g));

    // Box fill, and the outline one pixel outside it on the left: in the column the outline names.
    EXPECT_TRUE(nearPixel(test.pixel(8 + 60, 8 + 80), rgba(80, 80, 80)));
    EXPECT_TRUE(nearPixel(test.pixel(8 + 12, 8 + 60), rgba(255, 255, 255)));
    EXPECT_TRUE(nearPixel(test.pixel(8 + 11, 8 + 60), rgba(0, 0, 255)));
    // Half-black shadow over the blue background, right and below; none in the corner above it.
    EXPECT_TRUE(nearPixel(test.pixel(8 + 234, 8 + 60), rgba(0, 0, 127), 2));
    EXPECT_TRUE(nearPixel(test.pixel(8 + 60, 8 + 138), rgba(0, 0, 127), 2));
    EXPECT_TRUE(nearPixel(test.pixel(8 + 234, 8 + 10), rgba(0, 0, 255)));
    // The header centred at the content inset: "HI" is 20 wide, so from x 110 to 130 of the box.
    EXPECT_TRUE(nearPixel(test.pixel(8 + 115, 8 + 30), rgba(255, 0, 0)));
    EXPECT_TRUE(nearPixel(test.pixel(8 + 100, 8 + 30), rgba(80, 80, 80)));
    // The yes button at (32, 104), 92 x 24: grey face, light top edge, dark bottom edge, and its
    // black label "YES" from x 31 and y 6 of the button.
    EXPECT_TRUE(nearPixel(test.pixel(32 + 10, 104 + 12), rgba(212, 212, 212)));
    EXPECT_TRUE(nearPixel(test.pixel(32 + 20, 104), rgba(255, 255, 255)));
    EXPECT_TRUE(nearPixel(test.pixel(32 + 20, 104 + 23), rgba(0, 0, 0)));
    EXPECT_TRUE(nearPixel(test.pixel(32 + 36, 104 + 12), rgba(0, 0, 0)));
    // The no button beside it, 8 pixels on.
    EXPECT_TRUE(nearPixel(test.pixel(132 + 10, 104 + 12), rgba(212, 212, 212)));
    EXPECT_TRUE(nearPixel(test.pixel(128, 104 + 12), rgba(80, 80, 80)));
    EXPECT_EQ(GlTestWindow::takeError(), 0u);
    manager.RemoveWidget(&dialog);
}

}  // namespace dialog_display_test
