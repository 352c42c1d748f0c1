/*
 * Checks that getFormatFromExtension picks the image type from the text after the last point of a
 * name, ignoring case, and gives kTypeNone when that text is unknown, empty or absent.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KEngineImage.h"

TEST(KEngineImage, TypeComesFromTheTextAfterTheLastPoint) {
    struct Case {
        const char* name;
        int32_t type;
    };
    // Matching is exact apart from case: "jpeg" is not taken for "jpg", and a trailing space
    // spoils "png". For "a.dir/file" the text is "dir/file", which matches nothing.
    const Case cases[] = {
            {"PICTURE.PNG", KEngineImage::kTypePng}, {"photo.jpeg", KEngineImage::kTypeNone},
            {"noext", KEngineImage::kTypeNone},      {"a.b/c.webp", KEngineImage::kTypeWebp},
            {"a.dir/file", KEngineImage::kTypeNone}, {"x.bmp", KEngineImage::kTypeBmp},
            {"x.JpG", KEngineImage::kTypeJpeg},      {"x.tga", KEngineImage::kTypeTga},
            {"x.Gif", KEngineImage::kTypeGif},       {"archive.png.bak", KEngineImage::kTypeNone},
            {".png", KEngineImage::kTypePng},        {"x.png ", KEngineImage::kTypeNone},
            {"x.", KEngineImage::kTypeNone},         {"", KEngineImage::kTypeNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KEngineImage::getFormatFromExtension(c.name), c.type) << c.name;
    }
    EXPECT_EQ(KEngineImage::getFormatFromExtension(nullptr), KEngineImage::kTypeNone);
}

TEST(KEngineImage, LongNamesAreJudgedWhole) {
    // 304 characters, so a copy cut at 256 would lose the ending.
    const std::string longName = std::string(300, 'a') + ".png";
    EXPECT_EQ(KEngineImage::getFormatFromExtension(longName.c_str()), KEngineImage::kTypePng);
}
