/*
 * Loads and copies images and rewrites their pixels in program memory. The pixel operations start
 * from LarkImage::GetBits, which may decode the file and set the size, so width and height are
 * read after it. Colouring, mirroring, flipping and hue shifting change the array in place and end
 * with BitsChanged, without which GetGraphic could go on returning the picture uploaded earlier.
 * Scaling and rotating fill a second array and hand it to SetBits, which copies the words, takes
 * the new size and marks the pixels changed itself.
 */
#include "framework/ui/graphics/ImageUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImagePixels.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/Truncate.h"

namespace Lark {

namespace {

uint32_t ChannelOf(uint32_t pixel, int32_t shift) {
    return (pixel >> shift) & 0xFFu;
}

// Colours are clamped because a value outside 0 to 255 would spill into the neighbouring channels.
// Alpha is not clamped and must already be in that range.
uint32_t Pack(int64_t red, int64_t green, int64_t blue, uint32_t alpha) {
    const auto byte = [](int64_t value) {
        return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255));
    };
    return byte(red) | byte(green) << 8 | byte(blue) << 16 | alpha << 24;
}

size_t PixelCount(const LarkImage& image) {
    return static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
}

// One pixel's hue turned by delta on the 256-step circle, in integer HSL.
uint32_t ShiftHue(uint32_t pixel, int64_t delta) {
    const int64_t r = ChannelOf(pixel, 0);
    const int64_t g = ChannelOf(pixel, 8);
    const int64_t b = ChannelOf(pixel, 16);
    const int64_t max = std::max({r, g, b});
    const int64_t min = std::min({r, g, b});
    const int64_t l = (max + min) / 2;
    const int64_t d = max - min;
    int64_t s = 0;
    int64_t hue = 0;
    // Greys skip this block, where d is a divisor. With s left at 0, v and m1 both come out as l,
    // so a grey pixel keeps its value.
    if (d != 0) {
        s = l <= 128 ? (d * 256) / (max + min) : (d * 256) / (512 - max - min);
        int64_t scaled = 0;
        // The circle is measured here in sixths of 256 units: red at 0 or 1536, yellow 256, green
        // 512, cyan 768, blue 1024, magenta 1280. The largest and smallest channel together pick
        // the sixth. Orange (255, 128, 0) gives 256 - 127 = 129, so its hue is 129 / 6 = 21.
        if (r == max) {
            scaled = g == min ? 1280 + ((max - b) * 256) / d : 256 + ((g - max) * 256) / d;
        } else if (g == max) {
            scaled = b == min ? 256 + ((max - r) * 256) / d : 768 + ((b - max) * 256) / d;
        } else {
            scaled = r == min ? 768 + ((max - g) * 256) / d : 1280 + ((r - max) * 256) / d;
        }
        hue = scaled / 6;
    }
    hue += delta;
    // Pure red arrives as 1536 / 6 = 256, so it needs this wrap to 0 even without a turn.
    if (hue >= 256) {
        hue -= 256;
    }
    // v and m1 are the highest and lowest channel of the result, placed evenly about l. Integer
    // rounding can cost a step: pure red has l 127 and s 256, which gives v 254 and m1 0.
    const int64_t v = l < 128 ? (l * (s + 255)) / 255 : l + s - (l * s) / 255;
    const int64_t m1 = 2 * l - v;
    const int64_t sextant = (hue * 6) >> 8;
    // Distance into the sextant, scaled to roughly 0 to 255. Rounding can carry it past that: hue
    // 85 lies in sextant 1, which starts at 42, and (85 - 42) * 6 = 258. x may then exceed v - m1,
    // hence the bounds on up and down.
    const int64_t fraction = (hue - (sextant * 256) / 6) * 6;
    const double x = static_cast<double>(fraction) * static_cast<double>(v - m1) / 255.0;
    const int64_t up = std::min<int64_t>(255, TruncateToInt(static_cast<double>(m1) + x));
    const int64_t down = std::max<int64_t>(0, TruncateToInt(static_cast<double>(v) - x));
    const uint32_t alpha = ChannelOf(pixel, 24);
    // One channel takes v, one m1, and the third climbs or falls between them. Pure red turned by
    // 85 arrives with sextant 1 and down 0, and leaves as a green of 254.
    switch (sextant) {
        case 1:
            return Pack(down, v, m1, alpha);
        case 2:
            return Pack(m1, v, up, alpha);
        case 3:
            return Pack(m1, down, v, alpha);
        case 4:
            return Pack(up, m1, v, alpha);
        case 5:
            return Pack(v, m1, down, alpha);
        default:
            return Pack(v, up, m1, alpha);
    }
}

}  // namespace

std::unique_ptr<LarkImage> LoadImage(const std::u16string& path, bool loadAlpha) {
    auto image = std::make_unique<LarkImage>();
    if (!image->Load(path, loadAlpha)) {
        return nullptr;
    }
    return image;
}

std::unique_ptr<LarkImage> LoadImageNarrow(const std::string& path, bool loadAlpha) {
    return LoadImage(WidenString(path), loadAlpha);
}

std::unique_ptr<LarkImage> CopyImage(const LarkImage* image) {
    if (image == nullptr) {
        return nullptr;
    }
    return std::make_unique<LarkImage>(*image);
}

