/*
 * Converts between 32-bit words, with red in the lowest byte and alpha in the highest, and the
 * texel layouts of the Direct3D formats. writeRow converts a run of words, handling the two
 * four-byte formats itself and passing the others to writeTexel; readCapturePixel goes the other
 * way and forces alpha to 255. packColor builds a different layout from floats, with red in bits
 * 16 to 23, so its result must not be fed to the writers.
 */
#include "engine/render/d3d9/KD3D9Pixels.h"

#include <cstddef>
#include <cstring>

using platform::d3d::Format;

namespace {

uint32_t pixelChannel(float value) {
    // Written so that NaN fails the first comparison and becomes 0, which keeps the integer cast
    // below defined.
    const float clamped = value > 0 ? (value < 1 ? value : 1.0f) : 0.0f;
    // Truncates rather than rounds: 0.5 gives 127, and 255 needs a full 1.
    return static_cast<uint32_t>(clamped * 255.0f);
}

void store16(uint8_t* at, uint32_t value) {
    // Low byte first, one byte at a time, so the texel address needs no alignment.
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint32_t load16(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8;
}

uint32_t opaque(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16 | 0xFF000000u;
}

}  // namespace

uint32_t KD3D9Pixels::packColor(float r, float g, float b, float a) {
    return pixelChannel(a) << 24 | pixelChannel(r) << 16 | pixelChannel(g) << 8 | pixelChannel(b);
}

int32_t KD3D9Pixels::texelBytes(Format format) {
    switch (format) {
        case Format::a8r8g8b8:
        case Format::x8r8g8b8:
            return 4;
        case Format::r8g8b8:
            return 3;
        case Format::r5g6b5:
        case Format::x1r5g5b5:
        case Format::a1r5g5b5:
        case Format::a4r4g4b4:
            return 2;
        default:
            // With 0 the loop in writeRow never advances, and writeTexel ignores the format as
            // well, so the destination stays untouched.
            return 0;
    }
}

void KD3D9Pixels::writeRow(Format format, const uint32_t* words, int32_t count, uint8_t* texels) {
    if (format == Format::a8r8g8b8 || format == Format::x8r8g8b8) {
        // Red and blue change places; a loop the compiler turns into vector code.
        for (int32_t x = 0; x < count; ++x) {
            const uint32_t word = words[x];
            // Green and alpha stay in place: 0x80332211 becomes 0x80112233. Must give the same
            // result as the four-byte case of writeTexel.
            const uint32_t argb = (word & 0xFF00FF00u) | (word & 0xFFu) << 16 | ((word >> 16) & 0xFFu);
            std::memcpy(texels + static_cast<std::ptrdiff_t>(x) * 4, &argb, 4);
        }
        return;
    }
    const int32_t bytes = texelBytes(format);
    for (int32_t x = 0; x < count; ++x) {
        writeTexel(format, words[x], texels + static_cast<std::ptrdiff_t>(x) * bytes);
    }
}

void KD3D9Pixels::writeTexel(Format format, uint32_t word, uint8_t* texel) {
    const uint32_t r = word & 0xFF;
    const uint32_t g = (word >> 8) & 0xFF;
    const uint32_t b = (word >> 16) & 0xFF;
    const uint32_t a = word >> 24;
    switch (format) {
        case Format::a8r8g8b8:
        case Format::x8r8g8b8: {
            const uint32_t argb = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(texel, &argb, 4);
            break;
        }
        case Format::r8g8b8:
            texel[0] = static_cast<uint8_t>(b);
            texel[1] = static_cast<uint8_t>(g);
            texel[2] = static_cast<uint8_t>(r);
            break;
        case Format::r5g6b5:
            // Keeps the top 5, 6 and 5 bits: r 255, g 128, b 8 become 31, 32 and 1, packed as
            // 0xFC01.
            store16(texel, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
            break;
        case Format::x1r5g5b5:
            store16(texel, (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            break;
        case Format::a1r5g5b5:
            // Alpha shrinks to its top bit, so 128 and above is opaque and 127 is transparent.
            store16(texel, (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            break;
        case Format::a4r4g4b4:
            store16(texel, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
            break;
        default:
            break;
    }
}

// Must list the same formats as the cases of readCapturePixel, which returns opaque black for
// others; a4r4g4b4 is in neither.
bool KD3D9Pixels::isCaptureFormat(Format format) {
    return format == Format::r8g8b8 || format == Format::a8r8g8b8 || format == Format::x8r8g8b8 ||
           format == Format::r5g6b5 || format == Format::x1r5g5b5 || format == Format::a1r5g5b5;
}

uint32_t KD3D9Pixels::readCapturePixel(Format format, const uint8_t* pixel) {
    switch (format) {
        case Format::r8g8b8:
            return opaque(pixel[2], pixel[1], pixel[0]);
        case Format::a8r8g8b8:
        case Format::x8r8g8b8: {
            uint32_t p = 0;
            std::memcpy(&p, pixel, 4);
            return opaque((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
        case Format::r5g6b5: {
            const uint32_t p = load16(pixel);
            // The lost low bits come back as zeros, so white reads as 248, 252, 248.
            return opaque((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3);
        }
        case Format::x1r5g5b5:
        case Format::a1r5g5b5: {
            const uint32_t p = load16(pixel);
            // Masking red with 31 drops bit 15, which lets both formats share this case.
            return opaque(((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3);
        }
        default:
            return 0xFF000000u;
    }
}
