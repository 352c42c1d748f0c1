/*
 * Tests the font descriptor commands and the data they build: Defines, the character map, and
 * layers with their settings, glyphs, kerning and shared images. Each test writes a descriptor,
 * loads it into a FontData and looks at the result. The first failing command ends the reading and
 * leaves the data uninitialized, but what earlier commands did stays. A failing command is shown
 * in a message box when there is an application. Without one, it can be read only from GetFailure.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFontFiles.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/SingleDataElementW.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CapturingLogSink.h"

using Lark::Color;
using Lark::DescParserW;
using Lark::FontData;
using Lark::FontLayer;
using Lark::Rect;

namespace {

class FontDataTest : public ImageFontTestBase, public ::testing::Test {
protected:
    // A FontData that has read the descriptor.
    std::unique_ptr<FontData> Load(const std::string& text) {
        auto data = std::make_unique<FontData>();
        // Load returns true even when a command fails or the file is missing. It returns false
        // when the object has already been loaded, so success has to be read from IsInitialized.
        EXPECT_TRUE(data->Load(&app, Descriptor(text)));
        return data;
    }

    static std::string DefineText(const FontData& data, const std::u16string& name) {
        const Lark::DataElement* define = data.FindDefine(name);
        return define != nullptr ? Lark::NarrowString(DescParserW::DataElementToString(*define)) : "(undefined)";
    }

    // A layer with its image set, which LayerSetImageMap needs before it accepts rectangles.
    static constexpr const char* kMain = "CreateLayer Main; LayerSetImage Main 'blocks.png';\n";
};

}  // namespace

// A failed lookup inside a layer command gives two messages: first what was not found, then the
// command's own "Invalid Paramater Type". Define stops at the first. Command and layer names match
// in any case. Numbers have to be written out: a Define that holds 3 is refused, and so is a
// quoted '3'.
TEST_F(FontDataTest, FailingCommandsAndTheirMessages) {
    // The image rectangles are held to a sheet 64 wide and 16 high: 48 + 16 = 64 still fits, 49 +
    // 16 = 65 does not, nor does a height of 17. Negative positions and sizes are refused as well.
    // An x of 2147483647 with a width of 1 has a right edge that does not fit in 32 bits, so the
    // check must not let that sum wrap round to a negative number. A Define name must not look
    // like an immediate, which rules out 1x, -x and 'x'.
    const struct {
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
            {"define A 1; DEFINE b 2; Define c 3;", {}},
            {"Nonsense 1;", {"Unknown Command"}},
            {"CreateLayer;", {"Invalid Number of Parameters"}},
            {"CreateLayer A B;", {"Invalid Number of Parameters"}},
            {"Define 1x 2;", {"Invalid Paramater Type"}},
            {"Define -x 2;", {"Invalid Paramater Type"}},
            {"Define 'x' 2;", {"Invalid Paramater Type"}},
            {"Define (x) 2;", {"Invalid Paramater Type"}},
            {"Define A (B);", {"Unable to Dereference \"B\""}},
            {"CreateLayer Main; createlayer MAIN;", {"Layer Already Exists"}},
            {"CreateLayer Main; CreateLayerFrom main Main;", {"Layer Already Exists"}},
            {"CreateLayerFrom Copy Main;", {"Undefined Layer", "Invalid Paramater Type"}},
            {"LayerSetAscent Main 3;", {"Undefined Layer", "Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetAscent (Main) 3;", {"Invalid Paramater Type"}},
            {"Define X 3; CreateLayer Main; LayerSetAscent Main X;", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetAscent Main '3';", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetDrawMode Main 2;", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetPointSize Main -1;", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetColorMult Main (1, 0.5, 0);", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetColorAdd Main (1, 0.5, 0, x);",
             {"Unable to Dereference \"x\"", "Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetOffset Main (1);", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerRequireTags Main Nothing;",
             {"Unable to Dereference \"Nothing\"", "Invalid Paramater Type"}},
            {"CreateLayer Main; LayerPointRange Main 1 x;", {"Invalid Paramater Type"}},
            {"SetDefaultPointSize 1.5;", {"Invalid Paramater Type"}},
            {"CreateHorzSpanRectList R (1, 2, 3) (4);", {"Invalid Paramater Type"}},
            {"CreateHorzSpanRectList R (1, 2, 3, 4) (4, (5));", {"Invalid Paramater Type"}},
            {"SetCharMap ('a', 'b') ('c');", {"List Size Mismatch"}},
            {"CreateLayer Main; LayerSetImage Main (a);", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetImage Main 'missing.png';", {"Failed to Load Image"}},
            {"CreateLayer Main; LayerSetImageMap Main ('a') ((0, 0, 1, 1));", {"Layer image not set"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a', 'b') ((0, 0, 1, 1));", {"List Size Mismatch"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((0, 0, 1));", {"Invalid Paramater Type"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') (x);",
             {"Unable to Dereference \"x\"", "Invalid Paramater Type"}},
            {std::string(kMain) + "LayerSetImageMap Main ('ab') ((0, 0, 1, 1));", {"Invalid Paramater Type"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((48, 0, 16, 16));", {}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((49, 0, 16, 16));", {"Image rectangle out of bounds"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((0, 0, 16, 17));", {"Image rectangle out of bounds"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((-1, 0, 1, 1));", {"Image rectangle out of bounds"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((8, 0, -4, 4));", {"Image rectangle out of bounds"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((0, 8, 4, -4));", {"Image rectangle out of bounds"}},
            {std::string(kMain) + "LayerSetImageMap Main ('a') ((2147483647, 0, 1, 1));",
             {"Image rectangle out of bounds"}},
            {"CreateLayer Main; LayerSetCharWidths Main ('a', 'b') (1);", {"List Size Mismatch"}},
            {"CreateLayer Main; LayerSetCharWidths Main ('ab') (1);", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetCharOrders Main ('a') (x);",
             {"Unable to Dereference \"x\"", "Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetCharOffsets Main ('a') ((1));", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetKerningPairs Main ('ABC') (1);", {"Invalid Paramater Type"}},
            {"CreateLayer Main; LayerSetKerningPairs Main ('AB', 'CD') (1);", {"List Size Mismatch"}},
    };
    for (const auto& [text, messages] : cases) {
        const std::unique_ptr<FontData> data = Load(text);
        EXPECT_EQ(Messages(), messages) << text;
        EXPECT_EQ(data->IsInitialized(), messages.empty()) << text;
    }
}

TEST_F(FontDataTest, TheReportNamesTheFileTheLineAndTheCommand) {
    const std::string path = Descriptor("CreateLayer Main;\n\nLayerSetDrawMode Main\n  5;");
    FontData data;
    data.Load(&app, path);
    ASSERT_EQ(app.messageBoxes.size(), 1u);
    EXPECT_EQ(app.messageBoxes[0].first, u"Message");
    EXPECT_EQ(Lark::NarrowString(app.messageBoxes[0].second),
              "Font Descriptor Error in " + path +
                      "\r\nInvalid Paramater Type on Line 3:\r\n\r\nLayerSetDrawMode Main 5");
}

TEST_F(FontDataTest, NoByteOfADamagedFileReachesTheReportOrTheLogAsItIs) {
    // What a damaged descriptor holds: control bytes, bytes above ASCII, a tab and a line break.
    const std::string path = Descriptor(std::string("\x01\x7F\x9B\xFF\tq\n\xE9;", 8));
    const CapturingLogSink log;
    FontData data;
    data.Load(&app, path);
    ASSERT_EQ(app.messageBoxes.size(), 1u);
    EXPECT_EQ(
            Lark::NarrowString(app.messageBoxes[0].second),
            "Font Descriptor Error in " + path + "\r\nUnknown Command on Line 1:\r\n\r\n\\x01\\x7F\\x9B\\xFF q \\xE9");
    // GetFailure holds the message and the line only, without the command's text.
    EXPECT_EQ(data.GetFailure(), "Unknown Command on line 1");
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

TEST_F(FontDataTest, WithoutAnApplicationTheFirstFailureIsKeptAndNothingIsShownOrLogged) {
    const CapturingLogSink log;
    const struct {
        std::string text;  // empty for no file
        std::string failure;
    } cases[] = {
            {"SetDefaultPointSize 12;\n LayerSetAscent Main 3;", "Undefined Layer on line 2"},
            {"CreateLayer Main;\nLayerSetImage Main 'gone.png';",
             "Failed to Load Image " + folder.file("gone.png") + " on line 2"},
            {"", "the file cannot be opened"},
            {"SetDefaultPointSize 12;", ""},
    };
    for (const auto& c : cases) {
        FontData data;
        // An undefined layer gives two messages, and the first is the one kept. The image's path
        // in the second case shows that image names are taken relative to the descriptor's folder.
        data.Load(nullptr, c.text.empty() ? folder.file("absent.txt") : Descriptor(c.text));
        EXPECT_EQ(data.GetFailure(), c.failure) << c.text;
        EXPECT_EQ(data.IsInitialized(), c.failure.empty()) << c.text;
    }
    EXPECT_TRUE(app.messageBoxes.empty());
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

TEST_F(FontDataTest, LongOrWideCommandTextsAreCutInTheReport) {
    const std::string path = Descriptor("Nonsense " + std::string(600, 'x') + ";");
    FontData data;
    data.Load(&app, path);
    ASSERT_EQ(app.messageBoxes.size(), 1u);
    const std::string report = Lark::NarrowString(app.messageBoxes[0].second);
    // The command follows the blank line, and 4 is the length of the two line breaks.
    const std::string command = report.substr(report.find("\r\n\r\n") + 4);
    // The text shown is cut at 255 characters. "Nonsense " takes 9 of them, which leaves 246 for
    // the filler.
    EXPECT_EQ(command, "Nonsense " + std::string(255 - 9, 'x'));

    // A character that 8 bits cannot hold ends the text shown.
    FontData wide;
    wide.Load(&app, folder.write("wide.txt", Utf16File(u"Nonsense \u0416x;")));
    ASSERT_EQ(app.messageBoxes.size(), 2u);
    const std::string wideReport = Lark::NarrowString(app.messageBoxes[1].second);
    // U+0416 ends the text, so the "x" after it is not shown either.
    EXPECT_EQ(wideReport.substr(wideReport.find("\r\n\r\n") + 4), "Nonsense ");
}

TEST_F(FontDataTest, WithoutAnApplicationNothingIsShown) {
    FontData data;
    // True only says that this call did the loading. The failed command shows in IsInitialized.
    EXPECT_TRUE(data.Load(nullptr, Descriptor("Nonsense;")));
    EXPECT_FALSE(data.IsInitialized());
    EXPECT_TRUE(app.messageBoxes.empty());
}

TEST_F(FontDataTest, LoadingHappensOnceAndEarlierCommandsStay) {
    FontData data;
    const std::string path = Descriptor("SetDefaultPointSize 12; Nonsense; SetDefaultPointSize 20;");
    EXPECT_TRUE(data.Load(&app, path));
    EXPECT_FALSE(data.IsInitialized());
    // The first command had taken effect before the second failed, and the third never ran, so the
    // size is neither unset nor 20.
    EXPECT_EQ(data.GetDefaultPointSize(), 12);
    Messages();

    FontData good;
    EXPECT_TRUE(good.Load(&app, Descriptor("SetDefaultPointSize 14;")));
    EXPECT_TRUE(good.IsInitialized());
    // The second load is refused before it reads anything, so the size stays 14.
    EXPECT_FALSE(good.Load(&app, Descriptor("SetDefaultPointSize 30;")));
    EXPECT_EQ(good.GetDefaultPointSize(), 14);
}

TEST_F(FontDataTest, AMissingDescriptorFailsWithoutABoxAndIsLogged) {
    const CapturingLogSink log;
    FontData data;
    // No command failed, so there is nothing to show in a box. The log line names the file
    // instead.
    EXPECT_TRUE(data.Load(&app, folder.file("absent.txt")));
    EXPECT_FALSE(data.IsInitialized());
    EXPECT_TRUE(app.messageBoxes.empty());
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Font descriptor " + folder.file("absent.txt") + " cannot be opened"});
}

TEST_F(FontDataTest, Defines) {
    // A value is resolved when its Define runs, so B gets the list A holds at that moment. A
    // single word without a Define, as for D, is kept as written, but an unknown name inside a
    // list is an error.
    const std::unique_ptr<FontData> data =
            Load("Define A 1; Define A (2, 3);\n"
                 "Define B A; Define C 'q'; Define D other;\n"
                 "Define E 1; Define E (Missing);\n"
                 "CreateHorzSpanRectList Spans (10, 20, 0, 30) (5, 7);\n"
                 "Define Row (1, 2); CreateHorzSpanRectList row (0, 0, 9, 9) Row;\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to Dereference \"Missing\""});
    EXPECT_EQ(DefineText(*data, u"a"), "(2, 3)");
    EXPECT_EQ(DefineText(*data, u"B"), "(2, 3)");
    EXPECT_EQ(DefineText(*data, u"C"), "'q'");
    EXPECT_EQ(DefineText(*data, u"D"), "other");
    // E had been 1. The failed second Define leaves the name without a value rather than with the
    // old one.
    EXPECT_EQ(DefineText(*data, u"E"), "(undefined)");
    // Reading stopped at E.
    EXPECT_EQ(DefineText(*data, u"Spans"), "(undefined)");

    const std::unique_ptr<FontData> spans =
            Load("CreateHorzSpanRectList Spans (10, 20, 0, 30) (5, 7);\n"
                 "Define Row (1, 2); CreateHorzSpanRectList row (0, 0, 9, 9) Row;\n");
    EXPECT_TRUE(spans->IsInitialized());
    // Each rectangle is x, y, width and height. The widths 5 and 7 are laid side by side from x =
    // 10, so the second starts at 10 + 5 = 15, and both keep y 20 and height 30. The width in the
    // given rectangle, 0 here and 9 for Row, is not used.
    EXPECT_EQ(DefineText(*spans, u"SPANS"), "((10, 20, 5, 30), (15, 20, 7, 30))");
    // The span list replaces the Define of the same name.
    EXPECT_EQ(DefineText(*spans, u"ROW"), "((0, 0, 1, 9), (1, 0, 2, 9))");
}

TEST_F(FontDataTest, TheCharacterMapTakesTheGoodPairs) {
    // The second pair has two characters on the left and the fourth has two on the right. Both are
    // passed over, and the command still fails, with one message for the two.
    const std::unique_ptr<FontData> data = Load("SetCharMap ('a', 'bc', '\xE9', 'd') ('x', 'y', 'E', 'dd');");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Paramater Type"});
    EXPECT_EQ(data->MapChar(u'a'), u'x');
    EXPECT_EQ(data->MapChar(u'b'), u'b');
    EXPECT_EQ(data->MapChar(u'\u00e9'), u'E');
    EXPECT_EQ(data->MapChar(u'd'), u'd');
    // A character without an entry maps to itself.
    EXPECT_EQ(data->MapChar(u'\u0416'), u'\u0416');

    const std::unique_ptr<FontData> mismatch = Load("SetCharMap ('a', 'b') ('x');");
    // Lists of different sizes are refused before any pair is taken, so even the first pair has no
    // effect.
    EXPECT_EQ(mismatch->MapChar(u'a'), u'a');
}

TEST_F(FontDataTest, LayerSettings) {
    const std::unique_ptr<FontData> data = Load(std::string(kMain) +
                                                "LayerSetColorMult main (1, 0.5, 0, 1);\n"
                                                "LayerSetColorAdd Main (-0.5, 2, 99999999999999999999, 0.25);\n"
                                                "LayerSetDrawMode Main 1; LayerSetOffset Main (3, -4);\n"
                                                "LayerSetSpacing Main 2; LayerSetBaseOrder Main -1;\n"
                                                "LayerPointRange Main 10 -1; LayerSetPointSize Main 16;\n"
                                                "LayerSetAscent Main 12; LayerSetAscentPadding Main 1;\n"
                                                "LayerSetLineSpacingOffset Main 3;\n"
                                                "Define Tags ('bold', 'Big');\n"
                                                "LayerRequireTags Main Tags; LayerExcludeTags Main ('small');\n"
                                                "SetDefaultPointSize 16;\n");
    ASSERT_TRUE(data->IsInitialized()) << ::testing::PrintToString(Messages());
    const FontLayer& main = Layer(*data, u"MAIN");
    // Color parts are multiplied by 255 and cut toward zero: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(main.colorMult, Color(255, 127, 0, 255));
    // Parts are not held to 0 to 255: -0.5 gives -127, 2 gives 510 and 0.25 gives 63. A value too
    // large for the integer ends at its maximum, 2147483647.
    EXPECT_EQ(main.colorAdd, Color(-127, 510, 2147483647, 63));
    EXPECT_EQ(main.drawMode, 1);
    EXPECT_EQ(main.xOffset, 3);
    EXPECT_EQ(main.yOffset, -4);
    EXPECT_EQ(main.spacing, 2);
    EXPECT_EQ(main.baseOrder, -1);
    EXPECT_EQ(main.minPointSize, 10);
    EXPECT_EQ(main.maxPointSize, -1);
    EXPECT_EQ(main.pointSize, 16);
    EXPECT_EQ(main.ascent, 12);
    EXPECT_EQ(main.ascentPadding, 1);
    EXPECT_EQ(main.lineSpacingOffset, 3);
    // Tags are stored in capitals. The required ones come from a Define and the excluded one from
    // a list written in place, and both ways are accepted.
    EXPECT_EQ(main.requiredTags, (std::vector<std::u16string>{u"BOLD", u"BIG"}));
    EXPECT_EQ(main.excludedTags, std::vector<std::u16string>{u"SMALL"});
    EXPECT_EQ(data->GetDefaultPointSize(), 16);
    ASSERT_NE(main.image, nullptr);
    EXPECT_EQ(main.image->GetWidth(), kSheetWidth);
}

TEST_F(FontDataTest, GlyphsAndTheLayerHeight) {
    // The order of the commands matters. The offsets are set before the image map, which works out
    // the layer's height, and A's offset is changed again after it. The third entry of Chars, two
    // quotes with nothing between them, stands for the apostrophe.
    const std::unique_ptr<FontData> data =
            Load(std::string(kMain) +
                 "Define Chars ('A', 'B', '', '\"');\n"
                 "LayerSetCharOffsets Main Chars ((1, 2), (-1, 5), (0, 0), (0, 0));\n"
                 "LayerSetImageMap Main Chars ((0, 0, 8, 10), (16, 0, 16, 12), (32, 0, 1, 1), "
                 "(48, 0, 1, 1));\n"
                 "LayerSetCharWidths Main Chars (9, 17, 2, 3);\n"
                 "LayerSetCharOrders Main ('B') (4);\n"
                 "LayerSetCharOffsets Main ('A') ((0, 40));\n");
    ASSERT_TRUE(data->IsInitialized()) << ::testing::PrintToString(Messages());
    const FontLayer& main = Layer(*data, u"Main");
    const Lark::CharData* a = main.FindChar(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->imageRect, (Rect{0, 0, 8, 10}));
    EXPECT_EQ(a->xOffset, 0);
    EXPECT_EQ(a->yOffset, 40);
    EXPECT_EQ(a->width, 9);
    EXPECT_EQ(main.FindChar(u'B')->order, 4);
    EXPECT_EQ(main.FindChar(u'\'')->width, 2);
    EXPECT_EQ(main.FindChar(u'"')->width, 3);
    // The height counts the offsets set before the image map: B's 12 + 5.
    EXPECT_EQ(main.height, 17);
    // The rest of the page exists, all zero; other pages do not.
    EXPECT_EQ(main.FindChar(u'z')->width, 0);
    EXPECT_EQ(main.FindChar(u'\u0100'), nullptr);
}

TEST_F(FontDataTest, KerningPairs) {
    const std::unique_ptr<FontData> data =
            Load(std::string(kMain) +
                 "LayerSetCharWidths Main ('A', 'V') (8, 8);\n"
                 "LayerSetKerningPairs Main ('\xC0Z', 'AV', 'VA', 'A\xC0') (5, -2, 300, -129);\n");
    ASSERT_TRUE(data->IsInitialized()) << ::testing::PrintToString(Messages());
    const FontLayer& main = Layer(*data, u"Main");
    // Kerning belongs to the ordered pair: A before V has its own value, apart from V before A.
    EXPECT_EQ(main.FindChar(u'A')->GetKerning(u'V'), -2);
    // Kerning is kept in 8 signed bits, so larger values wrap: 300 becomes 300 - 256 = 44, and the
    // -129 below becomes -129 + 256 = 127.
    EXPECT_EQ(main.FindChar(u'V')->GetKerning(u'A'), 44);
    EXPECT_EQ(main.FindChar(u'A')->GetKerning(u'\u00c0'), 127);
    // A pair that was never set has no kerning.
    EXPECT_EQ(main.FindChar(u'A')->GetKerning(u'B'), 0);
}

// A pair whose first character's block has no glyph data is passed over, and the pairs after it
// still count.
TEST_F(FontDataTest, KerningAfterAMissingFirstCharacterStillCounts) {
    FontData data;
    // Written as UTF-16 because a file without a mark holds one byte for each character, which has
    // no room for U+0416. Only A's width is set, so only the first page exists.
    data.Load(&app, folder.write("kern.txt", Utf16File(u"CreateLayer Main; LayerSetCharWidths Main ('A') (8);\n"
                                                       u"LayerSetKerningPairs Main ('\u0416A', 'AV') (1, -3);")));
    ASSERT_TRUE(data.IsInitialized()) << ::testing::PrintToString(Messages());
    const FontLayer& main = Layer(data, u"Main");
    EXPECT_EQ(main.FindChar(u'\u0416'), nullptr);
    EXPECT_EQ(main.FindChar(u'A')->GetKerning(u'V'), -3);
}

TEST_F(FontDataTest, LayersShareTheirImageFileAndCopiesAreDeep) {
    const std::unique_ptr<FontData> data =
            Load(std::string(kMain) +
                 "LayerSetCharWidths Main ('A') (8);\n"
                 "LayerSetKerningPairs Main ('AV') (-1);\n"
                 "CreateLayerFrom Shadow Main;\n"
                 "Define Sheet 'blocks.png'; CreateLayer Third; LayerSetImage Third Sheet;\n"
                 "LayerSetCharWidths Main ('A') (20);\n"
                 "LayerSetKerningPairs Main ('AV') (-5);\n");
    ASSERT_TRUE(data->IsInitialized()) << ::testing::PrintToString(Messages());
    // Main and Third name the same file, one directly and one through a Define, and the image is
    // loaded once.
    EXPECT_EQ(data->GetImageCount(), 1u);
    const FontLayer& main = Layer(*data, u"Main");
    const FontLayer& shadow = Layer(*data, u"Shadow");
    EXPECT_EQ(Layer(*data, u"Third").image, main.image);
    EXPECT_EQ(shadow.image, main.image);
    // Shadow was copied while A was 8 wide with a kerning of -1. The later changes to Main must
    // not reach it, so both glyphs and kerning are copied, while the image is shared.
    EXPECT_EQ(shadow.FindChar(u'A')->width, 8);
    EXPECT_EQ(shadow.FindChar(u'A')->GetKerning(u'V'), -1);
    EXPECT_EQ(main.FindChar(u'A')->GetKerning(u'V'), -5);
    ASSERT_EQ(data->GetLayers().size(), 3u);
    // Layers are kept in the order they were created, so the copy is second.
    EXPECT_EQ(data->GetLayers()[1].get(), &shadow);
}

// Layer copies of a layer with a page in every block would grow without bound.
TEST_F(FontDataTest, GlyphDataIsHeldToItsLimit) {
    std::u16string characters;
    std::u16string widths;
    for (char16_t block = 0; block < 256; ++block) {
        // One character from each block of 256: U+0061, U+0161, U+0261 and so on. Setting a width
        // for each gives the layer all 256 pages.
        characters += (block > 0 ? u", '" : u"'") + std::u16string(1, static_cast<char16_t>(block << 8 | 'a')) + u"'";
        widths += block > 0 ? u", 1" : u"1";
    }
    std::u16string text = u"CreateLayer Big; LayerSetCharWidths Big (" + characters + u") (" + widths + u");\n";
    for (int i = 0; i < 100; ++i) {
        // Each copy brings another 256 pages, so a short text asks for a great deal of memory.
        text += u"CreateLayerFrom Copy" + Lark::WidenString(std::to_string(i)) + u" Big;\n";
    }
    FontData data;
    data.Load(&app, folder.write("big.txt", Utf16File(text)));
    EXPECT_FALSE(data.IsInitialized());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Font Data Too Large"});
    // At least one copy succeeds and not all of them do. The bounds are loose so that the test
    // does not depend on the exact limit.
    EXPECT_GT(data.GetLayers().size(), 1u);
    EXPECT_LT(data.GetLayers().size(), 100u);
}

TEST_F(FontDataTest, EveryCommandTakesExactlyItsNumberOfParameters) {
    // The counts leave out the command's name.
    const std::pair<const char*, int32_t> commands[] = {
            {"Define", 2},
            {"CreateHorzSpanRectList", 3},
            {"SetDefaultPointSize", 1},
            {"SetCharMap", 2},
            {"CreateLayer", 1},
            {"CreateLayerFrom", 2},
            {"LayerRequireTags", 2},
            {"LayerExcludeTags", 2},
            {"LayerPointRange", 3},
            {"LayerSetPointSize", 2},
            {"LayerSetImage", 2},
            {"LayerSetDrawMode", 2},
            {"LayerSetColorMult", 2},
            {"LayerSetColorAdd", 2},
            {"LayerSetAscent", 2},
            {"LayerSetAscentPadding", 2},
            {"LayerSetLineSpacingOffset", 2},
            {"LayerSetOffset", 2},
            {"LayerSetCharWidths", 3},
            {"LayerSetSpacing", 2},
            {"LayerSetImageMap", 3},
            {"LayerSetCharOffsets", 3},
            {"LayerSetKerningPairs", 3},
            {"LayerSetBaseOrder", 2},
            {"LayerSetCharOrders", 3},
    };
    for (const auto& [name, count] : commands) {
        // One too few and one too many. Commands with a single parameter are therefore also run
        // with none.
        for (const int32_t given : {count - 1, count + 1}) {
            // Given in capitals, so the test also shows that command names match in any case.
            std::string command = Lark::NarrowString(Lark::ToUpper(Lark::WidenString(name)));
            for (int32_t i = 0; i < given; ++i) {
                // A "p" would be the wrong type for many of these commands. Just one message is
                // expected, so the number of parameters has to be checked before any of them is
                // read.
                command += " p";
            }
            const std::unique_ptr<FontData> data = Load(command + ";");
            EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Number of Parameters"}) << command;
        }
    }
}
