/*
 * Runs KTrueText on a small generated font and checks metrics, page layout and drawn quads against
 * exact numbers. A face renders its glyphs into pages when it is first measured or given a new
 * size, from the glyph list that KEngineText shares between faces, so tests set the list first,
 * then the size, then draw. The live RecordingGraphic objects are the pages, and the shared
 * recording batch holds the quads. Two tests do without the fixture: one for the glyph list alone
 * and one for an installed system font.
 */
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineText.h"
#include "engine/core/KTrueText.h"
#include "engine/core/text/FreeTypeLibrary.h"
#include "engine/core/text/GlyphBatch.h"
#include "engine/render/KEngineRender.h"
#include "fixtures/TrueTypeFontBuilder.h"
#include "support/ArchiveFixtures.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"

namespace {

// The test font (see makeTestFont): at 15 points (20 pixels per em) a block is 20 x 20 with
// advance 20 and a blank advances 10; at 14 points (18.67) 19 x 19, advance 19, blank 9. At 12
// points (16) hinting lifts the block's top a pixel above the ascender.
class KTrueTextTest : public testing::Test {
protected:
    // A face gets its pages and batch from the makers of the chosen renderer type, so the type is
    // set before a test makes its first face.
    KTrueTextTest() { KEngineRender::restoreRendererType(1); }

    // The batch has to exist already, so tests make a face before they call this.
    RecordingBatch& batch() { return *static_cast<RecordingBatch*>(GlyphBatch::peek()); }

    // The pictures a face made, oldest first.
    static std::vector<RecordingGraphic*> pages() { return RecordingGraphic::live(); }

    // Order matters: the folder has to exist before the registry is given its path and before the
    // font is written into it, and it is destroyed after both.
    TextStateScope textState;
    RendererMakersScope makers{recordingRendererMakers()};
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    const std::string fontPath = folder.write("test.ttf", makeTestFont());
};

using Calls = std::vector<std::string>;

// Only the quads are returned, but the whole log is cleared, begin and flush included, so those
// have to be checked first.
std::vector<std::string> quads(RecordingBatch& batch) {
    std::vector<std::string> texts;
    for (const RecordedCall& call : batch.calls.named("addBlendedScaled")) {
        texts.push_back(call.text());
    }
    batch.calls.clear();
    return texts;
}

}  // namespace

TEST_F(KTrueTextTest, AFaceMadeBeforeAnyGlyphListCoversTheReplacementAnd32To255) {
    ASSERT_FALSE(KEngineText::hasGlyphList());
    KTrueText face(fontPath.c_str());
    ASSERT_TRUE(face.hasFont());
    // 32 to 255 are 224 code points and U+FFFD makes 225; entry 223 is therefore 32 + 223 = 255.
    const std::span<const uint32_t> list = KEngineText::getGlyphList();
    ASSERT_EQ(list.size(), 225u);
    EXPECT_EQ(list.front(), 32u);
    EXPECT_EQ(list[223], 255u);
    EXPECT_EQ(list.back(), 0xFFFDu);
    EXPECT_EQ(face.getEncoding(), 0);
    EXPECT_EQ(face.getGlyphCount(), 0) << "nothing rendered before it is needed";
    // Measuring one letter is the first use that needs glyphs, and it renders the whole list, not
    // just A.
    EXPECT_GT(face.getStringWidth("A", 0, 1), 0);
    EXPECT_EQ(face.getGlyphCount(), 225);
}

