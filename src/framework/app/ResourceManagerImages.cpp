// Loading image records: the shared image, its separate alpha and the modifiers the record asks
// for.
#include <cmath>
#include <memory>
#include <string>

#include "framework/app/LarkAppBase.h"
#include "framework/app/ResourceManager.h"
#include "framework/app/ResourceRecords.h"
#include "framework/core/ScanNumbers.h"
#include "framework/ui/graphics/ImageCache.h"
#include "framework/ui/graphics/ImageUtilities.h"

namespace Lark {

namespace {

// Alpha sits in the top byte of a 32-bit pixel; the complement of this mask keeps the three colour
// bytes.
constexpr uint32_t kAlphaMask = 0xFF000000u;
// The longest side a scale may give: the largest texture side graphics drivers commonly offer.
constexpr double kMaxScaledSide = 16384;

// A scale text's factor for a side of that many pixels: "n%" is n / 100, "npx" is n / side, and
// anything else is read as a number. Zero, negative and unreadable factors, and any that would
// make the side shorter than one pixel or longer than kMaxScaledSide, give 0.
float ReadScale(const std::u16string& text, int32_t side) {
    double factor = 0;
    const size_t percent = text.find(u'%');
    const size_t pixels = text.find(u"px");
    int32_t count = 0;
    // Just the digits before the sign are scanned, as a whole number: "50%" gives 0.5 and "12.5%"
    // reads 12, so 0.12. Text without digits leaves count at 0, which is refused below.
    if (percent != std::u16string::npos) {
        ScanInt(text.substr(0, percent), count);
        factor = count / 100.0;
    } else if (pixels != std::u16string::npos) {
        ScanInt(text.substr(0, pixels), count);
        // The cast keeps the fraction: "64px" on a side of 256 gives 0.25, where integer division
        // would give 0.
        factor = side > 0 ? static_cast<double>(count) / side : 0;
    } else if (!ScanFloat(text, factor)) {
        return 0;
    }
    // The tests look at the narrowed value because that is what callers get: a tiny double can
    // narrow to 0.
    const auto scale = static_cast<float>(factor);
    if (!std::isfinite(scale) || scale <= 0) {
        return 0;
    }
    // A side of 200 at 0.004 would be 0.8 pixels and at 100 would be 20000, so both are refused.
    const double scaledSide = static_cast<double>(side) * scale;
    if (scaledSide < 1 || scaledSide > kMaxScaledSide) {
        return 0;
    }
    return scale;
}

// The picture whose low bytes become the image's alpha, loaded privately; both it and the image
// are decoded, so that their sizes are those of their pixels. Null when either cannot be had.
std::unique_ptr<LarkImage> LoadAlphaSource(const std::u16string& path, LarkImage& picture) {
    std::unique_ptr<LarkImage> source = LoadImage(path, true);
    if (source == nullptr || source->GetBits() == nullptr || picture.GetBits() == nullptr) {
        return nullptr;
    }
    return source;
}

}  // namespace

bool ResourceManager::LoadImageResource(ImageRes& record) {
    // Without an application or a cache the image stays empty, and the null test below reports
    // that like a failed load.
    ImageCache* const cache = gAppBase != nullptr ? gAppBase->GetImageCache() : nullptr;
    ImageRef image;
    bool created = false;
    if (cache != nullptr) {
        cache->GetImage(image, record.path, record.variant, record.findAlpha, &created);
    }
    if (image.GetImage() == nullptr) {
        return Fail(u"Failed to load image: " + record.path);
    }
    LarkImage& picture = *image.GetImage();
    // Separate alpha is written into the pixels of the shared image, so it is applied when this
    // call created the image; one the cache already held is not written to again. With both kinds
    // given, the grid comes second and its alpha wins.
    if (created) {
        if (!record.alphaImagePath.empty() && !ApplyAlphaImage(record, picture)) {
            return false;
        }
        if (!record.alphaGridPath.empty() && !ApplyAlphaGrid(record, picture)) {
            return false;
        }
    }
    picture.BitsChanged();
    // The record takes the image only after the alpha steps, so a failure there leaves its earlier
    // state. The name picture refers to the image object, not to the moved reference, and is still
    // usable below.
    record.image = std::move(image);
    picture.SetPurgeBits(record.purge);
    if (record.anim.type != 0) {
        picture.SetAnimInfo(record.anim);
    }
    picture.SetRows(record.rows);
    picture.SetCols(record.cols);
    if (record.pointFilter) {
        picture.SetPointFilter(true);
    }
    // A mode of 0 means the list named none, and the image's own setting stands.
    if (record.wrapMode != 0) {
        picture.SetWrapMode(record.wrapMode);
    }
    // Scaling comes after the modifiers, so its "px" factors are measured on the picture as they
    // leave it.
    ApplyModifiers(record, &picture);
    if (!ApplyScale(record, picture)) {
        return false;
    }
    ResourceLoaded(record);
    return true;
}

bool ResourceManager::ApplyAlphaImage(const ImageRes& record, LarkImage& picture) {
    const std::unique_ptr<LarkImage> alpha = LoadAlphaSource(record.alphaImagePath, picture);
    if (alpha == nullptr) {
        return Fail(u"Failed to load alpha image: " + record.alphaImagePath);
    }
    // One index walks both pixel arrays, so the sizes must be equal; a smaller alpha picture would
    // be read past its end.
    if (alpha->GetWidth() != picture.GetWidth() || alpha->GetHeight() != picture.GetHeight()) {
        return Fail(u"ERROR : AlphaImage size mismatch between " + record.path + u" and " + record.alphaImagePath);
    }
    const uint32_t* const from = alpha->GetBits();
    uint32_t* const to = picture.GetBits();
    const size_t count = static_cast<size_t>(picture.GetWidth()) * static_cast<size_t>(picture.GetHeight());
    for (size_t i = 0; i < count; ++i) {
        // The alpha picture's low byte moves to the top: 0x00404040 over 0xFF102030 gives
        // 0x40102030.
        to[i] = (to[i] & ~kAlphaMask) | (from[i] & 0xFFu) << 24;
    }
    picture.BitsChanged();
    return true;
}

bool ResourceManager::ApplyAlphaGrid(const ImageRes& record, LarkImage& picture) {
    const std::unique_ptr<LarkImage> grid = LoadAlphaSource(record.alphaGridPath, picture);
    if (grid == nullptr) {
        return Fail(u"Failed to load AlphaGridImage: " + record.alphaGridPath);
    }
    const std::u16string mismatch =
            u"ERROR : AlphaGridImage size mismatch between " + record.path + u" and " + record.alphaGridPath;
    // Both counts are divisors below, so they are tested before the cel size is worked out.
    if (record.rows < 1 || record.cols < 1) {
        return Fail(mismatch);
    }
    // Division rounds down: 100 pixels in 3 columns gives cels of 33, and the last pixel column
    // keeps the alpha it had.
    const int32_t celWidth = picture.GetWidth() / record.cols;
    const int32_t celHeight = picture.GetHeight() / record.rows;
    if (grid->GetWidth() != celWidth || grid->GetHeight() != celHeight) {
        return Fail(mismatch);
    }
    const uint32_t* const from = grid->GetBits();
    uint32_t* const to = picture.GetBits();
    const auto width = static_cast<size_t>(picture.GetWidth());
    for (int32_t row = 0; row < record.rows; ++row) {
        for (int32_t col = 0; col < record.cols; ++col) {
            for (int32_t y = 0; y < celHeight; ++y) {
                const size_t line = (static_cast<size_t>(row) * celHeight + y) * width;
                for (int32_t x = 0; x < celWidth; ++x) {
                    uint32_t& pixel = to[line + static_cast<size_t>(col) * celWidth + x];
                    const uint32_t alpha = from[static_cast<size_t>(y) * celWidth + x] & 0xFFu;
                    pixel = (pixel & ~kAlphaMask) | alpha << 24;
                }
            }
        }
    }
    picture.BitsChanged();
    return true;
}

// The order is part of the result: a quarter turn followed by a mirror differs from a mirror
// followed by the turn. A red of -1 marks a record with no colour to apply.
void ResourceManager::ApplyModifiers(const ImageRes& record, LarkImage* picture) {
    if (record.colorize.red != -1) {
        ColorizeImage(picture, record.colorize);
    }
    if (record.rotation != 0) {
        RotateImage(picture, record.rotation);
    }
    if (record.mirrorX) {
        MirrorImage(picture);
    }
    if (record.mirrorY) {
        FlipImage(picture);
    }
    if (record.hue != 0) {
        ShiftImageHue(picture, record.hue);
    }
}

bool ResourceManager::ApplyScale(const ImageRes& record, LarkImage& picture) {
    if (record.scaleX.empty() && record.scaleY.empty()) {
        return true;
    }
    // The "px" forms divide by the size of the pixels that will be resampled.
    picture.GetBits();
    // A side without a scale text keeps factor 1, so a lone scalex changes the width only.
    float sx = 1;
    float sy = 1;
    if (!record.scaleX.empty()) {
        sx = ReadScale(record.scaleX, picture.GetWidth());
        // ReadScale gives exactly 0 for a refusal and a positive factor otherwise, so the plain
        // comparison is enough.
        if (sx == 0) {
            return Fail(u"ERROR : Scale X out of range: " + record.id);
        }
    }
    if (!record.scaleY.empty()) {
        sy = ReadScale(record.scaleY, picture.GetHeight());
        if (sy == 0) {
            return Fail(u"ERROR : Scale Y out of range: " + record.id);
        }
    }
    // Factors such as "100%" come out as exactly 1, and the picture is then not resampled.
    if (sx == 1 && sy == 1) {
        return true;
    }
    if (!ScaleImage(&picture, sx, sy)) {
        return Fail(u"ERROR : Scale Y out of range: " + record.id);
    }
    return true;
}

}  // namespace Lark