void ColorizeImage(LarkImage* image, const Color& color) {
    uint32_t* const pixels = image != nullptr ? image->GetBits() : nullptr;
    if (pixels == nullptr) {
        return;
    }
    const int64_t factors[4] = {std::max(color.red, 0), std::max(color.green, 0), std::max(color.blue, 0),
                                std::max(color.alpha, 0)};
    // A single component above 255 moves all four channels to the dividing form, where 255 means
    // unchanged: red 510 with the rest at 255 turns a red of 100 into 200 and leaves the others
    // alone. With all at 255 the shift applies, and 200 becomes 199.
    const bool bright = std::any_of(std::begin(factors), std::end(factors), [](int64_t f) { return f > 255; });
    for (size_t i = 0; i < PixelCount(*image); ++i) {
        uint32_t out = 0;
        for (int32_t channel = 0; channel < 4; ++channel) {
            const int64_t value = ChannelOf(pixels[i], channel * 8);
            // The shifted form needs no cap, since 255 * 255 >> 8 is 254. The divided one does, or
            // a large component would run into the next channel.
            const int64_t scaled =
                    bright ? std::min<int64_t>(255, value * factors[channel] / 255) : (value * factors[channel]) >> 8;
            out |= static_cast<uint32_t>(scaled) << (channel * 8);
        }
        pixels[i] = out;
    }
    image->BitsChanged();
}

void MirrorImage(LarkImage* image) {
    uint32_t* const pixels = image != nullptr ? image->GetBits() : nullptr;
    if (pixels == nullptr) {
        return;
    }
    const auto width = static_cast<size_t>(image->GetWidth());
    for (size_t y = 0; y < static_cast<size_t>(image->GetHeight()); ++y) {
        // Reversing row by row keeps the rows where they are; reversing the whole array at once
        // would turn the picture half round.
        std::reverse(pixels + y * width, pixels + (y + 1) * width);
    }
    image->BitsChanged();
}

void FlipImage(LarkImage* image) {
    uint32_t* const pixels = image != nullptr ? image->GetBits() : nullptr;
    if (pixels == nullptr) {
        return;
    }
    const auto width = static_cast<size_t>(image->GetWidth());
    const auto height = static_cast<size_t>(image->GetHeight());
    // Stopping at half the height keeps the rows from being swapped back. Of 5 rows, 0 and 4 then
    // 1 and 3 change places, and row 2 stays.
    for (size_t y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels + y * width, pixels + (y + 1) * width, pixels + (height - 1 - y) * width);
    }
    image->BitsChanged();
}

void ShiftImageHue(LarkImage* image, int32_t delta) {
    uint32_t* const pixels = image != nullptr ? image->GetBits() : nullptr;
    if (pixels == nullptr) {
        return;
    }
    int64_t turn = delta;
    // A turn of -10 becomes 246, the same place on the circle, because ShiftHue wraps at the upper
    // end but not below 0.
    if (turn < 0) {
        turn = (turn % 256 + 256) % 256;
    }
    for (size_t i = 0; i < PixelCount(*image); ++i) {
        pixels[i] = ShiftHue(pixels[i], turn);
    }
    image->BitsChanged();
}

bool ScaleImage(LarkImage* image, float sx, float sy) {
    if (image == nullptr) {
        LogMessage("Attempting to pass NULL Pointer");
        return false;
    }
    const uint32_t* const pixels = image->GetBits();
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    const int32_t newWidth = TruncateToInt(static_cast<float>(width) * sx);
    const int32_t newHeight = TruncateToInt(static_cast<float>(height) * sy);
    // An oversized result is refused before anything is copied, because SetBits would answer such
    // a size by emptying the image.
    if (pixels == nullptr || newWidth < 1 || newHeight < 1 || imagePixelCount(newWidth, newHeight) < 0) {
        LogMessage("ScaleX: %f ScaleY: %f ImageWidth: %d ImageHeight: %d Bits %X", sx, sy, width, height,
                   reinterpret_cast<uintptr_t>(pixels));
        return false;
    }
    // Resampling works on a copy, so the image keeps its own pixels and size if a later step
    // fails.
    std::unique_ptr<uint32_t[]> copy = allocateImagePixels(width, height);
    if (copy == nullptr) {
        return false;
    }
    std::copy_n(pixels, PixelCount(*image), copy.get());
    KImageBufferHolder buffer;
    buffer.image.set(width, height, true, copy.release());
    buffer.image.resample(newWidth, newHeight);
    // The resulting size is what tells whether the resampling worked.
    if (buffer.image.width != newWidth || buffer.image.height != newHeight) {
        return false;
    }
    image->SetBits(buffer.image.pixels, newWidth, newHeight);
    return true;
}

bool RotateImage(LarkImage* image, int32_t degrees) {
    if (image == nullptr) {
        LogMessage(" NULL Pointer Passed ");
        return false;
    }
    // The angle is tested before GetBits, so a refused call neither decodes the file nor switches
    // purge off.
    if (degrees != 90 && degrees != 180 && degrees != 270) {
        LogMessage("Attempt to call  with invalid rotation: %d", degrees);
        return false;
    }
    const uint32_t* const pixels = image->GetBits();
    if (pixels == nullptr) {
        return false;
    }
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    std::vector<uint32_t> turned(PixelCount(*image));
    const int32_t newWidth = degrees == 180 ? width : height;
    const int32_t newHeight = degrees == 180 ? height : width;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t toX = width - 1 - x;
            int32_t toY = height - 1 - y;
            // In a 3 x 2 image turned by 90, the top right pixel (2, 0) goes to (0, 0) of the new
            // 2 x 3 image. Turned by 270, the top left pixel (0, 0) goes to (1, 0), the new top
            // right.
            if (degrees == 90) {
                toX = y;
                toY = width - 1 - x;
            } else if (degrees == 270) {
                toX = height - 1 - y;
                toY = x;
            }
            turned[static_cast<size_t>(toY) * static_cast<size_t>(newWidth) + static_cast<size_t>(toX)] =
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        }
    }
    image->SetBits(turned.data(), newWidth, newHeight);
    return true;
}

float CeilF(float x) {
    return std::ceil(x);
}

}  // namespace Lark