TEST(KEngineTextGlyphList, StartsWithTheReplacementAndAscii) {
    TextStateScope textState;
    // Empty and null strings add nothing, which leaves the fixed part: 32 to 127 (96 code points)
    // and U+FFFD, 97 in all.
    const char* const empty[] = {"", nullptr, ""};
    EXPECT_TRUE(KEngineText::setGlyphList(3, reinterpret_cast<const void* const*>(empty), 0));
    EXPECT_EQ(KEngineText::getGlyphList().size(), 97u);
    EXPECT_EQ(KEngineText::getGlyphListBlockCount(), 2);

    // Of these eight code points only 0xE9, 0x4E00 and 0x1F600 are new, so 97 grows to 100. The
    // last takes two char16_t units and must come out as one entry.
    const char16_t* const wide[] = {u"\u00E9\u00E9\tA\uFEFF\uFFFD\u4E00\U0001F600"};
    EXPECT_TRUE(KEngineText::setGlyphList(1, reinterpret_cast<const void* const*>(wide), 2));
    const std::vector<uint32_t> list(KEngineText::getGlyphList().begin(), KEngineText::getGlyphList().end());
    ASSERT_EQ(list.size(), 100u) << "once each; no controls, byte-order mark or second U+FFFD";
    // The list is sorted, so new entries start at 96, right after 127, and U+FFFD sits before
    // 0x1F600.
    EXPECT_EQ(list[96], 0xE9u);
    EXPECT_EQ(list[97], 0x4E00u);
    EXPECT_EQ(list[98], 0xFFFDu);
    EXPECT_EQ(list[99], 0x1F600u);
    EXPECT_EQ(KEngineText::getGlyphListEncoding(), 2);
    EXPECT_EQ(KEngineText::getGlyphListBlockCount(), 4);

    std::u32string many;
    // 3000 code points and the fixed 97 exceed the limit of 2048: the call returns false but
    // leaves a full, sorted list. The 0x110000 added at the end is one past the last Unicode code
    // point.
    for (char32_t codePoint = 0x3000; codePoint < 0x3000 + 3000; ++codePoint) {
        many += codePoint;
    }
    many += U'\x110000';
    const char32_t* const full[] = {many.c_str()};
    EXPECT_FALSE(KEngineText::setGlyphList(1, reinterpret_cast<const void* const*>(full), 5));
    EXPECT_EQ(KEngineText::getGlyphList().size(), 2048u);
    EXPECT_TRUE(std::is_sorted(KEngineText::getGlyphList().begin(), KEngineText::getGlyphList().end()));
}

TEST_F(KTrueTextTest, MetricsAtExactPixelSizes) {
    struct Case {
        int32_t size;
        int32_t height;
        float block;
        float blank;
    };
    // Pixels per em are points * 4 / 3: 14 points are 18.67 pixels, so the block rounds to 19 and
    // the blank, half an em or 9.33, to 9.
    const Case cases[] = {{12, 17, 16, 8}, {14, 19, 19, 9}, {15, 20, 20, 10}, {16, 21, 21, 11}};
    for (const Case& test : cases) {
        KTrueText face(fontPath.c_str());
        face.setHeight(test.size);
        EXPECT_EQ(face.getHeight(), test.height) << test.size;
        EXPECT_FLOAT_EQ(face.getStringWidth("A A", 0, 1), 2 * test.block + test.blank) << test.size;
        // Spacing is scaled along with the advance: at 15 points (20 + 1) * 2 * 0.5 = 21, which is
        // block + 1.
        EXPECT_FLOAT_EQ(face.getStringWidth("AA", 1, 0.5f), test.block + 1) << test.size;
        EXPECT_FLOAT_EQ(face.getCharWidth('A', 2), test.block + 2) << test.size;
        EXPECT_FLOAT_EQ(face.getCharOffset('A'), 0);
    }
}

TEST_F(KTrueTextTest, TwelvePointsUntilASizeIsSet) {
    KTrueText face(fontPath.c_str());
    EXPECT_FLOAT_EQ(face.getStringWidth("A", 0, 1), 16);
    EXPECT_EQ(face.getHeight(), 16 + 1) << "the hinted block reaches a pixel above the ascender";
}

