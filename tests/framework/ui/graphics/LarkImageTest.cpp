/*
 * Checks LarkImage as it moves between a picture file, an engine picture and pixels in memory,
 * along with its sizes, cels, copying and the movie variant. Load decodes the file, the first
 * GetGraphic uploads it, and GetBits brings pixels back when they are wanted. The recording
 * picture logs each step, so tests can count decodes and uploads. Fetching the graphic is itself a
 * step that may upload, so the place of each fetch in a test matters.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/LarkMovie.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::LarkImage;
using Lark::Rect;

namespace {

// folder comes first because scope and working take its path while being built; it is also the
// last to be destroyed.
class LarkImageTest : public ::testing::Test {
protected:
    LarkImageTest() : scope(folder.path().string()), working(folder.path()) {}

    // This is not a plain getter: GetGraphic uploads whatever is pending, so calling it can add
    // entries to the log it returns. The cast needs an image whose picture is a RecordingGraphic.
    static RecordingGraphic& recording(LarkImage& image) { return static_cast<RecordingGraphic&>(*image.GetGraphic()); }

    TempFolder folder;
    FileRegistryScope scope;
    WorkingFolderScope working;
    RecordingApp app;
};

std::vector<uint32_t> filled(int32_t count, uint32_t pixel) {
    return std::vector<uint32_t>(static_cast<size_t>(count), pixel);
}

}  // namespace

TEST_F(LarkImageTest, LoadTriesWebpThenJpegThenPng) {
    // Both files exist under the same base name, and the WebP must win although the JPEG was
    // written first.
    folder.write("images/tree.jpg", jpegFile(4, 4, 128));
    folder.write("images/tree.webp", webpFile(2, 2, filled(4, 0xFF0000FFu)));
    LarkImage image;
    ASSERT_TRUE(image.Load(u"images/tree", false));
    EXPECT_EQ(image.GetFilePath(), u"images/tree.webp");
    const std::vector<RecordedCall> loads = recording(image).calls.named("loadFromMemory");
    // Two entries for one file: the last argument checked tells the decoding step (1) from the
    // upload step (2). The pixels never pass through createFromPixels on this route.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].string(0), "images/tree.webp");
    EXPECT_EQ(loads[0].number(6), 1);  // decoded by Load
    EXPECT_EQ(loads[1].number(6), 2);  // uploaded by the first GetGraphic
    EXPECT_EQ(image.GetWidth(), 64);   // the recording picture's load size
    EXPECT_EQ(recording(image).calls.count("createFromPixels"), 0);

    LarkImage missing;
    EXPECT_FALSE(missing.Load(u"images/bush", false));
    // A failed load leaves the path empty and does not keep the name that was tried.
    EXPECT_EQ(missing.GetFilePath(), u"");
    EXPECT_FALSE(missing.Load(u"", false));
    EXPECT_FALSE(missing.Load(u"images/\u0100tree", false));  // cannot be narrowed
}

TEST_F(LarkImageTest, SeparateAlphaFileLeadingUnderscoreFirst) {
    folder.write("images/tree.png", pngFile(2, 1, filled(2, 0xFF102030u)));
    folder.write("images/_tree.png", pngFile(2, 1, filled(2, 0xFF808080u)));
    // Both spellings of the alpha file exist, so this one is a decoy: the leading underscore has
    // to be found first.
    folder.write("images/tree_.png", pngFile(2, 1, filled(2, 0xFF404040u)));
    LarkImage image;
    ASSERT_TRUE(image.Load(u"images/tree.png", true));
    EXPECT_EQ(image.GetAlphaPath(), u"images/_tree.png");
    const std::vector<RecordedCall> loads = recording(image).calls.named("loadFromMemoryWithMask");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].string(0), "images/tree.png");
    EXPECT_EQ(loads[0].string(3), "images/_tree.png");

    LarkImage trailing;
    folder.write("images/rock.png", pngFile(1, 1, filled(1, 0xFF000000u)));
    folder.write("images/rock_.webp", webpFile(1, 1, filled(1, 0xFF777777u)));
    // No _rock file exists, so the trailing underscore is used. The alpha file may have another
    // format than its colour file.
    ASSERT_TRUE(trailing.Load(u"images/rock.png", true));
    EXPECT_EQ(trailing.GetAlphaPath(), u"images/rock_.webp");
}

TEST_F(LarkImageTest, GetBitsCombinesColourAndAlphaFiles) {
    folder.write("a/colour.png", pngFile(2, 1, {0xFF112233u, 0xFF445566u}));
    folder.write("a/_colour.png", pngFile(2, 1, {0xFF000080u, 0xFF0000FFu}));
    LarkImage image;
    ASSERT_TRUE(image.Load(u"a/colour.png", true));
    const uint32_t* const bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    // The alpha file's red byte becomes the alpha.
    EXPECT_EQ(bits[0], 0x80112233u);
    EXPECT_EQ(bits[1], 0xFF445566u);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 1);

    folder.write("b/colour.png", pngFile(2, 1, {0xFF112233u, 0xFF445566u}));
    folder.write("b/_colour.png", pngFile(1, 1, {0xFF000080u}));
    LarkImage mismatched;
    ASSERT_TRUE(mismatched.Load(u"b/colour.png", true));
    ASSERT_NE(mismatched.GetBits(), nullptr);
    // An alpha file of another size (1 x 1 against 2 x 1) is left out, and the colour file keeps
    // its own alpha.
    EXPECT_EQ(mismatched.GetBits()[0], 0xFF112233u);

    LarkImage alphaOnly;
    alphaOnly.LoadAlpha(u"b/colour.png");
    EXPECT_EQ(alphaOnly.GetAlphaPath(), u"b/_colour.png");
    ASSERT_NE(alphaOnly.GetBits(), nullptr);
    // Without a colour file the pixels are white, with the alpha file's red 0x80 as their alpha.
    EXPECT_EQ(alphaOnly.GetBits()[0], 0x80FFFFFFu);

    folder.write("c/broken.png", "not a picture");
    LarkImage broken;
    // The result of Load is deliberately not checked; the rule tested is that undecodable bytes
    // give no pixels.
    broken.Load(u"c/broken.png", false);
    EXPECT_EQ(broken.GetBits(), nullptr);
}

TEST_F(LarkImageTest, BackingsMoveFromFileToPictureToPixels) {
    folder.write("pic.png", pngFile(2, 2, filled(4, 0xFF00FF00u)));
    LarkImage image;
    ASSERT_TRUE(image.Load(u"pic.png", false));
    RecordingGraphic& picture = recording(image);  // the first GetGraphic uploads the decoded file
    EXPECT_EQ(picture.calls.names({"loadFromMemory", "createFromPixels"}),
              (std::vector<std::string>{"loadFromMemory", "loadFromMemory"}));
    EXPECT_EQ(picture.calls.last("loadFromMemory")->number(6), 2);
    image.GetGraphic();
    EXPECT_EQ(picture.calls.count("loadFromMemory"), 2);  // nothing more to do

    // The file bytes were freed with the upload; the pixels come from the file again.
    uint32_t* const bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[3], 0xFF00FF00u);
    image.GetGraphic();
    EXPECT_EQ(picture.calls.count("createFromPixels"), 1);
    image.GetGraphic();
    EXPECT_EQ(picture.calls.count("createFromPixels"), 1);
    bits[0] = 0xFF0000FFu;
    // Writing through the pointer is followed by BitsChanged, which marks the pixels so that the
    // next GetGraphic uploads again: the count goes from 1 to 2.
    image.BitsChanged();
    image.GetGraphic();
    EXPECT_EQ(picture.calls.count("createFromPixels"), 2);
    EXPECT_EQ(image.GetBits(), bits);  // kept: GetBits switched purging off
}

TEST_F(LarkImageTest, UploadedPixelsOutliveThePurge) {
    // The engine keeps the pointer of the last upload for later updates: purging after an
    // upload must not leave it reading freed memory.
    LarkImage image;
    const std::vector<uint32_t> pixels = {1, 2, 3, 4, 5, 6};
    image.SetBits(pixels.data(), 3, 2);
    // Purging was not switched off, so this fetch uploads the six words and then purges them from
    // the image.
    RecordingGraphic& picture = recording(image);
    ASSERT_EQ(picture.calls.count("createFromPixels"), 1);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.pixels[5], 6u);  // still readable after PurgeBits

    const std::vector<uint32_t> more = {7, 8};
    image.SetBits(more.data(), 2, 1);
    image.GetGraphic();
    EXPECT_EQ(picture.pixels[1], 8u);
    // Dropping the size to 0 x 0 must not free the words of the last upload either, as the picture
    // still points at them.
    image.Create(0, 0);
    EXPECT_EQ(picture.pixels[0], 7u);
}

TEST_F(LarkImageTest, CreateRefusesSizesItCannotHold) {
    struct Case {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    // A negative side refuses the whole size, giving 0 x 0. 2^20 * 2^20 is 2^40 pixels, more than
    // 32 bits can count, and is refused as well. A zero side is accepted as it stands, so 0 x 7
    // keeps its height. Clear must cope with each of these.
    const Case cases[] = {{3, 2, 3, 2}, {-1, 5, 0, 0}, {5, -1, 0, 0}, {1 << 20, 1 << 20, 0, 0}, {0, 7, 0, 7}};
    for (const Case& c : cases) {
        LarkImage image;
        image.Create(c.width, c.height);
        image.Clear();
        EXPECT_EQ(image.GetWidth(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(image.GetHeight(), c.expectedHeight) << c.width << " x " << c.height;
    }
    LarkImage cleared;
    cleared.Create(2, 2);
    cleared.Clear();
    ASSERT_NE(cleared.GetBits(), nullptr);
    EXPECT_EQ(cleared.GetBits()[3], 0u);

    LarkImage refused;
    // A null source is refused outright, so the given 4 x 4 is not taken over.
    refused.SetBits(nullptr, 4, 4);
    EXPECT_EQ(refused.GetWidth(), 0);
    EXPECT_EQ(refused.GetBits(), nullptr);
}

TEST_F(LarkImageTest, DecodedPixelsBringTheirOwnSize) {
    // Create changes the size but keeps the file bytes; Clear then decodes them. The pixels
    // always hold width x height words, so the size follows the decoded file.
    folder.write("small.png", pngFile(2, 1, {0xFF0000FFu, 0xFF00FF00u}));
    LarkImage image;
    ASSERT_TRUE(image.Load(u"small.png", false));
    image.Create(50, 50);
    // Were the size to stay 50 x 50, a loop over width x height would run 2498 words past the two
    // decoded ones.
    image.Clear();
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 1);
    ASSERT_NE(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetBits()[1], 0u);
}

TEST_F(LarkImageTest, CelRectangles) {
    LarkImage image;
    image.Create(60, 40);
    image.SetRows(2);
    image.SetCols(3);
    // Cels are 60 / 3 by 40 / 2, so 20 x 20. Index 7 gives column 7 % 3 = 1 and row 7 / 3 = 2,
    // which wraps to 0 with two rows. For -1, C++ division rounds towards zero, so the column is
    // -1 and the row 0.
    EXPECT_EQ(image.GetCelRectByIndex(7), (Rect{20, 0, 20, 20}));    // column 1, row 0
    EXPECT_EQ(image.GetCelRectByIndex(-1), (Rect{-20, 0, 20, 20}));  // column -1, row 0
    EXPECT_EQ(image.GetCelRectByIndex(5), (Rect{40, 20, 20, 20}));
    EXPECT_EQ(image.GetCelRect(2, 1), (Rect{40, 20, 20, 20}));
    // Zero columns must not lead to a division by zero: the cel width is 0 and the rectangles come
    // back empty.
    image.SetCols(0);
    EXPECT_EQ(image.GetCelWidth(), 0);
    EXPECT_EQ(image.GetCelRectByIndex(1), Rect{});
    EXPECT_EQ(image.GetAnimCelRect(0), Rect{});

    LarkImage strip;
    strip.Create(32, 128);
    strip.SetRows(4);
    Lark::AnimInfo info;
    info.frameDelay = 10;
    info.Compute(4, 0, 0);
    strip.SetAnimInfo(info);
    // With 10 ticks per frame, time 25 falls in frame 25 / 10 = 2. In a single column of 32-pixel
    // cels that is y = 64; in the single row below it becomes x = 64.
    EXPECT_EQ(strip.GetAnimCelRect(25), (Rect{0, 64, 32, 32}));
    strip.Create(128, 32);
    strip.SetRows(1);
    strip.SetCols(4);
    EXPECT_EQ(strip.GetAnimCelRect(25), (Rect{64, 0, 32, 32}));
    // No frames means there is no cel to choose, so the rectangle is empty.
    info.frameCount = 0;
    strip.SetAnimInfo(info);
    EXPECT_EQ(strip.GetAnimCelRect(25), Rect{});
}

TEST_F(LarkImageTest, CopyMakesItsOwnPicture) {
    LarkImage original;
    const std::vector<uint32_t> pixels = {0xFF0000FFu, 0xFF00FF00u};
    original.SetBits(pixels.data(), 2, 1);
    // The original is uploaded before it is copied. Keeping its pixels gives the copy something to
    // upload to its own picture.
    original.SetPurgeBits(false);
    original.GetGraphic();
    original.SetWrapMode(1);
    original.SetPointFilter(true);
    original.SetRows(1);
    original.SetCols(2);
    LarkImage copy(original);
    RecordingGraphic& picture = recording(copy);
    EXPECT_NE(&picture, original.GetGraphic());
    // The copy's picture starts with no settings, so filtering and wrapping have to be sent to it
    // as well as the pixels.
    EXPECT_EQ(picture.calls.names({"createFromPixels", "setFiltering", "setTextureWrap"}),
              (std::vector<std::string>{"createFromPixels", "setFiltering", "setTextureWrap"}));
    EXPECT_EQ(copy.GetWidth(), 2);
    EXPECT_EQ(copy.GetCols(), 2);
    EXPECT_TRUE(copy.GetPointFilter());
    EXPECT_EQ(copy.GetWrapMode(), 1);
    EXPECT_EQ(picture.pixels[1], 0xFF00FF00u);
}

TEST_F(LarkImageTest, WrapModeOutsideTheCodesIsIgnored) {
    LarkImage image;
    image.SetWrapMode(2);
    image.SetWrapMode(3);
    image.SetWrapMode(-1);
    // 3 and -1 leave the earlier 2 in place, and the picture gets a single setTextureWrap.
    EXPECT_EQ(image.GetWrapMode(), 2);
    EXPECT_EQ(recording(image).calls.count("setTextureWrap"), 1);
}

TEST_F(LarkImageTest, MovieIsAOneCelImageWithoutPicture) {
    Lark::LarkMovie movie;
    // Load reports success even though no such file exists, unlike the base image. Rows and
    // columns stay at 1 whatever is set.
    EXPECT_TRUE(movie.Load(u"no/such/file", false));
    movie.SetRows(4);
    movie.SetCols(5);
    EXPECT_EQ(movie.GetRows(), 1);
    EXPECT_EQ(movie.GetCols(), 1);
    // Callers must expect null here: a movie offers neither picture nor pixels, even after a
    // successful Load.
    EXPECT_EQ(movie.GetGraphic(), nullptr);
    EXPECT_EQ(movie.GetBits(), nullptr);
    EXPECT_FALSE(movie.IsPlaying());
    movie.Play();
    EXPECT_TRUE(movie.IsPlaying());
    movie.Stop();
    EXPECT_FALSE(movie.IsPlaying());
}
