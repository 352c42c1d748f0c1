/*
 * Checks how an image font measures and draws text, using descriptors whose results can be worked
 * out by hand. Font() writes a descriptor, often kOneLayer plus a few commands, and loads it;
 * drawing through g ends in the recording graphic behind the sheet, and Draws() turns the recorded
 * calls back into glyphs. A font builds its active layers when it loads, but after a change of
 * scale, point size or tags they are out of date until it is measured or prepared, so tests
 * measure first and inspect the layers afterwards.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFontFiles.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CallLog.h"
#include "support/RecordingGraphic.h"

using Lark::Color;
using Lark::Graphics;
using Lark::ImageFont;
using Lark::LarkImage;
using Lark::Rect;

namespace {

// One layer over the sheet: A, B and C cut from its first three blocks, spacing 1, kerning AB -2
// and BA 3, ascent 12.
constexpr const char* kOneLayer =
        "SetDefaultPointSize 10;\n"
        "CreateLayer Main; LayerSetImage Main 'blocks.png';\n"
        "LayerSetAscent Main 12; LayerSetSpacing Main 1; LayerSetLineSpacingOffset Main 4;\n"
        "Define Chars ('A', 'B', 'C');\n"
        "LayerSetCharOffsets Main Chars ((1, 2), (0, 0), (-1, 3));\n"
        "LayerSetImageMap Main Chars ((0, 0, 8, 14), (16, 0, 10, 16), (32, 0, 5, 7));\n"
        "LayerSetCharWidths Main Chars (9, 11, 6);\n"
        "LayerSetKerningPairs Main ('AB', 'BA') (-2, 3);\n";

// A glyph drawn: the tint it was drawn with, and its source and destination rectangles.
struct Drawn {
    // Red, green, blue and alpha from 0 to 1, as they stood when the glyph was drawn.
    float tint[4];
    float x;
    float y;
    float width;
    float height;
    // Tells the letters apart: in the unscaled sheet A starts at 0, B at 16 and C at 32.
    float sourceX;
    float sourceWidth;
    float sourceHeight;
};

class ImageFontTest : public ImageFontTestBase, public ::testing::Test {
protected:
    // Each call writes the same font.txt, so a second call in one test replaces the file. A failed
    // load records a failure but still returns the font.
    std::unique_ptr<ImageFont> Font(const std::string& text) {
        auto font = std::make_unique<ImageFont>(&app, Descriptor(text));
        EXPECT_TRUE(font->GetFontData().IsInitialized()) << ::testing::PrintToString(Messages());
        return font;
    }

    static RecordingGraphic& Recording(LarkImage& image) { return static_cast<RecordingGraphic&>(*image.GetGraphic()); }

    // The glyphs drawn from the image since the last call, in order.
    static std::vector<Drawn> Draws(LarkImage& image) {
        std::vector<Drawn> drawn;
        // A tint holds until the next setTint, so it is carried from glyph to glyph; each run of
        // Draws() starts from white.
        float tint[4] = {1, 1, 1, 1};
        for (const RecordedCall& call : Recording(image).calls.calls()) {
            if (call.name == "setTint") {
                for (size_t i = 0; i < 4; ++i) {
                    tint[i] = static_cast<float>(call.number(i));
                }
            } else if (call.name == "drawToQuad") {
                // The numbers are four source corners, then four destination corners, each as x
                // and y. Corner 1 lies to the right of corner 0 and corner 2 on the lower edge, so
                // 2 - 0 and 10 - 8 are widths, 5 - 1 and 13 - 9 heights.
                const auto n = [&](size_t i) {
                    return static_cast<float>(call.number(i));
                };
                drawn.push_back(Drawn{{tint[0], tint[1], tint[2], tint[3]},
                                      n(8),
                                      n(9),
                                      n(10) - n(8),
                                      n(13) - n(9),
                                      n(0),
                                      n(2) - n(0),
                                      n(5) - n(1)});
            }
        }
        // Without this the next call would return these glyphs again.
        Recording(image).calls.clear();
        return drawn;
    }

    // Layers made with CreateLayerFrom draw from the same image, so the first layer's image
    // records the glyphs of them all. A scaled layer has its own packed image, and then this
    // returns that one.
    static LarkImage& Sheet(ImageFont& font) { return *font.GetActiveLayers().at(0)->GetImage(); }

    Graphics g{nullptr};
};

}  // namespace

TEST_F(ImageFontTest, WidthsAddSpacingAndKerningBetweenCharacters) {
    auto font = Font(kOneLayer);
    EXPECT_EQ(font->CharWidth(u'A'), 9);
    // The second argument is the character before: B after A is 11 wide, plus spacing 1 and
    // kerning -2.
    EXPECT_EQ(font->CharWidthKern(u'B', u'A'), 11 + 1 - 2);
    EXPECT_EQ(font->StringWidth(u""), 0);
    EXPECT_EQ(font->StringWidth(u"A"), 9);
    EXPECT_EQ(font->StringWidth(u"AB"), 9 + 11 + 1 - 2);
    // A is 9, B after it 11 + 1 - 2 = 10, and the last A 9 + 1 + 3 = 13, together 32.
    EXPECT_EQ(font->StringWidth(u"ABA"), 9 + 10 + 9 + 1 + 3);
    EXPECT_EQ(font->StringWidth(u"CC"), 6 + 6 + 1);
    // A character of a block no layer has advances by 0; one of an existing block has glyph
    // data of 0.
    EXPECT_EQ(font->StringWidth(u"A\u0416"), 9);
    EXPECT_EQ(font->CharWidth(u'z'), 0);
    // A previous character that no layer has brings neither spacing nor kerning.
    EXPECT_EQ(font->CharWidthKern(u'A', u'\u0416'), 9);
}

TEST_F(ImageFontTest, MetricsComeFromTheLayers) {
    auto font = Font(std::string(kOneLayer) +
                     "CreateLayerFrom Second Main; LayerSetAscent Second 20; LayerSetAscentPadding Second -3;\n"
                     "LayerSetAscentPadding Main 2; LayerSetLineSpacingOffset Second 1;\n");
    EXPECT_EQ(font->GetPointSize(), 10);
    EXPECT_EQ(font->GetDefaultPointSize(), 10);
    EXPECT_EQ(font->GetAscent(), 20);
    EXPECT_EQ(font->GetAscentPadding(), -3);
    // The tallest glyph box: A is 14 high and placed 2 down, B 16.
    EXPECT_EQ(font->GetHeight(), 16);
    // Descent is height less ascent, 16 - 20, negative here because the ascent of Second exceeds
    // every glyph box.
    EXPECT_EQ(font->GetDescent(), -4);
    EXPECT_EQ(font->GetLineSpacingOffset(), 4);
    // Height 16 plus the larger line spacing offset, 4.
    EXPECT_EQ(font->GetLineSpacing(), 20);
}

TEST_F(ImageFontTest, GlyphsLandAtTheBaselineWithTheirOffsets) {
    auto font = Font(kOneLayer);
    // Filled in beforehand, like the width of -1, to show that the call replaces what it is given.
    std::vector<Rect> rects{Rect{1, 1, 1, 1}};
    int32_t width = -1;
    font->DrawStringEx(&g, 100, 50, u"AB", Color(10, 20, 30, 40), Rect{}, &rects, &width);
    EXPECT_EQ(width, 19);
    // A stands at 100 + 1 and 50 - 12 + 2 = 40. B starts 9 + 1 - 2 = 8 pixels on, at 108, and at
    // 50 - 12 = 38.
    const std::vector<Rect> expected = {{101, 40, 8, 14}, {108, 38, 10, 16}};
    EXPECT_EQ(rects, expected);
    const std::vector<Drawn> drawn = Draws(Sheet(*font));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x, 101);
    EXPECT_EQ(drawn[0].y, 40);
    EXPECT_EQ(drawn[1].sourceX, 16);
    EXPECT_EQ(drawn[1].width, 10);
    // The caller's colour, white multiplier and no add.
    EXPECT_FLOAT_EQ(drawn[0].tint[0], 10 / 255.0f);
    EXPECT_FLOAT_EQ(drawn[0].tint[3], 40 / 255.0f);
    EXPECT_EQ(width, font->StringWidth(u"AB"));
}

TEST_F(ImageFontTest, AnEmptyTextDrawsNothingAndChangesNothing) {
    auto font = Font(kOneLayer);
    g.SetColor(Color(1, 2, 3, 4));
    g.SetTintImages(false);
    std::vector<Rect> rects{Rect{1, 1, 1, 1}};
    int32_t width = -1;
    font->DrawStringEx(&g, 0, 0, u"", Color(255, 255, 255, 255), Rect{}, &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
    EXPECT_TRUE(Draws(Sheet(*font)).empty());
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetTintImages());
}

TEST_F(ImageFontTest, DrawingRestoresTheContextButLeavesFilteringOff) {
    auto font = Font(std::string(kOneLayer) + "LayerSetDrawMode Main 1;\n");
    g.SetColor(Color(1, 2, 3, 4));
    g.SetDrawMode(Graphics::DrawModeNormal);
    // The layer is additive while the context is normal. The context is already restored when it
    // is asked, so only the calls recorded by the graphic show the switch.
    font->DrawStringG(&g, 0, 20, u"AB");
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.GetDrawMode(), Graphics::DrawModeNormal);
    EXPECT_FALSE(g.GetLinearFiltering());
    const RecordingGraphic& sheet = Recording(Sheet(*font));
    // Additive for the layer's glyphs, drawn in the context's colour.
    EXPECT_EQ(sheet.calls.last("setBlendMode")->number(0), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.calls.last("setTint")->number(2)), 3 / 255.0f);
    EXPECT_FALSE(sheet.calls.last("setFiltering")->flag(0));
}

TEST_F(ImageFontTest, LowerDrawOrdersAreDrawnFirstAcrossTheText) {
    // The shadow is listed second but ordered first; A of the main layer has order 300, which
    // shares the last bucket, and C of the shadow -200, which shares the first.
    auto font = Font(std::string(kOneLayer) +
                     "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (500, 0); LayerSetBaseOrder Shadow -1;\n"
                     "LayerSetColorMult Shadow (0, 0, 0, 1);\n"
                     "LayerSetCharOrders Main ('A') (300); LayerSetCharOrders Shadow ('C') (-199);\n");
    // The bucket is the order plus 128, held to 0 to 255: the shadow's -1 gives 127, its C with -1
    // - 199 = -200 gives 0, and A of Main with 300 gives 255. The order of A is set after Shadow
    // is copied from Main, so the shadow's A does not inherit it.
    font->DrawStringEx(&g, 0, 20, u"ABC", Color(255, 255, 255, 255), Rect{}, nullptr, nullptr);
    const std::vector<Drawn> drawn = Draws(Sheet(*font));
    ASSERT_EQ(drawn.size(), 6u);
    // Shadow C (bucket 0), shadow A and B (bucket 127), main B and C (bucket 128), main A (255).
    const std::vector<float> sources = {32, 0, 16, 16, 32, 0};
    // The offset of 500 tells the shadow's glyphs from the main ones, which have the same source.
    const std::vector<bool> shadows = {true, true, true, false, false, false};
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].sourceX, sources[i]) << i;
        EXPECT_EQ(drawn[i].x >= 500, shadows[i]) << i;
        EXPECT_EQ(drawn[i].tint[0], shadows[i] ? 0.0f : 1.0f) << i;
    }
}

TEST_F(ImageFontTest, LayerColoursAreHeldToTheChannelRange) {
    auto font = Font(std::string(kOneLayer) +
                     "LayerSetColorMult Main (1, 2, 0.5, 1); LayerSetColorAdd Main (0.5, 0, -1, 0);\n");
    // Factors and addends become whole channel values, so 0.5 counts as 127 and 2 as 510. The
    // limit applies to the finished sum; a multiplier cut to 255 would leave green at 100.
    font->DrawStringEx(&g, 0, 20, u"A", Color(200, 100, 255, 255), Rect{}, nullptr, nullptr);
    const std::vector<Drawn> drawn = Draws(Sheet(*font));
    ASSERT_EQ(drawn.size(), 1u);
    // 200 + 127 is held at 255, 100 x 510 / 255 = 200, 255 x 127 / 255 - 255 at 0.
    EXPECT_FLOAT_EQ(drawn[0].tint[0], 1.0f);
    EXPECT_FLOAT_EQ(drawn[0].tint[1], 200 / 255.0f);
    EXPECT_FLOAT_EQ(drawn[0].tint[2], 0.0f);
    EXPECT_FLOAT_EQ(drawn[0].tint[3], 1.0f);
}

TEST_F(ImageFontTest, TheCharacterMapRedirectsCodesBelow256) {
    auto font = Font(std::string(kOneLayer) + "SetCharMap ('a', 'b') ('A', 'B');\n");
    EXPECT_EQ(font->StringWidth(u"ab"), font->StringWidth(u"AB"));
    std::vector<Rect> rects;
    font->DrawStringEx(&g, 0, 20, u"ba", Color(), Rect{}, &rects, nullptr);
    const std::vector<Drawn> drawn = Draws(Sheet(*font));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].sourceX, 16);
    EXPECT_EQ(drawn[1].sourceX, 0);
    // Kerning is looked up between the mapped codes: B then A is 11 + 1 + 3.
    EXPECT_EQ(rects[1].x, 15 + 1);
}

TEST_F(ImageFontTest, OddGlyphRectanglesAreDrawnOnePixelLarger) {
    auto font = Font(kOneLayer);
    font->DrawStringEx(&g, 0, 20, u"C", Color(), Rect{}, nullptr, nullptr);
    const std::vector<Drawn> drawn = Draws(Sheet(*font));
    ASSERT_EQ(drawn.size(), 1u);
    // C is cut as 5 x 7, and each odd side gains a pixel.
    EXPECT_EQ(drawn[0].sourceWidth, 6);
    EXPECT_EQ(drawn[0].sourceHeight, 8);
}

TEST_F(ImageFontTest, FractionalPositionsMoveOnInWholePixels) {
    auto font = Font(kOneLayer);
    std::vector<Rect> rects;
    int32_t width = 0;
    font->DrawStringExF(&g, 10.5f, 20.25f, u"AB", Color(), Rect{}, &rects, &width);
    const std::vector<Drawn> drawn = Draws(Sheet(*font));
    ASSERT_EQ(drawn.size(), 2u);
    // The first glyph keeps the fraction: 10.5 + 1 and 20.25 - 12 + 2.
    EXPECT_FLOAT_EQ(drawn[0].x, 11.5f);
    EXPECT_FLOAT_EQ(drawn[0].y, 10.25f);
    // 10.5 + 9 - 1 = 18.5 is cut to 18, where B starts.
    EXPECT_FLOAT_EQ(drawn[1].x, 18.0f);
    EXPECT_EQ(rects[0], (Rect{11, 10, 8, 14}));
    // One less than the 19 of the same text at a whole position, because of the half pixel cut off
    // before B.
    EXPECT_EQ(width, 18);
}

TEST_F(ImageFontTest, ThePoolHolds4096GlyphsACall) {
    auto font = Font(std::string(kOneLayer) +
                     "LayerSetSpacing Main 0; CreateLayerFrom Two Main; CreateLayerFrom Three Main;\n");
    int32_t width = 0;
    // 1500 characters of three layers each: 4500 glyphs, of which 1365 characters and one layer
    // of the next are queued.
    font->DrawStringEx(&g, 0, 20, std::u16string(1500, u'C'), Color(), Rect{}, nullptr, &width);
    EXPECT_EQ(Draws(Sheet(*font)).size(), 4096u);
    // The character that finds the pool full still counts in the width, and the text after it does
    // not. The three layers overlap, so a character advances by 6, not 18.
    EXPECT_EQ(width, 1366 * 6);
    // Measuring is not bound by the pool and covers the whole text.
    EXPECT_EQ(font->StringWidth(std::u16string(1500, u'C')), 1500 * 6);
}

TEST_F(ImageFontTest, ScaledFontsMeasureAndDrawScaledGlyphs) {
    auto font = Font(kOneLayer);
    font->SetScale(2.0);
    EXPECT_EQ(font->GetAscent(), 12);  // Not prepared yet.
    // StringWidth() rebuilds the layers first, so the metrics after it show the new scale.
    EXPECT_EQ(font->StringWidth(u"AB"), 18 + 22 + 2 * (1 - 2));
    EXPECT_EQ(font->GetAscent(), 24);
    EXPECT_EQ(font->GetHeight(), 32);
    std::vector<Rect> rects;
    font->DrawStringEx(&g, 100, 50, u"AC", Color(), Rect{}, &rects, nullptr);
    // A at 100 + 2, 50 - 2 x (12 - 2); C after 18 + 2 x 1, at 120 - 2, 50 - 2 x (12 - 3).
    const std::vector<Rect> expected = {{102, 30, 16, 28}, {118, 32, 10, 14}};
    EXPECT_EQ(rects, expected);

    const Lark::ActiveFontLayer& active = *font->GetActiveLayers().at(0);
    // A scaled layer draws from an image of its own, with its glyphs resized and packed.
    ASSERT_TRUE(active.OwnsImage());
    LarkImage& packed = *active.GetImage();
    // A, B and C next to one another in one shelf, the tallest 32 high.
    EXPECT_EQ(packed.GetWidth(), 16 + 20 + 10);
    EXPECT_EQ(packed.GetHeight(), 32);
    const uint32_t* pixels = packed.GetBits();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], kSheetColors[0]);
    // The last pixel of B, which fills columns 16 to 35 and rows 0 to 31.
    EXPECT_EQ(pixels[31 * packed.GetWidth() + 16 + 19], kSheetColors[1]);
    EXPECT_EQ(pixels[13 * packed.GetWidth() + 36 + 9], kSheetColors[2]);
    // C is only 28 / 2 = 14 rows high, so the shelf below it stays transparent.
    EXPECT_EQ(pixels[20 * packed.GetWidth() + 40], 0u);
}

TEST_F(ImageFontTest, ScalingCutsSizesTowardZero) {
    auto font = Font(kOneLayer);
    font->SetScale(1.5);
    EXPECT_EQ(font->CharWidth(u'A'), 13);
    // 11 x 1.5 and (1 - 2) x 1.5, each cut toward zero.
    EXPECT_EQ(font->CharWidthKern(u'B', u'A'), 16 - 1);
    std::vector<Rect> rects;
    font->DrawStringEx(&g, 0, 0, u"C", Color(), Rect{}, &rects, nullptr);
    // 5 x 1.5 = 7.5 and 7 x 1.5 = 10.5 lose their halves.
    EXPECT_EQ(rects.at(0).width, 7);
    EXPECT_EQ(rects.at(0).height, 10);
}

TEST_F(ImageFontTest, ALayerMadeForAnotherPointSizeScales) {
    auto font = Font(std::string(kOneLayer) + "LayerSetPointSize Main 10;\n");
    // At its own point size and scale 1 the layer uses the shared sheet.
    EXPECT_FALSE(font->GetActiveLayers().at(0)->OwnsImage());
    font->SetPointSize(20);
    EXPECT_EQ(font->GetPointSize(), 20);
    EXPECT_EQ(font->StringWidth(u"A"), 18);
    EXPECT_TRUE(font->GetActiveLayers().at(0)->OwnsImage());
    font->SetPointSize(10);
    font->SetScale(2.0);
    // The factor is the ratio of the point sizes times the scale: 20 / 10 x 1 before, 10 / 10 x 2
    // now.
    EXPECT_EQ(font->StringWidth(u"A"), 18);
}

TEST_F(ImageFontTest, ScaledGlyphsArePackedInShelves) {
    // 200 glyphs of 16 x 16 in page 1, twice as large: 64 fit a shelf 2048 wide.
    std::u16string chars;
    std::u16string rects;
    for (char16_t i = 0; i < 200; ++i) {
        chars += (i > 0 ? u", '" : u"'") + std::u16string(1, static_cast<char16_t>(0x100 + i)) + u"'";
        rects += i > 0 ? u", (16, 0, 16, 16)" : u"(16, 0, 16, 16)";
    }
    // Characters above 0xFF do not fit the 8-bit text that Descriptor() takes, hence a UTF-16
    // file.
    ImageFont font(&app, folder.write("many.txt", Utf16File(u"CreateLayer Main; LayerSetImage Main 'blocks.png';\n"
                                                            u"LayerSetImageMap Main (" +
                                                            chars + u") (" + rects + u");")));
    ASSERT_TRUE(font.GetFontData().IsInitialized()) << ::testing::PrintToString(Messages());
    font.SetScale(2.0);
    font.Prepare();
    LarkImage& packed = *font.GetActiveLayers().at(0)->GetImage();
    EXPECT_EQ(packed.GetWidth(), 2048);
    // 200 glyphs at 64 a shelf are 3 x 64 + 8, so a fourth shelf is begun.
    EXPECT_EQ(packed.GetHeight(), 4 * 32);
    std::vector<Rect> drawn;
    // The first, 65th and 200th glyphs: 0x140 is 0x100 + 64 and 0x1C7 is 0x100 + 199.
    font.DrawStringEx(&g, 0, 0, u"\u0100\u0140\u01c7", Color(), Rect{}, &drawn, nullptr);
    const std::vector<Drawn> quads = Draws(packed);
    ASSERT_EQ(quads.size(), 3u);
    // The 65th glyph starts the second shelf; the 200th is the eighth of the fourth.
    EXPECT_EQ(quads[1].sourceX, 0);
    EXPECT_EQ(quads[2].sourceX, 7 * 32);
    EXPECT_EQ(packed.GetBits()[static_cast<size_t>(3 * 32 + 5) * 2048 + 7 * 32 + 5], kSheetColors[1]);
}

TEST_F(ImageFontTest, PointRangesAndTagsChooseTheLayers) {
    auto font =
            Font("SetDefaultPointSize 12;\n"
                 "CreateLayer Small; LayerPointRange Small 0 12; LayerSetCharWidths Small ('A') (5);\n"
                 "CreateLayer Large; LayerPointRange Large 13 -1; LayerSetCharWidths Large ('A') (7);\n"
                 "CreateLayer Bold; LayerRequireTags Bold ('bold'); LayerSetCharWidths Bold ('A') (9);\n"
                 "CreateLayer Plain; LayerExcludeTags Plain ('BOLD', 'Thin'); LayerSetCharWidths Plain ('A') (1);\n");
    // Identifies the active layers by their width of A. It reads the layers as they stand, so
    // after a change of tag or size StringWidth() has to run first.
    const auto widths = [&] {
        std::vector<int32_t> out;
        for (const auto& active : font->GetActiveLayers()) {
            out.push_back(active->GetBaseLayer().FindChar(u'A')->width);
        }
        return out;
    };
    // Size 12 suits Small but not Large, Bold lacks its tag, and no tag excludes Plain.
    EXPECT_EQ(widths(), (std::vector<int32_t>{5, 1}));
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    // Tags are compared without regard to case, and adding one that is already there returns
    // false.
    EXPECT_FALSE(font->AddTag("Bold"));
    // The tag brings in Bold and shuts out Plain; the advance is that of the widest layer, 9
    // against 5.
    EXPECT_EQ(font->StringWidth(u"A"), 9);
    EXPECT_EQ(widths(), (std::vector<int32_t>{5, 9}));
    font->SetPointSize(40);
    EXPECT_EQ(font->StringWidth(u"A"), 9);
    // At 40 Large replaces Small, its bound of -1 setting no upper limit. These layers name no
    // point size of their own, so their widths are not scaled.
    EXPECT_EQ(widths(), (std::vector<int32_t>{7, 9}));
    EXPECT_TRUE(font->RemoveTag("bOLD"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_TRUE(font->AddTag("thin"));
    EXPECT_EQ(font->StringWidth(u"A"), 7);
    // Bold has lost its tag and thin keeps Plain out, which leaves Large.
    EXPECT_EQ(widths(), std::vector<int32_t>{7});
}

TEST_F(ImageFontTest, AFailedDescriptorMeasuresAndDrawsNothing) {
    ImageFont font(&app, Descriptor(std::string(kOneLayer) + "Nonsense;\n"));
    // One bad command fails the whole descriptor, valid layer included. Messages() also empties
    // the boxes, which the check after the absent file relies on.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown Command"});
    EXPECT_EQ(font.StringWidth(u"AB"), 0);
    EXPECT_EQ(font.GetAscent(), 0);
    EXPECT_TRUE(font.GetActiveLayers().empty());
    std::vector<Rect> rects;
    int32_t width = -1;
    font.DrawStringEx(&g, 0, 0, u"AB", Color(), Rect{}, &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
    ImageFont missing(&app, folder.file("absent.txt"));
    EXPECT_TRUE(app.messageBoxes.empty());
    EXPECT_EQ(missing.StringWidth(u"AB"), 0);
}

TEST_F(ImageFontTest, CopiesShareTheDataAndCopyTheirLayers) {
    auto font = Font(std::string(kOneLayer) + "Define Greeting ('hi', (1, 2));\n");
    font->SetScale(2.0);
    font->Prepare();
    const std::unique_ptr<Lark::Font> duplicate = font->Duplicate();
    auto& copy = static_cast<ImageFont&>(*duplicate);
    EXPECT_EQ(&copy.GetFontData(), &font->GetFontData());
    ASSERT_EQ(copy.GetActiveLayers().size(), 1u);
    // The packed image is duplicated, so neither font draws from the other's.
    EXPECT_NE(copy.GetActiveLayers()[0]->GetImage(), font->GetActiveLayers()[0]->GetImage());
    EXPECT_EQ(copy.GetActiveLayers()[0]->GetImage()->GetWidth(), font->GetActiveLayers()[0]->GetImage()->GetWidth());
    EXPECT_EQ(copy.StringWidth(u"AB"), font->StringWidth(u"AB"));
    EXPECT_EQ(copy.GetAscent(), 24);
    // Names are looked up without regard to case, and the value comes back as text without its
    // quotes.
    EXPECT_EQ(copy.GetDefine("greeting"), u"(hi, (1, 2))");
    EXPECT_EQ(copy.GetDefine("nothing"), u"");

    // A copy of a font whose layers are out of date makes its own at first use.
    font->SetScale(1.0);
    ImageFont stale(*font);
    EXPECT_TRUE(stale.GetActiveLayers().empty());
    EXPECT_EQ(stale.StringWidth(u"A"), 9);
    // The copy must not depend on the original's lifetime: it still measures 9 x 2 = 18 at its own
    // scale.
    font.reset();
    EXPECT_EQ(copy.StringWidth(u"A"), 18);
}