TEST_F(KTrueTextTest, PageSideFollowsTheLineHeight) {
    struct Case {
        int32_t size;
        int32_t pages;
        float side;
    };
    // The sizes lie on either side of the switch: a line of 19 pixels gets pages of 256 and needs
    // two, a line of 20 gets 512 and needs one.
    for (const Case& test : {Case{14, 2, 256}, Case{15, 1, 512}}) {
        KTrueText face(fontPath.c_str());
        face.setHeight(test.size);
        EXPECT_EQ(face.getPageCount(), test.pages) << test.size;
        // The previous round's face is destroyed by now, so the live pictures belong to this one.
        ASSERT_EQ(pages().size(), static_cast<size_t>(test.pages));
        for (RecordingGraphic* page : pages()) {
            EXPECT_EQ(page->width, test.side) << test.size;
            EXPECT_EQ(page->height, test.side) << test.size;
            const RecordedCall* const created = page->calls.last("createFromPixels");
            ASSERT_NE(created, nullptr);
            // The text is compared from its first comma on, because the first argument is the
            // pixel pointer, which changes from run to run.
            EXPECT_EQ(created->text().substr(created->text().find(',')), ", " + std::to_string(int(test.side)) + ", " +
                                                                                 std::to_string(int(test.side)) +
                                                                                 ", true, true, false, null)");
            EXPECT_EQ(page->calls.last("setFiltering")->text(), "setFiltering(true)");
        }
    }
}

TEST_F(KTrueTextTest, SettingTheSameSizeTwiceRendersOnce) {
    KTrueText face(fontPath.c_str());
    face.setHeight(15);
    ASSERT_EQ(pages().size(), 1u);
    // The same pointer with a single createFromPixels shows that the page was neither replaced nor
    // filled again.
    RecordingGraphic* const first = pages().front();
    face.setHeight(15);
    face.getStringWidth("A", 0, 1);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages().front(), first);
    EXPECT_EQ(first->calls.count("createFromPixels"), 1);
    // Nothing is measured or drawn before the page count is read, so setHeight itself must have
    // rendered.
    face.setHeight(14);
    EXPECT_EQ(face.getPageCount(), 2) << "a new line height renders at once";
}

TEST_F(KTrueTextTest, DrawsGlyphsFromTheirCells) {
    KTrueText face(fontPath.c_str());
    face.setHeight(15);
    face.setAlpha(0.5f);
    // Row 0 holds the blank and 33-55, row 1 (at y 29, after a row of 20 + 5 and the gap) starts
    // with 56: A (65) at x 2 + 9 x 22.
    face.drawString("AB", 10, 20, 0);
    // This comes before quads(), which clears the log. Both glyphs share a page, hence one begin
    // and one flush.
    EXPECT_EQ(batch().calls.names({"begin", "flush"}), (std::vector<std::string>{"begin", "flush"}));
    // The source is 21 x 21 for a 20 x 20 block: it takes in one pixel of the empty gap to the
    // right and below.
    EXPECT_EQ(quads(batch()), (Calls{"addBlendedScaled(200, 29, 221, 50, 10, 20, 1, 0.5, 0, 0)",
                                     "addBlendedScaled(222, 29, 243, 50, 30, 20, 1, 0.5, 0, 0)"}));

    // The pen moves by (20 + 1) * 2 = 42 after A and (10 + 1) * 2 = 22 after the blank: 10.25,
    // 52.25, 74.25.
    face.drawStringF(std::string_view("A A"), 10.25f, 20, 1, 2);
    EXPECT_EQ(quads(batch()), (Calls{"addBlendedScaled(200, 29, 221, 50, 10.25, 20, 1, 0.5, 0, 0)",
                                     "addBlendedScaled(2, 2, 3, 3, 52.25, 36, 1, 0.5, 0, 0)",
                                     "addBlendedScaled(200, 29, 221, 50, 74.25, 20, 1, 0.5, 0, 0)"}))
            << "advances and spacing scaled, glyphs not";

    // Placed from the right edge, last character first: B at 100 - 20 = 80, then A at 60.
    face.drawStringRightAligned("AB", 100, 0, 0);
    EXPECT_EQ(quads(batch()), (Calls{"addBlendedScaled(222, 29, 243, 50, 80, 0, 1, 0.5, 0, 0)",
                                     "addBlendedScaled(200, 29, 221, 50, 60, 0, 1, 0.5, 0, 0)"}));
}

