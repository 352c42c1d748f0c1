/*
 * Pins the limit of 2^28 pixels per image and the checks on dimensions made before allocating or
 * encoding.
 */
#include <gtest/gtest.h>

#include "engine/core/image/KImagePixels.h"

TEST(KImagePixels, CountsAreCappedAndOverflowChecked) {
    struct Case {
        int64_t width;
        int64_t height;
        int64_t count;
    };
    const Case cases[] = {
            {0, 0, 0},
            {16384, 16384, int64_t{1} << 28},
            {16384, 16385, -1},
            {int64_t{1} << 28, 1, int64_t{1} << 28},
            {(int64_t{1} << 28) + 1, 1, -1},
            {-1, 5, -1},
            {5, -1, -1},
            {int64_t{1} << 40, int64_t{1} << 40, -1},
            {65535, 65535, -1},
    };
    // 16384 x 16384 is exactly 2^28 and passes; one more row fails. 2^40 x 2^40 would overflow
    // even 64 bits, so it must be refused without trusting the product.
    for (const Case& c : cases) {
        EXPECT_EQ(imagePixelCount(c.width, c.height), c.count) << c.width << " x " << c.height;
    }
    EXPECT_EQ(allocateImagePixels(70000, 70000), nullptr);
    EXPECT_NE(allocateImagePixels(3, 3), nullptr);
}

TEST(KImagePixels, EncodableRecords) {
    uint32_t pixel = 0;
    // An empty image needs no pixels, but a non-empty one does.
    EXPECT_TRUE(imageEncodable(1, 1, &pixel));
    EXPECT_TRUE(imageEncodable(0, 0, nullptr));
    EXPECT_FALSE(imageEncodable(1, 1, nullptr));
    EXPECT_FALSE(imageEncodable(-1, 1, &pixel));
    EXPECT_FALSE(imageEncodable(20000, 20000, &pixel));
}
