/*
 * Checks how a font is built from an XML description with glyph pages or from a TrueType file, and
 * what it then measures. The tests write small descriptions and a page picture into a test folder,
 * open them by path, and compare the parsed characters, metrics and text widths with numbers
 * worked out by hand. Open reads the description and its pages, and the widths then come from the
 * face behind GetTextFace. A width of -1 means that there is no face, while 0 means that the face
 * cannot draw the text.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "engine/core/KEngineText.h"
#include "engine/core/KText.h"
#include "engine/core/KTrueText.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/CapturingLogSink.h"
#include "support/DescribedFontFiles.h"

using Lark::LarkFont;

namespace {

class LarkFontTest : public FontTestBase, public ::testing::Test {
protected:
    // Written before a test body runs, since a plane that names an absent picture makes Open fail.
    LarkFontTest() { folder.write("page.png", UniformFont::page()); }

    // A described font of the body's elements under a root with those attributes; its path.
    std::u16string describe(const std::string& name, const std::string& rootAttributes, const std::string& body) {
        // Attributes and body go in unescaped, so a test can pass broken XML on purpose and has to
        // write its own entities.
        return Lark::WidenString(
                folder.write(name, "<ZelkaFont " + rootAttributes + ">\n" + body + "\n</ZelkaFont>\n"));
    }

    static std::string plane(const std::string& attributes) {
        return "<ImagePlanes><Plane " + attributes + "/></ImagePlanes>";
    }

    // Each string becomes the attributes of one Char, in list order, which is also the order the
    // parsed glyphs are compared in.
    static std::string chars(const std::vector<std::string>& attributes) {
        std::string body = "<FontTable>";
        for (const std::string& each : attributes) {
            body += "<Char " + each + "/>";
        }
        return body + "</FontTable>";
    }

    // Reads the list kept by the font itself, so it shows which records were accepted without
    // measuring any text.
    static std::vector<int32_t> codes(const LarkFont& font) {
        std::vector<int32_t> out;
        for (const KTextGlyph& glyph : font.GetGlyphs()) {
            out.push_back(glyph.codePoint);
        }
        return out;
    }
};

}  // namespace

// The extension is compared without regard to case, and the paths here that do not end in XML get
// the TrueType face, even the one with no extension. Open succeeds for a TrueType path that does
// not exist, so its result alone does not show that the file can be read.
TEST_F(LarkFontTest, TheExtensionChoosesTheFace) {
    const std::u16string uniform = Lark::WidenString(UniformFont::write(folder, "Upper"));
    folder.write("upper.XML", UniformFont::xml("Upper_0.png"));
    const struct {
        std::u16string path;
        bool bitmap;
    } cases[] = {
            {uniform, true},
            {Lark::WidenString(folder.file("upper.XML")), true},
            {u"fonts/missing.ttf", false},
            {u"fonts/no-extension", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(Lark::NarrowString(each.path));
        LarkFont font;
        EXPECT_TRUE(font.Open(each.path));
        EXPECT_EQ(font.GetPath(), each.path);
        KTextFace* const face = font.GetTextFace();
        // A null face would make both casts null, so it is ruled out first. After that, exactly
        // one of the two casts has to succeed.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(dynamic_cast<KText*>(face) != nullptr, each.bitmap);
        EXPECT_EQ(dynamic_cast<KTrueText*>(face) != nullptr, !each.bitmap);
    }
    // A TrueType file the engine cannot read still gives a face, which measures nothing.
    LarkFont missing(u"fonts/missing.ttf");
    EXPECT_EQ(missing.StringWidth(u"abc"), 0);
    EXPECT_FALSE(LarkFont().OpenPair("a", "b"));
}

TEST_F(LarkFontTest, TheRootGivesMetricsWithTheAscentRaisedByTwo) {
    LarkFont font(describe("root.xml",
                           "ascent=\"10\" descent=\"3\" height=\"16\" size=\"18\" kerning=\"2\" name=\"Plain\" "
                           "style=\"Bold\"",
                           ""));
    // The attribute 10 is stored as 12, and the leading is what the height leaves over: 16 - 12 -
    // 3 = 1.
    EXPECT_EQ(font.GetAscent(), 12);
    EXPECT_EQ(font.GetDescent(), 3);
    EXPECT_EQ(font.GetLeading(), 1);
    EXPECT_EQ(font.GetHeight(), 16);  // the bitmap face's own height is 0
    EXPECT_EQ(font.GetSize(), 18);
    EXPECT_EQ(font.GetKerning(), 2);
    EXPECT_EQ(font.GetCharKerning(u'a', u'b'), 2);
    EXPECT_EQ(font.GetName(), u"Plain");
    EXPECT_EQ(font.GetStyle(), u"Bold");
    EXPECT_EQ(font.GetLineSpacingOffset(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 16);

    // Absent attributes leave the defaults; numbers that overflow are held at the int range.
    LarkFont sparse(describe("sparse.xml", "descent=\"x\" height=\"99999999999\"", ""));
    // The raise by two needs an ascent attribute: without one the value stays 0, not 2. The
    // descent "x" holds no number and leaves 0 too, while the eleven-digit height stops at the int
    // maximum.
    EXPECT_EQ(sparse.GetAscent(), 0);
    EXPECT_EQ(sparse.GetDescent(), 0);
    EXPECT_EQ(sparse.GetSize(), 12);
    EXPECT_EQ(sparse.GetHeight(), 2147483647);
    EXPECT_EQ(sparse.GetLeading(), 2147483647);
    LarkFont extreme(describe("extreme.xml", "ascent=\"2147483647\" descent=\"-2147483648\" height=\"-5\"", ""));
    // Two more would overflow, so the ascent stays at the maximum. The leading comes to -5 +
    // 2147483648 - 2147483647 = -4, and negating the descent alone already leaves the 32-bit
    // range.
    EXPECT_EQ(extreme.GetAscent(), 2147483647);
    EXPECT_EQ(extreme.GetLeading(), -5 + 2147483648LL - 2147483647);
}

// Left and top edges round down, right and bottom edges round up, so a fractional box grows to
// whole pixels: 1.7 to 9.2 becomes 1 to 10. Advances and offsets round up too, which takes -0.5 to
// 0 and 1.01 to 2. Edges and advances are held to the 16-bit range, offsets to the 32-bit range.
// Leading digits count, as in "12px", but "abc", "nan" and "inf" give 0. Only the first character
// of a code is used, so "Bx" is 66.
TEST_F(LarkFontTest, CharNumbersAreRoundedAndHeldToTheirFields) {
    const struct {
        std::string attributes;
        int32_t code, x1, y1, x2, y2, advance, xOffset, yOffset;
    } cases[] = {
            {"code=\"A\" sx1=\"1.7\" sx2=\"9.2\" advance=\"8.1\"", 65, 1, 0, 10, 0, 9, 0, 0},
            {"code=\"Bx\" sx1=\"-1.5\" sy1=\" 2.9\" sx2=\"-1.5\" sy2=\"3e1\" x_offset=\"-0.5\" y_offset=\"1.01\"", 66,
             -2, 2, -1, 30, 0, 0, 2},
            {"code=\"C\" sx1=\"99999\" sy1=\"-99999\" sx2=\"1e300\" advance=\"40000.5\" x_offset=\"1e12\"", 67, 32767,
             -32768, 32767, 0, 32767, 2147483647, 0},
            {"code=\"D\" sx1=\"abc\" sx2=\"12px\" advance=\"nan\" y_offset=\"inf\"", 68, 0, 0, 12, 0, 0, 0, 0},
            {"code=\"E\" advance=\"+7\"", 69, 0, 0, 0, 0, 7, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.attributes);
        LarkFont font;
        // Every round writes char.xml anew and parses it into a fresh font, so exactly one glyph
        // is expected each time.
        ASSERT_TRUE(font.LoadDescription(describe("char.xml", "", chars({each.attributes}))));
        ASSERT_EQ(font.GetGlyphs().size(), 1u);
        const KTextGlyph& glyph = font.GetGlyphs()[0];
        EXPECT_EQ(glyph.codePoint, each.code);
        EXPECT_EQ(glyph.x1, each.x1);
        EXPECT_EQ(glyph.y1, each.y1);
        EXPECT_EQ(glyph.x2, each.x2);
        EXPECT_EQ(glyph.y2, each.y2);
        EXPECT_EQ(glyph.advance, each.advance);
        // None of the rows gives a height, and it is not worked out from the box either: it stays
        // 0 even where y runs from 2 to 30.
        EXPECT_EQ(glyph.height, 0);
        EXPECT_EQ(glyph.xOffset, each.xOffset);
        EXPECT_EQ(glyph.yOffset, each.yOffset);
    }
}

TEST_F(LarkFontTest, RecordsThatCouldNeverBeDrawnAreSkipped) {
    // A record without a code would end the face's table at once; one on a page outside 0-7 has
    // no page. Neither may hide the records after it.
    LarkFont font(
            describe("skips.xml", "height=\"16\"",
                     plane("id=\"0\" path=\"page.png\"") +
                             chars({"code=\"a\" advance=\"10\"", "advance=\"10\"", "code=\"\" advance=\"10\"",
                                    "code=\"b\" graphic_id=\"8\" advance=\"10\"",
                                    "code=\"c\" graphic_id=\"-1\" advance=\"10\"", "code=\"d\" advance=\"10\""})));
    EXPECT_EQ(codes(font), (std::vector<int32_t>{'a', 'd'}));
    EXPECT_EQ(font.StringWidth(u"ad"), 20);
    // The skipped b and c add nothing, so the sum is 10 + 0 + 0 + 10. An undrawable character does
    // not turn the whole width into -1.
    EXPECT_EQ(font.StringWidth(u"abcd"), 20);
}

TEST_F(LarkFontTest, PlanesOutsideTheEightPagesOrWithoutIdOrPathAreSkipped) {
    // Where a path is given, it names a picture that does not exist, so loading it would make Open
    // fail. Success therefore shows that the plane was dropped before its path was used. The id
    // "zero" must not be read as page 0.
    for (const std::string& attributes :
         {std::string("id=\"8\" path=\"missing.png\""), std::string("id=\"-1\" path=\"missing.png\""),
          std::string("path=\"missing.png\""), std::string("id=\"0\""),
          std::string("id=\"zero\" path=\"missing.png\"")}) {
        SCOPED_TRACE(attributes);
        LarkFont font;
        EXPECT_TRUE(font.Open(describe("planes.xml", "", plane(attributes))));
        for (int32_t page = 0; page < LarkFont::kPageCount; ++page) {
            EXPECT_EQ(font.GetPage(page), nullptr);
        }
    }
    // The last page is still in range, which fixes the upper bound at 7 inclusive.
    LarkFont paged(describe("paged.xml", "", plane("id=\"7\" path=\"page.png\"")));
    EXPECT_NE(paged.GetPage(7), nullptr);
}

TEST_F(LarkFontTest, AGlyphPageIsLookedForBesideTheDescription) {
    // The description lies in a subfolder, so a page looked for in the test folder or the working
    // directory would be missed and Open would fail.
    const std::u16string path = Lark::WidenString(UniformFont::write(folder, "fonts/ui"));
    LarkFont font;
    ASSERT_TRUE(font.Open(path));
    ASSERT_NE(font.GetPage(0), nullptr);
    // Five characters with an advance of 10 each.
    EXPECT_EQ(font.StringWidth(u"Hello"), 50);
    EXPECT_EQ(font.GetGlyphs().size(), 95u);
}

TEST_F(LarkFontTest, AMissingGlyphPageFailsTheOpen) {
    // Created before the open, because the message is logged while the page is being loaded.
    CapturingLogSink log;
    LarkFont font;
    EXPECT_FALSE(font.Open(describe("nopage.xml", "ascent=\"5\"",
                                    plane("id=\"0\" path=\"gone.png\"") + chars({"code=\"a\" advance=\"10\""}))));
    EXPECT_TRUE(log.contains("Font Loading Error: Could not load Glyph Page: gone.png"))
            << ::testing::PrintToString(log.lines());
    // A failed open leaves no face, so widths are -1 and the height is 0, yet the ascent from the
    // root stays at 5 + 2 = 7. Callers have to go by the result of Open, not by whether a metric
    // is set.
    EXPECT_EQ(font.GetTextFace(), nullptr);
    EXPECT_EQ(font.StringWidth(u"a"), -1);
    EXPECT_EQ(font.CharWidth(u'a'), -1);
    EXPECT_EQ(font.GetAscent(), 7);  // read before the failure
    EXPECT_EQ(font.GetHeight(), 0);

    // An unreadable description fails the open, unlike an unreadable TrueType path, which still
    // opens.
    LarkFont unreadable;
    EXPECT_FALSE(unreadable.Open(u"fonts/none.xml"));
    EXPECT_EQ(unreadable.GetTextFace(), nullptr);
}

TEST_F(LarkFontTest, AnXmlErrorKeepsWhatWasReadBeforeIt) {
    // The third Char has a bare < where a quoted value belongs. Parsing ends there, so c never
    // enters the table and "abc" measures 10 + 10 + 0 = 20, while Open still reports success.
    const std::string body = plane("id=\"0\" path=\"page.png\"") + "<FontTable><Char code=\"a\" advance=\"10\"/>" +
                             "<Char code=\"b\" advance=\"10\"/><Char code=\"c\" advance=<broken></FontTable>";
    LarkFont font;
    EXPECT_TRUE(font.Open(describe("broken.xml", "ascent=\"4\"", body)));
    EXPECT_EQ(codes(font), (std::vector<int32_t>{'a', 'b'}));
    EXPECT_EQ(font.GetAscent(), 6);
    EXPECT_EQ(font.StringWidth(u"abc"), 20);
}

TEST_F(LarkFontTest, ASecondDescriptionStartsFromAnEmptyCharacterList) {
    LarkFont font(describe("first.xml", "", chars({"code=\"a\" advance=\"10\""})));
    // The same font is opened twice. If the list were appended to instead of restarted, the codes
    // would be a and b.
    ASSERT_TRUE(font.Open(describe("second.xml", "", chars({"code=\"b\" advance=\"7\""}))));
    EXPECT_EQ(codes(font), (std::vector<int32_t>{'b'}));
    EXPECT_EQ(font.CharWidth(u'b'), 7);
}

TEST_F(LarkFontTest, ResetDropsTheFaceAndTheMetrics) {
    LarkFont font(Lark::WidenString(UniformFont::write(folder)));
    ASSERT_EQ(font.StringWidth(u"ab"), 20);
    // Ascent and height go back to 0 and the size to its default of 12. The width turns to -1
    // although the characters are still listed, because measuring needs the face.
    font.Reset();
    EXPECT_EQ(font.GetTextFace(), nullptr);
    EXPECT_EQ(font.StringWidth(u"ab"), -1);
    EXPECT_EQ(font.GetAscent(), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetGlyphs().size(), 95u);  // the characters stay
}

TEST_F(LarkFontTest, KerningWidensEveryCharacterOfABitmapFace) {
    LarkFont font(Lark::WidenString(UniformFont::write(folder)));
    font.SetKerning(3);  // before preparation: applied when the face is prepared
    // Kerning is added after each character, the last one included: 2 x (10 + 3) = 26. A face
    // already prepared follows a later change as well: 2 x (10 - 2) = 16.
    EXPECT_EQ(font.StringWidth(u"ab"), 26);
    font.SetKerning(-2);
    EXPECT_EQ(font.StringWidth(u"ab"), 16);
    EXPECT_EQ(font.GetKerning(), -2);
}

TEST_F(LarkFontTest, SizeReachesOnlyATrueTypeFace) {
    LarkFont bitmap(Lark::WidenString(UniformFont::write(folder)));
    // SetSize has an effect only with a TrueType face, so a bitmap font and a font without a face
    // both keep 12. SetSizeValue stores the number without that condition.
    bitmap.SetSize(30);
    EXPECT_EQ(bitmap.GetSize(), 12);
    bitmap.SetSizeValue(30);
    EXPECT_EQ(bitmap.GetSize(), 30);
    LarkFont none;
    none.SetSize(20);
    EXPECT_EQ(none.GetSize(), 12);
    // The skip stands after the checks that need no installed font, so those run on every machine.
    if (!DejaVuInstalled()) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    LarkFont trueType(kDejaVuSans);
    // Measured before the size changes, so SetSize has to reach a face that is already in use.
    const int32_t at12 = trueType.StringWidth(u"Hello, world");
    trueType.SetSize(14);
    EXPECT_EQ(trueType.GetSize(), 14);
    const int32_t at14 = trueType.StringWidth(u"Hello, world");
    EXPECT_GT(at12, 0);
    EXPECT_GT(at14, at12);
    // Only lower bounds are checked, since exact heights depend on the installed font.
    EXPECT_GE(trueType.GetHeight(), trueType.GetTextFace()->getHeight());
    EXPECT_GE(trueType.GetLineSpacing(), trueType.GetHeight());
}

TEST_F(LarkFontTest, CharWidthOfOneCharacter) {
    LarkFont bitmap(describe("widths.xml", "",
                             plane("id=\"0\" path=\"page.png\"") + chars({"code=\"a\" sx2=\"5\" advance=\"6\"",
                                                                          "code=\"b\" sx2=\"5\" advance=\"9\""})));
    // Both boxes are 5 wide, so 6 and 9 can only come from the advances.
    EXPECT_EQ(bitmap.CharWidth(u'a'), 6);
    EXPECT_EQ(bitmap.CharWidth(u'b'), 9);
    EXPECT_EQ(bitmap.CharWidth(u'z'), 0);  // measured as a text the face cannot draw
    if (!DejaVuInstalled()) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const void* const extra[] = {u"\u00E9"};
    // The accented letter is registered with the engine before the font is opened, so that the
    // face made afterwards can measure it.
    KEngineText::setGlyphList(1, extra, KEngineText::kEncodingUtf16);
    LarkFont trueType(kDejaVuSans);
    KTextFace* const face = trueType.GetTextFace();
    for (const char16_t c : {u'W', u'i', u' ', u'\u00E9'}) {
        const char16_t text[2] = {c, 0};
        const float width = face->getStringWidth(text, 0, 1, KEngineText::kEncodingUtf16);
        // Two zero widths would compare equal without proving anything, so each character must
        // have a real width.
        ASSERT_GT(width, 0);
        // A fractional width is rounded up, so 7.2 would give 8 and the character still fits.
        EXPECT_EQ(trueType.CharWidth(c), static_cast<int32_t>(std::ceil(width)));
    }
}

TEST_F(LarkFontTest, ACopySharesTheGlyphPagesOfABitmapFont) {
    LarkFont font(Lark::WidenString(UniformFont::write(folder)));
    font.SetKerning(1);
    // Duplicate returns a raw pointer that the caller owns. The copy uses the same page object but
    // has a face of its own, and the kerning goes with it: 3 x (10 + 1) = 33.
    std::unique_ptr<LarkFont> copy(font.Duplicate());
    EXPECT_EQ(copy->GetPage(0), font.GetPage(0));
    EXPECT_EQ(copy->GetGlyphs().size(), font.GetGlyphs().size());
    EXPECT_NE(copy->GetTextFace(), font.GetTextFace());
    EXPECT_EQ(copy->StringWidth(u"abc"), 33);
    EXPECT_EQ(copy->GetAscent(), 12);
    EXPECT_EQ(copy->GetPath(), font.GetPath());
    font.Open(u"fonts/other.ttf");  // the original lets go of its pages; the copy keeps them
    EXPECT_EQ(font.GetPage(0), nullptr);
    ASSERT_NE(copy->GetPage(0), nullptr);
    EXPECT_EQ(copy->StringWidth(u"abc"), 33);
}

TEST_F(LarkFontTest, ACopyOfATrueTypeFontOpensItsFileAgainAtTheDefaultSize) {
    if (!DejaVuInstalled()) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    LarkFont font(kDejaVuSans);
    const int32_t at12 = font.StringWidth(u"Hello");
    font.SetSize(20);
    LarkFont copy(font);
    // The size number is copied but the new face starts at the default, so the copy reports 20 and
    // measures as it would at 12.
    EXPECT_EQ(copy.GetSize(), 20);
    EXPECT_NE(copy.GetTextFace(), font.GetTextFace());
    EXPECT_EQ(copy.StringWidth(u"Hello"), at12);
}

TEST_F(LarkFontTest, ADescriptionWrittenByPythonReadsLikeOurs) {
    // The root, planes and characters written by Python's ElementTree, with its own quoting,
    // escaping, attribute order and XML declaration.
    const std::string script = folder.write("write.py", R"(import codecs, sys
import xml.etree.ElementTree as ET
root = ET.Element("ZelkaFont", ascent="10", descent="3", height="16", size="12", name="Py & Font")
planes = ET.SubElement(root, "ImagePlanes")
ET.SubElement(planes, "Plane", id="0", path="page.png")
table = ET.SubElement(root, "FontTable")
for i, c in enumerate(["a", "<", "\"", "&", "\u00e9"]):
    ET.SubElement(table, "Char", code=c, graphic_id="0", sx1=str(i * 10), sy1="0", sx2=str(i * 10 + 9.5),
                  sy2="15.2", advance="10", x_offset="0", y_offset="-1.5")
ET.indent(root)
with open(sys.argv[1], "wb") as out:
    out.write(codecs.BOM_UTF8)
    ET.ElementTree(root).write(out, encoding="utf-8", xml_declaration=True)
)");
    // The result lies beside page.png, where the plane's plain file name is looked for.
    const std::string path = folder.file("python.xml");
    // The single quotes keep a path with spaces in one piece for the shell. A nonzero status, also
    // from an absent python3, stops the test here.
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + path + "'").c_str()), 0);
    LarkFont font;
    ASSERT_TRUE(font.Open(Lark::WidenString(path)));
    EXPECT_EQ(font.GetName(), u"Py & Font");
    EXPECT_EQ(font.GetAscent(), 12);
    EXPECT_EQ(font.GetLeading(), 1);
    // Each entity becomes one character, and the two UTF-8 bytes of the accented letter become the
    // single code 0xE9.
    EXPECT_EQ(codes(font), (std::vector<int32_t>{'a', '<', '"', '&', 0xE9}));
    // The fifth character has i = 4: sx1 is 40, sx2 rounds up from 49.5 to 50, sy2 from 15.2 to
    // 16, and y_offset from -1.5 to -1.
    const KTextGlyph& last = font.GetGlyphs().back();
    EXPECT_EQ(last.x1, 40);
    EXPECT_EQ(last.x2, 50);
    EXPECT_EQ(last.y2, 16);
    EXPECT_EQ(last.yOffset, -1);
    EXPECT_EQ(font.StringWidth(u"a<\"&\u00E9"), 50);
}