TEST_F(KTrueTextTest, CodePointsWithoutARecordDrawTheReplacementGlyph) {
    KTrueText face(fontPath.c_str());
    face.setHeight(15);
    // U+4E00 is not in the list but counts as present, because the replacement glyph stands in for
    // it. U+FEFF is an exception, with neither glyph nor width.
    EXPECT_TRUE(face.hasCharacter(0x4E00));
    EXPECT_FALSE(face.hasCharacter(0xFEFF));
    EXPECT_FLOAT_EQ(face.getCharWidth(0x4E00, 0), 8) << "the bar's advance";
    EXPECT_FLOAT_EQ(face.getStringWidth(u"\uFEFF", 0, 1), 0);
    face.drawString(u"\u4E00\uFFFD", 0, 0, 0);
    const std::vector<RecordedCall> drawn = batch().calls.named("addBlendedScaled");
    ASSERT_EQ(drawn.size(), 2u);
    // Numbers 0 to 3 are the source corners; 4 is the x drawn at, which is 2 for the first glyph
    // and 8 + 2 = 10 for the second.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn[0].number(k), drawn[1].number(k)) << "the same cell";
    }
    EXPECT_EQ(drawn[0].number(4), 2) << "the bar's left bearing";
    EXPECT_EQ(drawn[1].number(4), 10) << "one advance further";
}

TEST_F(KTrueTextTest, PaintsWhiteCoverageIntoEachCell) {
    KTrueText face(fontPath.c_str());
    face.setHeight(15);
    ASSERT_EQ(pages().size(), 1u);
    const uint32_t* const pixels = pages().front()->pixels;
    ASSERT_NE(pixels, nullptr);
    // Pages are 512 wide at this size, so a pixel is found at y * 512 + x.
    auto at = [&](int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y) * 512 + static_cast<size_t>(x)];
    };
    // A's cell covers x 200 to 219 and y 29 to 48. Column 220 and row 49 lie inside the 21 x 21
    // source rectangle, so they have to be empty or they would show beside the letter.
    EXPECT_EQ(at(200, 29), 0xFFFFFFFFu) << "A's cell is covered";
    EXPECT_EQ(at(219, 48), 0xFFFFFFFFu);
    EXPECT_EQ(at(220, 29), 0u) << "the gap stays empty";
    EXPECT_EQ(at(200, 49), 0u);
    EXPECT_EQ(at(0, 0), 0u);
}

TEST_F(KTrueTextTest, RecordsFollowTheGlyphListAtRenderTime) {
    KTrueText face(fontPath.c_str());
    face.setHeight(15);
    EXPECT_EQ(face.getGlyphCount(), 225);
    std::u16string extra;
    // These 300 code points start above the fixed part, so none is a duplicate and the new list
    // has 97 + 300 entries.
    for (char16_t codePoint = 0x100; codePoint < 0x100 + 300; ++codePoint) {
        extra += codePoint;
    }
    const char16_t* const strings[] = {extra.c_str()};
    ASSERT_TRUE(KEngineText::setGlyphList(1, reinterpret_cast<const void* const*>(strings), 2));
    EXPECT_EQ(face.getGlyphCount(), 225) << "kept until the face renders again";
    // A new size makes the face render from the current list, and it takes over that list's
    // encoding as well, 2 for UTF-16.
    face.setHeight(14);
    EXPECT_EQ(face.getGlyphCount(), 97 + 300);
    EXPECT_EQ(face.getEncoding(), 2);
}

TEST_F(KTrueTextTest, GlyphsAboveTheAscenderRaiseTheLine) {
    // At 15 points the em of 1000 units is 20 pixels, so 50 units make one pixel: the ascender of
    // 800 is 16 pixels and the tall glyph's top of 1000 is 20.
    TrueTypeFontBuilder builder(1000, 800, -200, 0);
    builder.addGlyph(500, {});
    const uint16_t block = builder.addGlyph(1000, {{0, -200, 1000, 800}});
    const uint16_t tall = builder.addGlyph(400, {{100, 0, 300, 1000}});
    builder.mapRange(33, 126, block);
    builder.map('T', tall);
    const std::string path = folder.write("tall.ttf", builder.build());
    KTrueText face(path.c_str());
    face.setHeight(15);
    EXPECT_EQ(face.getHeight(), 24) << "20 plus the 4 pixels the tall glyph reaches above the ascender";
    face.drawString("AT", 0, 100, 0);
    const std::vector<RecordedCall> drawn = batch().calls.named("addBlendedScaled");
    ASSERT_EQ(drawn.size(), 2u);
    // The block starts 4 pixels below the line's top and T right at it, which keeps both on one
    // baseline.
    EXPECT_EQ(drawn[0].number(5), 104);
    EXPECT_EQ(drawn[1].number(5), 100);
}

