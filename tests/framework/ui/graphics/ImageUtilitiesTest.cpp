/*
 * Checks the pixel operations on LarkImage: colouring, mirroring, flipping, rotating, scaling, hue
 * shifting, loading and copying. Most tests build a tiny image from literal words, run one
 * operation and compare the words read back. Red is the low byte and alpha the high byte of a
 * word. Refused input must leave the image as it was, and for rotation and scaling the log text is
 * checked too.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "support/CapturingLogSink.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::LarkImage;

namespace {

class ImageUtilitiesTest : public ::testing::Test {
protected:
    // A program image of the given pixels, kept (not purged) so the tests can read them back.
    static std::unique_ptr<LarkImage> picture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
        auto image = std::make_unique<LarkImage>();
        image->SetBits(pixels.data(), width, height);
        image->SetPurgeBits(false);
        return image;
    }

    static std::vector<uint32_t> pixelsOf(LarkImage& image) {
        // GetBits runs before the size is read, since decoding a file can change width and height.
        // An image without pixels gives an empty vector, so callers that index the result need an
        // image that has some.
        const uint32_t* const bits = image.GetBits();
        return bits == nullptr ? std::vector<uint32_t>()
                               : std::vector<uint32_t>(bits, bits + image.GetWidth() * image.GetHeight());
    }

    RecordingApp app;
};

}  // namespace

TEST_F(ImageUtilitiesTest, ColorizeNamesChannelsByTheirBytes) {
    struct Case {
        Lark::Color color;
        uint32_t in;
        uint32_t out;
    };
    // Normally each byte is multiplied by the colour's channel and divided by 256, rounding down:
    // 255 * 128 / 256 = 127, or 0x7F. With red at 510 the divisor is 255 for all channels, so 0x40
    // * 510 / 255 = 0x80 while the 0xFF bytes stay unchanged. In the third case 0x90 would double
    // to 288 and is capped.
    const Case cases[] = {
            {{255, 255, 255, 255}, 0xFFFFFFFFu, 0xFEFEFEFEu},  // / 256: a byte of 255 becomes 254
            {{510, 255, 255, 255}, 0xFFFFFF40u, 0xFFFFFF80u},  // above 255: / 255, red doubled
            {{510, 255, 255, 255}, 0x10203090u, 0x102030FFu},  // capped at 255
            {{0, 0, 0, 255}, 0xFF123456u, 0xFE000000u},        // only alpha, scaled by 255 / 256
            {{128, 0, 0, 255}, 0xFF0000FFu, 0xFE00007Fu},      // red is the low byte
            {{-5, 0, 0, 0}, 0xFFFFFFFFu, 0x00000000u},         // negative counts as 0
    };
    for (const Case& c : cases) {
        auto image = picture(1, 1, {c.in});
        Lark::ColorizeImage(image.get(), c.color);
        EXPECT_EQ(pixelsOf(*image)[0], c.out) << std::hex << c.in;
    }
}

TEST_F(ImageUtilitiesTest, MirrorAndFlip) {
    auto image = picture(3, 2, {1, 2, 3, 4, 5, 6});
    Lark::MirrorImage(image.get());
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    Lark::FlipImage(image.get());
    // Flip swaps whole rows of the mirrored picture, so the two together reverse the pixel order.
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));

    auto narrow = picture(1, 2, {7, 8});
    // This GetGraphic makes the first upload, which the assertion below counts. The reference then
    // follows the same picture's log through the later calls.
    auto& uploads = static_cast<RecordingGraphic&>(*narrow->GetGraphic()).calls;
    ASSERT_EQ(uploads.count("createFromPixels"), 1);
    // A one-pixel-wide row mirrors to itself, so the words stay the same.
    Lark::MirrorImage(narrow.get());
    EXPECT_EQ(pixelsOf(*narrow), (std::vector<uint32_t>{7, 8}));
    // Marked changed all the same: the next draw uploads again.
    narrow->GetGraphic();
    EXPECT_EQ(uploads.count("createFromPixels"), 2);
    Lark::MirrorImage(nullptr);
    Lark::FlipImage(nullptr);
}

TEST_F(ImageUtilitiesTest, RotateTurnsCounterClockwiseBy90) {
    auto image = picture(3, 2, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(Lark::RotateImage(image.get(), 90));
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 3);
    // (x, y) goes to (y, width - 1 - x): the right column comes on top.
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{3, 6, 2, 5, 1, 4}));
    // 270 completes the full circle begun by 90, so the first layout returns. The steps build on
    // each other and their order matters.
    ASSERT_TRUE(Lark::RotateImage(image.get(), 270));
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(Lark::RotateImage(image.get(), 180));
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));

    CapturingLogSink log;
    EXPECT_FALSE(Lark::RotateImage(image.get(), 45));
    // The text is matched literally, including the two spaces after "call".
    EXPECT_TRUE(log.contains("Attempt to call  with invalid rotation: 45"));
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(Lark::RotateImage(nullptr, 90));
    EXPECT_TRUE(log.contains(" NULL Pointer Passed "));
}

TEST_F(ImageUtilitiesTest, ScaleThroughTheEngineResampler) {
    auto image = picture(5, 5, std::vector<uint32_t>(25, 0xFF204060u));
    // 5 * 0.5 = 2.5 comes out as 2 in each direction. The source has a single colour, so the
    // resampled pixels must keep it whatever the weights.
    ASSERT_TRUE(Lark::ScaleImage(image.get(), 0.5f, 0.5f));
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(pixelsOf(*image), std::vector<uint32_t>(4, 0xFF204060u));

    CapturingLogSink log;
    // Zero and negative factors are refused, and so is 0.1, because 2 * 0.1 leaves less than one
    // pixel of width. The loop confirms after each that the image is still 2 x 2.
    const float refused[][2] = {{0, 1}, {1, 0}, {-1, 1}, {0.1f, 1}, {1, -2}};
    for (const auto& factors : refused) {
        EXPECT_FALSE(Lark::ScaleImage(image.get(), factors[0], factors[1])) << factors[0] << ", " << factors[1];
        EXPECT_EQ(image->GetWidth(), 2);
        EXPECT_EQ(image->GetHeight(), 2);
    }
    EXPECT_FALSE(log.lines().empty());
    // rfind with position 0 tests for a prefix, leaving whatever follows "Bits " unchecked. The
    // sink was made after the successful scaling, so the first line belongs to the factors 0 and
    // 1.
    EXPECT_EQ(log.lines()[0].rfind("ScaleX: 0.000000 ScaleY: 1.000000 ImageWidth: 2 ImageHeight: 2 Bits ", 0), 0u);
    EXPECT_FALSE(Lark::ScaleImage(nullptr, 2, 2));
    EXPECT_TRUE(log.contains("Attempting to pass NULL Pointer"));
}

TEST_F(ImageUtilitiesTest, HueShift) {
    // Grey stays grey whatever the turn; a turn of -1 is a turn of 255.
    auto grey = picture(2, 1, {0xFF808080u, 0x40303030u});
    Lark::ShiftImageHue(grey.get(), 77);
    EXPECT_EQ(pixelsOf(*grey), (std::vector<uint32_t>{0xFF808080u, 0x40303030u}));

    const uint32_t red = 0xFF0000FFu;
    auto minusOne = picture(1, 1, {red});
    auto plus255 = picture(1, 1, {red});
    Lark::ShiftImageHue(minusOne.get(), -1);
    Lark::ShiftImageHue(plus255.get(), 255);
    EXPECT_EQ(pixelsOf(*minusOne), pixelsOf(*plus255));

    // A third of the circle takes red to green and green to blue (within one step); alpha stays.
    struct Case {
        uint32_t in;
        uint32_t out;
    };
    // The circle has 256 steps, so 85 falls just short of a third (85.33). A pure colour's channel
    // moves about 255 * 6 / 256, or 6, per step, which is the tolerance below.
    const Case cases[] = {{0x800000FFu, 0x8000FF00u}, {0xFF00FF00u, 0xFFFF0000u}, {0xFFFF0000u, 0xFF0000FFu}};
    for (const Case& c : cases) {
        auto image = picture(1, 1, {c.in});
        Lark::ShiftImageHue(image.get(), 85);
        const uint32_t out = pixelsOf(*image)[0];
        for (int32_t shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(static_cast<int32_t>((out >> shift) & 0xFF), static_cast<int32_t>((c.out >> shift) & 0xFF), 6)
                    << std::hex << c.in << " channel " << shift / 8;
        }
    }
    auto unchanged = picture(1, 1, {0xFF336699u});
    // Even a turn of 0 may pass through rounding, so red (0x99) and blue (0x33) are allowed to
    // differ by 2.
    Lark::ShiftImageHue(unchanged.get(), 0);
    const uint32_t back = pixelsOf(*unchanged)[0];
    EXPECT_NEAR(static_cast<int32_t>(back & 0xFF), 0x99, 2);
    EXPECT_NEAR(static_cast<int32_t>((back >> 16) & 0xFF), 0x33, 2);
}

TEST_F(ImageUtilitiesTest, LoadCopyAndNothingWithoutPixels) {
    TempFolder folder;
    FileRegistryScope scope(folder.path().string());
    WorkingFolderScope working(folder.path());
    folder.write("pic.png", pngFile(2, 1, {0xFF0000FFu, 0xFF00FF00u}));
    EXPECT_EQ(Lark::LoadImage(u"missing", false), nullptr);
    // The name has no extension; the loader finds pic.png and keeps the full name as the path,
    // which the copy takes over.
    std::unique_ptr<LarkImage> loaded = Lark::LoadImageNarrow("pic", false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFilePath(), u"pic.png");
    std::unique_ptr<LarkImage> copy = Lark::CopyImage(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFilePath(), u"pic.png");
    EXPECT_EQ(Lark::CopyImage(nullptr), nullptr);
    EXPECT_EQ(pixelsOf(*copy), (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u}));

    LarkImage empty;
    // With no pixels the operations have nothing to change and must not create any, so GetBits
    // still gives null at the end.
    Lark::ColorizeImage(&empty, Lark::Color(1, 2, 3));
    Lark::ShiftImageHue(&empty, 3);
    EXPECT_FALSE(Lark::RotateImage(&empty, 90));
    EXPECT_EQ(empty.GetBits(), nullptr);
    EXPECT_EQ(Lark::CeilF(1.25f), 2.0f);
    // Rounding goes towards positive infinity, so -1.25 becomes -1 and not -2.
    EXPECT_EQ(Lark::CeilF(-1.25f), -1.0f);
}
