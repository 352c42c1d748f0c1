/*
 * Checks pixel operations on small images: filling, setting one pixel's alpha, testing an angle
 * against a sector, and cutting an image to a sector. CountingImage counts the change notices it
 * receives, so the tests can tell one notice per operation from one per pixel. AlphaRows turns the
 * result into text rows, which makes a wrong shape readable in a failure message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/LarkImage.h"
#include "game/app/widgets/GameImageOps.h"
#include "support/RecordingApp.h"

namespace {

class CountingImage : public Lark::LarkImage {
public:
    CountingImage(int32_t width, int32_t height) {
        Create(width, height);
        Clear();
    }
    // The count is taken first and the base class still does its own work, so the image behaves as
    // it would without the counter.
    void BitsChanged() override {
        ++changes;
        LarkImage::BitsChanged();
    }
    // Pixels lie row by row, and there is no bounds check: x and y must be inside the image.
    uint32_t At(int32_t x, int32_t y) { return GetBits()[y * GetWidth() + x]; }
    int32_t changes = 0;
};

// The image as rows of '#' (opaque) and '.' (clear).
std::vector<std::string> AlphaRows(CountingImage& image) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            // Alpha is the top byte, and a value above zero is enough for '#'.
            row.push_back(image.At(x, y) >> 24 != 0 ? '#' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(GameImageOps, SetsAlphaAndFills) {
    RecordingApp app;
    CountingImage image(4, 3);
    Lark::FillImage(&image, 0x80, 1, 2, 3);
    EXPECT_EQ(image.At(3, 2), 0x80010203u);
    Lark::SetPixelAlpha(&image, 1, 2, 0xFF);
    EXPECT_EQ(image.At(1, 2), 0xFF010203u);
    // The total since construction is two, so filling twelve pixels does not send a notice for
    // each.
    EXPECT_EQ(image.changes, 2);
    // One step outside each edge of the 4 by 3 image. These calls must change nothing and send no
    // notice.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
        Lark::SetPixelAlpha(&image, x, y, 0);
    }
    EXPECT_EQ(image.changes, 2);
    Lark::SetPixelAlpha(nullptr, 0, 0, 0);
    Lark::FillImage(nullptr, 0, 0, 0, 0);
    Lark::CutImageToSector(nullptr, 0, 90, 0);
}

// With y growing downwards, (0, -1) is 12 o'clock and gives 90. The offset is added and the sum
// wraps into a full turn: 9 o'clock with -90 gives 270. The centre itself, which has no direction,
// counts as 90.
TEST(GameImageOps, SectorAnglesGrowClockwiseFromNineOClock) {
    struct Case {
        float px;
        float py;
        float offset;
        float angle;
    };
    // Each pixel is tested against a narrow range around the angle it should have.
    const std::vector<Case> cases = {
            {-1, 0, 0, 0},   {0, -1, 0, 90},  {1, 0, 0, 180},    {0, 1, 0, 270},  {0, 0, 0, 90},
            {0, -1, -90, 0}, {1, 0, -90, 90}, {-1, 0, -90, 270}, {-1, -1, 0, 45},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Lark::IsPixelInSector(c.px, c.py, 0, 0, c.angle - 0.01f, c.angle + 0.01f, c.offset))
                << c.px << "," << c.py << " offset " << c.offset;
        EXPECT_FALSE(Lark::IsPixelInSector(c.px, c.py, 0, 0, c.angle + 1, c.angle + 10, c.offset));
    }
}

TEST(GameImageOps, CutsToASectorTellingTheImageOnce) {
    RecordingApp app;
    CountingImage image(8, 8);
    Lark::FillImage(&image, 0xFF, 0, 0, 0);
    image.changes = 0;
    // A quarter from 12 o'clock to 3 o'clock.
    Lark::CutImageToSector(&image, 0, 90, -90);
    EXPECT_EQ(image.changes, 1);
    // The offset -90 moves 0 to 12 o'clock. The fifth row stays because pixels exactly on an edge
    // angle are kept: from the centre at 4, 4, row 4 to the right is 180 - 90 = 90.
    EXPECT_EQ(AlphaRows(image), (std::vector<std::string>{
                                        "....####",
                                        "....####",
                                        "....####",
                                        "....####",
                                        "....####",
                                        "........",
                                        "........",
                                        "........",
                                }));
}

}  // namespace