TEST_F(KTrueTextTest, EightPagesAtMostThenAWarning) {
    // The sink has to be there before setHeight, since the warning is logged while the face
    // renders.
    CapturingLogSink log;
    KTrueText face(fontPath.c_str());
    // 100 points are 133 pixels, so 225 glyphs do not fit on eight pages. The face stays usable
    // with the records it has; U+FFFD, last in the sorted list, is among those left out.
    face.setHeight(100);
    EXPECT_EQ(face.getPageCount(), 8);
    EXPECT_LT(face.getGlyphCount(), 225);
    EXPECT_TRUE(log.contains("KTrueText: " + fontPath +
                             ": maximum graphics per font reached, some characters will be missing, WARNING."));
    EXPECT_TRUE(face.hasCharacter(0xFFFD)) << "the first record stands in for U+FFFD";
}

TEST_F(KTrueTextTest, SizesAreClamped) {
    KTrueText face(fontPath.c_str());
    // The size is held to 1000 points, and 1000 * 4 / 3 gives 1333 pixels. Pages stay within 1024
    // even though a line is higher than that.
    face.setHeight(INT_MAX);
    EXPECT_EQ(face.getHeight(), 1333) << "1000 points";
    for (RecordingGraphic* page : pages()) {
        EXPECT_LE(page->width, 1024);
    }
    face.setHeight(-5);
    const int32_t smallest = face.getHeight();
    face.setHeight(1);
    // -5 and 1 end at the same height, so sizes that are too small are raised to a common minimum.
    EXPECT_EQ(face.getHeight(), smallest);
}

TEST_F(KTrueTextTest, AFaceWithoutAFontDrawsAndMeasuresNothing) {
    const std::string garbage = folder.write("garbage.ttf", std::string(600, 'x'));
    // Three ways to end up without a font: no name, a name that leads to no file, and a file that
    // holds no font. The face must still accept the calls below.
    for (const char* name : {static_cast<const char*>(nullptr), "missing.ttf", garbage.c_str()}) {
        KTrueText face(name);
        EXPECT_FALSE(face.hasFont());
        face.setHeight(15);
        EXPECT_EQ(face.getHeight(), 0);
        EXPECT_FLOAT_EQ(face.getStringWidth("AB", 0, 1), 0);
        EXPECT_FALSE(face.hasCharacter('A'));
        face.drawString("AB", 0, 0, 0);
        face.drawMultilineString("AB", 0, 100, 0, 0, 0, -1);
        EXPECT_EQ(face.getMultilineStringHeight("AB", 0, 100, 0, 0, 0, -1), 0);
        // Clamping is on, but there is no character to fall back to, hence -1.
        EXPECT_EQ(face.getCharIndexAtPoint("AB", 0, 100, 0, 0, 5, true, 0), -1);
    }
    EXPECT_TRUE(pages().empty());
    // The batch exists although no page was made, so its log can still be read.
    EXPECT_EQ(batch().calls.count("addBlendedScaled"), 0);
}

TEST_F(KTrueTextTest, ReadsTheFontFromAnArchive) {
    // A tar archive ends with two zero blocks, hence the pair after the file.
    const std::string tar =
            fixtures::tarFile("fonts/test.ttf", makeTestFont()) + fixtures::tarZeroBlock() + fixtures::tarZeroBlock();
    ASSERT_EQ(KEngineFiles::addArchive(folder.write("data.tar", tar), 0, nullptr), 0);
    // On disk the font lies directly in the folder as test.ttf, so this name can only be found in
    // the archive.
    KTrueText face("fonts/test.ttf");
    ASSERT_TRUE(face.hasFont());
    face.setHeight(15);
    EXPECT_EQ(face.getHeight(), 20);
    EXPECT_EQ(face.getGlyphCount(), 225);
}

TEST_F(KTrueTextTest, FacesOutliveTheReleasedLibrary) {
    // The face is on the heap so that it can be destroyed at a chosen point, after the library has
    // been released.
    auto face = std::make_unique<KTrueText>(fontPath.c_str());
    face->setHeight(15);
    FreeTypeLibrary::release();
    EXPECT_FLOAT_EQ(face->getStringWidth("A", 0, 1), 20) << "the glyphs are already rendered";
    face.reset();
    // A face made after the release has to get a working library again.
    KTrueText again(fontPath.c_str());
    again.setHeight(15);
    EXPECT_EQ(again.getHeight(), 20);
}

TEST_F(KTrueTextTest, TintAndBlendModeReachEveryPage) {
    KTrueText face(fontPath.c_str());
    // No page exists yet, so the face has to remember the tint and blend mode and apply them to
    // the pages setHeight makes.
    face.setTint(0.5f, 1, 1, 1);
    face.setBlendMode(2);
    face.setHeight(14);
    ASSERT_EQ(pages().size(), 2u);
    for (RecordingGraphic* page : pages()) {
        EXPECT_EQ(page->calls.last("setTint")->text(), "setTint(0.5, 1, 1, 1)");
        EXPECT_EQ(page->calls.last("setBlendMode")->text(), "setBlendMode(2)");
    }
    // Pages that already exist take the new colour at once, with no rendering in between.
    face.setColor(1, 0, 0, 1);
    for (RecordingGraphic* page : pages()) {
        EXPECT_EQ(page->calls.last("setTint")->text(), "setTint(1, 0, 0, 1)");
    }
}

TEST_F(KTrueTextTest, InRectUsesTheAdvanceForVisibilityAndTheCursorCell) {
    KTrueText face(fontPath.c_str());
    face.setHeight(15);
    struct Cell {
        float x1;
        float x2;
    };
    std::vector<Cell> cells;
    // The callback runs for several steps; keeping step 2 alone leaves one entry per cursor. The
    // lambda captures nothing, so the vector comes in through userData.
    const KTextCursorCallback record = [](KTextFace*, void* userData, int32_t step, float x1, float, float x2, float) {
        if (step == 2) {
            static_cast<std::vector<Cell>*>(userData)->push_back({x1, x2});
        }
    };
    // Cursor index 1 is the blank, which starts behind A's advance of 20. The last character,
    // 0xFF, is the end of the default range 32 to 255.
    face.drawStringInRect("A \xFF", 0, 0, 100, 100, 0, 0, 0, 1, record, &cells, 0);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_FLOAT_EQ(cells[0].x1, 20);
    EXPECT_FLOAT_EQ(cells[0].x2, 30) << "the blank's advance, wider than its empty bitmap";
}

// The font here comes from the system, so the test is skipped where it is absent, and it checks
// relations and counts rather than exact metrics.
TEST(KTrueTextSmoke, DejaVuSansRendersAndMeasures) {
    const char* const path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    TextStateScope textState;
    RendererMakersScope makers{recordingRendererMakers()};
    KEngineRender::restoreRendererType(1);
    KTrueText face(path);
    ASSERT_TRUE(face.hasFont());
    face.setHeight(12);
    EXPECT_GT(face.getHeight(), 10);
    EXPECT_GT(face.getStringWidth("Hello, world", 0, 1), face.getStringWidth("Hello", 0, 1));
    EXPECT_GE(face.getPageCount(), 1);
    EXPECT_EQ(face.getGlyphCount(), 225);
    face.drawString("Hello", 0, 0, 0);
    EXPECT_EQ(static_cast<RecordingBatch*>(GlyphBatch::peek())->calls.count("addBlendedScaled"), 5);
    // The text does not fit in 60 pixels, so it wraps and must be higher than a single line.
    EXPECT_GT(face.getMultilineStringHeight("Hello world, hello again world", 0, 60, 0, 0, 0, -1), face.getHeight());
}
