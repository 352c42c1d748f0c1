/*
 * Checks the conversion of Y'CbCr planes to packed pixels, and of luma and Cr to alpha, against
 * three kinds of reference. Hand-worked values pin the arithmetic, formulaPixel gives the expected
 * pixel for exhaustive and random input, and stored checksums pin whole frames. Planes owns padded
 * buffers and a VideoPicture that points into them; a test narrows that picture to a window,
 * converts it and recomputes which samples each pixel should have used. Tests that choose between
 * wide and narrow blocks change a setting that outlasts the call, so they put the previous value
 * back after converting.
 */
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/image/KImagePixels.h"
#include "engine/core/video/VideoColourConversion.h"
#include "engine/core/video/VideoColourTables.h"

using video::VideoPicture;

namespace {

// Planes with a value of their own for every sample, so that a sample read from the wrong place
// shows.
struct Planes {
    // The picture holds pointers into this object's vectors, so it is usable only while the object
    // lives and the vectors keep their size. Tests may overwrite the bytes in place.
    Planes(int32_t width, int32_t height, int32_t chromaWidth, int32_t chromaHeight) {
        const int32_t sizes[3][2] = {{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
        for (int32_t p = 0; p < 3; ++p) {
            // A stride wider than the plane, as decoders give.
            const int32_t stride = sizes[p][0] + 3;
            // The three padding bytes of each row are filled with the pattern as well, so code
            // that steps by width instead of stride picks up wrong values from the second row on.
            bytes[p].resize(static_cast<size_t>(stride * sizes[p][1]));
            for (size_t i = 0; i < bytes[p].size(); ++i) {
                // The remainder is 0 to 219, so samples stay within 16 to 235. The step is 7, 8 or
                // 9 by plane: sample 30 of plane 1 is 16 + (240 + 40) % 220 = 76.
                bytes[p][i] = static_cast<uint8_t>(16 + (i * (p + 7) + p * 40) % 220);
            }
            picture.planes[p] = {bytes[p].data(), stride, sizes[p][0], sizes[p][1]};
        }
        picture.width = width;
        picture.height = height;
    }

    // Coordinates count from the corner of the plane, not of the picture, so callers add the
    // picture's offset themselves.
    uint8_t sample(int32_t plane, int32_t x, int32_t y) const {
        return bytes[plane][static_cast<size_t>(y * picture.planes[plane].stride + x)];
    }

    std::array<std::vector<uint8_t>, 3> bytes;
    VideoPicture picture;
};

// Converts a single pixel. Planes supplies only the 1 x 1 geometry; the data pointers are then
// turned to the parameters, which live until the call returns.
uint32_t convertOne(uint8_t y, uint8_t cb, uint8_t cr, uint8_t alpha = 255) {
    const Planes one(1, 1, 1, 1);
    VideoPicture picture = one.picture;
    picture.planes[0].data = &y;
    picture.planes[1].data = &cb;
    picture.planes[2].data = &cr;
    uint32_t pixel = 0;
    video::convertFrame(picture, &pixel, alpha);
    return pixel;
}

}  // namespace

TEST(VideoColourConversionTest, WorkedValues) {
    struct Case {
        uint8_t y, cb, cr;
        uint32_t r, g, b;
    };
    // R = (Y' + 1.402 V') 255, G = (Y' - 0.3441 U' - 0.7141 V') 255, B = (Y' + 1.772 U') 255,
    // truncated and clamped: e.g. Y 126, Cb 100, Cr 160 gives 179.155, 113.037, 71.600.
    const Case cases[] = {
            {16, 128, 128, 0, 0, 0},        {235, 128, 128, 255, 255, 255}, {126, 100, 160, 179, 113, 71},
            {81, 90, 240, 254, 0, 0},       {200, 50, 60, 105, 255, 56},    {60, 200, 210, 182, 0, 196},
            {145, 54, 34, 0, 255, 0},       {41, 240, 110, 0, 0, 255},      {0, 0, 0, 0, 135, 0},
            {255, 255, 255, 255, 125, 255},
    };
    // Luma is scaled as (Y - 16) / 219 and chroma as (C - 128) / 224, and the inputs are not
    // clamped first. For 0, 0, 0 that gives Y' = -0.0731 and U' = V' = -0.5714, so green is
    // 135.57, cut to 135, while red and blue fall below zero and clamp to 0.
    for (const Case& c : cases) {
        EXPECT_EQ(convertOne(c.y, c.cb, c.cr), packPixel(c.r, c.g, c.b, 255))
                << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
    }
    // Alpha is stored beside the colour and not multiplied into it: with alpha 0 the pixel keeps
    // 179, 113, 71.
    EXPECT_EQ(convertOne(126, 100, 160, 0), packPixel(179, 113, 71, 0)) << "a video with a companion";
}

TEST(VideoColourConversionTest, ChromaIsReadWithThePlanesOwnSubsampling) {
    struct Case {
        const char* name;
        int32_t chromaWidth, chromaHeight, shiftX, shiftY;
    };
    // The chroma sizes are those of a 12 x 8 luma plane shifted right by shiftX and shiftY, so the
    // two pairs of columns must change together.
    const Case cases[] = {{"4:2:0", 6, 4, 1, 1}, {"4:2:2", 6, 8, 1, 0}, {"4:4:4", 12, 8, 0, 0}};
    for (const Case& c : cases) {
        Planes planes(12, 8, c.chromaWidth, c.chromaHeight);
        // An odd picture at an offset: 5 x 3 at (2, 3).
        planes.picture.x = 2;
        planes.picture.y = 3;
        planes.picture.width = 5;
        planes.picture.height = 3;
        // One word more than the 15 pixels, holding a marker that shows a write past the end.
        std::vector<uint32_t> pixels(5 * 3 + 1, 0xDEADBEEF);
        video::convertFrame(planes.picture, pixels.data(), 255);
        for (int32_t row = 0; row < 3; ++row) {
            for (int32_t column = 0; column < 5; ++column) {
                const uint8_t y = planes.sample(0, 2 + column, 3 + row);
                // The offset and the column are halved separately, so chroma pairs start at the
                // picture's corner and not on the plane's grid. In 4:2:0, row 1 of the picture
                // reads chroma row (3 >> 1) + (1 >> 1) = 1, although its luma row 4 halved would
                // be 2.
                const int32_t chromaX = (2 >> c.shiftX) + (column >> c.shiftX);
                const int32_t chromaY = (3 >> c.shiftY) + (row >> c.shiftY);
                // The expected pixel comes from the same conversion run on one pixel, so this test
                // judges only which samples are read; WorkedValues judges the arithmetic.
                EXPECT_EQ(pixels[static_cast<size_t>(row * 5 + column)],
                          convertOne(y, planes.sample(1, chromaX, chromaY), planes.sample(2, chromaX, chromaY)))
                        << c.name << " at " << column << "," << row;
            }
        }
        EXPECT_EQ(pixels.back(), 0xDEADBEEFu) << c.name << ": nothing beyond the picture";
    }
}

TEST(VideoColourConversionTest, AlphaComesFromLumaAndCr) {
    // Entry i holds alpha i already moved to the top byte, so a looked-up entry can serve as a
    // finished pixel word.
    const std::array<uint32_t, 256> table = video::buildAlphaTable();
    for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(table[i], i << 24);
    }
    struct Case {
        uint8_t y, cr;
        uint32_t alpha;
    };
    // Black is transparent and video white opaque; alpha follows the red term of the colour.
    const Case cases[] = {{16, 128, 0}, {235, 128, 255}, {126, 160, 179}, {0, 128, 0}, {255, 255, 255}};
    for (const Case& c : cases) {
        Planes planes(2, 2, 1, 1);
        std::array<uint8_t, 4> luma{c.y, c.y, c.y, c.y};
        // A Cb away from the neutral 128: if it leaked into alpha, the expected values would no
        // longer hold.
        uint8_t cb = 77;
        uint8_t cr = c.cr;
        // These planes have no padding, so the stride equals the width. Of the Planes object only
        // the picture's size and position stay in use.
        planes.picture.planes[0] = {luma.data(), 2, 2, 2};
        planes.picture.planes[1] = {&cb, 1, 1, 1};
        planes.picture.planes[2] = {&cr, 1, 1, 1};
        std::array<uint32_t, 4> pixels{};
        video::convertAlpha(planes.picture, pixels.data(), table);
        for (const uint32_t pixel : pixels) {
            // The whole word is compared, so the colour bytes must be zero. Y 126 with Cr 160
            // gives 179, the red of the same pair in WorkedValues.
            EXPECT_EQ(pixel, c.alpha << 24) << int(c.y) << " " << int(c.cr);
        }
    }
}

namespace {

// The reference for the tests below: the colour is worked out for one pixel on its own, without
// blocks, and alpha is passed through unchanged.
uint32_t formulaPixel(uint8_t y, uint8_t cb, uint8_t cr, uint8_t alpha) {
    const video::FormulaColour colour = video::formulaColour(y, cb, cr);
    return packPixel(colour.red, colour.green, colour.blue, alpha);
}

// A picture of unpadded planes: luma of width x height, chroma of chromaWidth x chromaHeight.
VideoPicture unpadded(const std::vector<uint8_t>& luma, const std::vector<uint8_t>& cb, const std::vector<uint8_t>& cr,
                      int32_t width, int32_t height, int32_t chromaWidth, int32_t chromaHeight) {
    // The picture borrows the caller's vectors. They must outlive it and must not be resized, but
    // new values written into them are seen by the next conversion.
    VideoPicture picture;
    picture.planes[0] = {luma.data(), width, width, height};
    picture.planes[1] = {cb.data(), chromaWidth, chromaWidth, chromaHeight};
    picture.planes[2] = {cr.data(), chromaWidth, chromaWidth, chromaHeight};
    picture.width = width;
    picture.height = height;
    return picture;
}

}  // namespace

// Every (Y', Cb, Cr) triple: 64 frames of 512 x 512 pixels over a chroma plane of 256 x 256 samples
// (Cb by row, Cr by column), the four pixels of a sample taking luma 4f to 4f + 3 in frame f. Each
// frame goes through the 32-column blocks (where the processor has them), through the 16-column
// ones, and, with every sample repeated to a 4:4:4 plane, a column at a time.
TEST(VideoColourConversionTest, EveryTripleGivesTheFormulasBytes) {
    std::vector<uint8_t> cb(256 * 256);
    std::vector<uint8_t> cr(256 * 256);
    std::vector<uint8_t> fullCb(512 * 512);
    std::vector<uint8_t> fullCr(512 * 512);
    for (int32_t row = 0; row < 512; ++row) {
        for (int32_t column = 0; column < 512; ++column) {
            // Four neighbouring pixels share one chroma sample, so each sample is written four
            // times with the same value. The full planes receive a copy for each pixel, which lets
            // one expected frame serve both layouts.
            const size_t sample = static_cast<size_t>((row >> 1) * 256 + (column >> 1));
            cb[sample] = static_cast<uint8_t>(row >> 1);
            cr[sample] = static_cast<uint8_t>(column >> 1);
            fullCb[static_cast<size_t>(row * 512 + column)] = cb[sample];
            fullCr[static_cast<size_t>(row * 512 + column)] = cr[sample];
        }
    }
    std::vector<uint8_t> luma(512 * 512);
    std::vector<uint32_t> expected(512 * 512);
    std::vector<uint32_t> pixels(512 * 512);
    // Both pictures are made before luma has its values; the frame loop refills the same buffer in
    // place.
    const VideoPicture subsampled = unpadded(luma, cb, cr, 512, 512, 256, 256);
    const VideoPicture full = unpadded(luma, fullCb, fullCr, 512, 512, 512, 512);
    int64_t wrong = 0;
    for (int32_t frame = 0; frame < 64; ++frame) {
        for (int32_t y = 0; y < 512; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                const size_t at = static_cast<size_t>(y * 512 + x);
                // The parity of row and column picks one of four luma values. In frame 5, an odd
                // row and an even column give 20 + 2 + 0 = 22; frame 63 ends at 255, so 64 frames
                // cover all 256 values.
                luma[at] = static_cast<uint8_t>(frame * 4 + (y & 1) * 2 + (x & 1));
                expected[at] = formulaPixel(luma[at], static_cast<uint8_t>(y >> 1), static_cast<uint8_t>(x >> 1), 255);
            }
        }
        // The first letter of the name selects the path: 'w' allows wide blocks, '4' takes the
        // full chroma planes, and 'n' does neither. Renaming an entry can therefore change what is
        // tested.
        for (const char* const way : {"wide blocks", "narrow blocks", "4:4:4"}) {
            const bool previous = video::allowWideBlocks(way[0] == 'w');
            video::convertFrame(way[0] == '4' ? full : subsampled, pixels.data(), 255);
            video::allowWideBlocks(previous);
            for (size_t at = 0; at < pixels.size(); ++at) {
                // The count rises only on a mismatch, because && stops before it otherwise. Each
                // mismatch is counted but only the first ten are printed, as a broken path could
                // produce millions.
                if (pixels[at] != expected[at] && ++wrong <= 10) {
                    ADD_FAILURE() << way << ": Y " << int(luma[at]) << " at " << at << ": " << std::hex << pixels[at]
                                  << " instead of " << expected[at];
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(VideoColourConversionTest, TheExceptionsFitTheMarkLane) {
    const video::VideoColourTables& tables = video::VideoColourTables::get();
    EXPECT_LE(tables.exceptions.size(), video::VideoColourTables::kMaxExceptions);
    // An exception is a pair of one Cb and one Cr value. The marks of the two, added together,
    // must lead back to the position of that pair in the list, so the order of the list matters as
    // well as its length.
    for (size_t j = 0; j < tables.exceptions.size(); ++j) {
        const auto& exception = tables.exceptions[j];
        const uint32_t mark = static_cast<uint32_t>(tables.cbTerms[exception.cb].mark) +
                              static_cast<uint32_t>(tables.crTerms[exception.cr].mark);
        EXPECT_EQ(video::exceptionIndex(mark), j);
    }
}

// Frames of random samples in every layout the planes allow, at odd sizes and offsets, against
// each pixel converted by the formulas as the conversion has always read its samples.
TEST(VideoColourConversionTest, VariedFramesMatchTheFormulasPixelByPixel) {
    // A fixed seed makes the samples the same on each run, so a failure can be repeated.
    std::mt19937 random(43);
    struct Layout {
        const char* name;
        int32_t shiftX, shiftY;
    };
    const Layout layouts[] = {{"4:2:0", 1, 1}, {"4:2:2", 1, 0}, {"4:4:4", 0, 0}};
    // The widths leave different remainders after blocks of 32 and 16 columns: 67 leaves 3, 33
    // leaves 1, 50 is 32 + 16 + 2, and a width of 1 fills no block at all.
    const struct {
        int32_t width, height, x, y;
    } frames[] = {{64, 48, 0, 0}, {67, 35, 3, 1},  {33, 17, 2, 2}, {16, 1, 0, 5},
                  {1, 9, 7, 0},   {160, 90, 8, 3}, {50, 7, 1, 1}};
    for (const Layout& layout : layouts) {
        for (const auto& frame : frames) {
            const int32_t lumaWidth = frame.x + frame.width + 5;
            const int32_t lumaHeight = frame.y + frame.height + 2;
            // Chroma sizes round up so that an odd last luma column or row still has a sample: 3 +
            // 67 + 5 = 75 luma columns need (75 + 1) >> 1 = 38.
            Planes planes(lumaWidth, lumaHeight, (lumaWidth + layout.shiftX) >> layout.shiftX,
                          (lumaHeight + layout.shiftY) >> layout.shiftY);
            for (auto& bytes : planes.bytes) {
                for (uint8_t& byte : bytes) {
                    // Padding and the margins around the picture become random too, so a read
                    // outside the window is likely to show.
                    byte = static_cast<uint8_t>(random());
                }
            }
            planes.picture.x = frame.x;
            planes.picture.y = frame.y;
            planes.picture.width = frame.width;
            planes.picture.height = frame.height;
            for (const uint8_t alpha : {uint8_t{255}, uint8_t{0}}) {
                std::vector<uint32_t> pixels(static_cast<size_t>(frame.width * frame.height) + 1, 0xDEADBEEF);
                video::convertFrame(planes.picture, pixels.data(), alpha);
                for (int32_t row = 0; row < frame.height; ++row) {
                    for (int32_t column = 0; column < frame.width; ++column) {
                        const int32_t chromaX = (frame.x >> layout.shiftX) + (column >> layout.shiftX);
                        const int32_t chromaY = (frame.y >> layout.shiftY) + (row >> layout.shiftY);
                        ASSERT_EQ(pixels[static_cast<size_t>(row * frame.width + column)],
                                  formulaPixel(planes.sample(0, frame.x + column, frame.y + row),
                                               planes.sample(1, chromaX, chromaY), planes.sample(2, chromaX, chromaY),
                                               alpha))
                                << layout.name << " " << frame.width << "x" << frame.height << " at " << column << ","
                                << row;
                    }
                }
                EXPECT_EQ(pixels.back(), 0xDEADBEEFu) << layout.name << ": nothing beyond the picture";
            }
        }
    }
}

TEST(VideoColourConversionTest, AlphaOfEveryLumaAndCrIsTheFormulasRed) {
    const std::array<uint32_t, 256> table = video::buildAlphaTable();
    std::vector<uint8_t> luma(256 * 256);
    std::vector<uint8_t> cb(256 * 256, 77);
    std::vector<uint8_t> cr(256 * 256);
    for (int32_t i = 0; i < 256 * 256; ++i) {
        // The low byte of i is luma and the high byte is Cr, so the 65536 pixels cover each pair
        // once. Chroma is at full size, which gives each pixel a Cr of its own.
        luma[static_cast<size_t>(i)] = static_cast<uint8_t>(i & 255);
        cr[static_cast<size_t>(i)] = static_cast<uint8_t>(i >> 8);
    }
    const VideoPicture picture = unpadded(luma, cb, cr, 256, 256, 256, 256);
    std::vector<uint32_t> pixels(256 * 256);
    video::convertAlpha(picture, pixels.data(), table);
    for (int32_t i = 0; i < 256 * 256; ++i) {
        const uint8_t y = luma[static_cast<size_t>(i)];
        const uint8_t c = cr[static_cast<size_t>(i)];
        // The formula gets Cb 0 while the picture holds 77: red has no Cb term, so the two must
        // still agree.
        ASSERT_EQ(pixels[static_cast<size_t>(i)], table[video::formulaColour(y, 0, c).red]) << int(y) << " " << int(c);
    }
}

namespace {

// FNV-1a over the pixel words.
uint64_t checksum(const std::vector<uint32_t>& pixels) {
    // Bytes are taken from the low end by shifting, so the sum does not depend on the byte order
    // of the machine. The product wraps at 64 bits, as the hash intends.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint32_t pixel : pixels) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 0x100000001b3ull;
        }
    }
    return hash;
}

// Samples of a frame: random bytes, or runs of the extreme values 0, 1, 16, 128, 235, 254 and
// 255 in a pattern that puts every extreme beside every other in each plane.
uint8_t frameSample(std::mt19937& random, bool extremes, int32_t plane, size_t index) {
    static constexpr uint8_t kExtremes[] = {0, 255, 16, 235, 128, 1, 254};
    if (!extremes) {
        // The stored sums depend on this being the top byte of the draw and on one draw per
        // sample.
        return static_cast<uint8_t>(random() >> 24);
    }
    // The step through the list is 1, 3 or 5 by plane, and index / 7 shifts the pattern by one
    // after each seven samples. Index 8 of plane 1 gives (24 + 1 + 1) % 7 = 5, the value 1.
    return kExtremes[(index * (2 * plane + 1) + index / 7 + static_cast<size_t>(plane)) % std::size(kExtremes)];
}

}  // namespace

// The bytes of whole frames as the conversion gave them when its blocks were first made faster:
// any later way of computing them (wider blocks, other tables) must give them again, bit for bit.
// Each case is a frame of random or extreme samples in one layout, at an odd size and offset or at
// the video size, converted opaque and with alpha 0.
TEST(VideoColourConversionTest, FramesKeepTheirBytes) {
    struct Case {
        const char* name;
        bool extremes;
        int32_t shiftX, shiftY;
        int32_t width, height, x, y;
        uint64_t opaque, clear;
    };
    const Case cases[] = {
            {"random 4:2:0 640x480", false, 1, 1, 640, 480, 0, 0, 0xc8d31d1fc4293525ull, 0x7fc22d591e81fd05ull},
            {"extreme 4:2:0 640x480", true, 1, 1, 640, 480, 0, 0, 0x374e77beb3566ef6ull, 0x891a1ed644755a6aull},
            {"random 4:2:0 odd", false, 1, 1, 101, 77, 3, 5, 0xbd7fe841c1ee4d68ull, 0xedba2ac212235ccdull},
            {"extreme 4:2:0 odd", true, 1, 1, 99, 35, 1, 2, 0x7f87b00a71fa97f2ull, 0x43e08594d2da8cffull},
            {"random 4:2:2 odd", false, 1, 0, 131, 19, 2, 1, 0xdb7157a0c93f7c35ull, 0x7b377d70a1d04be8ull},
            {"random 4:4:4 odd", false, 0, 0, 45, 23, 1, 1, 0xc667d3ea56763cc9ull, 0x4b247e89a9854c80ull},
            {"extreme 4:4:4", true, 0, 0, 64, 16, 0, 0, 0x21c7ccd1e52c6943ull, 0xa146fb6b280f86abull},
    };
    // One generator runs through all cases, so a random case's samples depend on the sizes of the
    // random cases before it. Extreme cases draw nothing. Adding or reordering random cases
    // changes the later sums.
    std::mt19937 random(4243);
    for (const Case& c : cases) {
        // The margins belong to the stored sums: they set the stride and the number of samples,
        // and so which value lands on which pixel.
        const int32_t lumaWidth = c.x + c.width + 7;
        const int32_t lumaHeight = c.y + c.height + 3;
        Planes planes(lumaWidth, lumaHeight, (lumaWidth + c.shiftX) >> c.shiftX, (lumaHeight + c.shiftY) >> c.shiftY);
        for (int32_t p = 0; p < 3; ++p) {
            for (size_t i = 0; i < planes.bytes[p].size(); ++i) {
                planes.bytes[p][i] = frameSample(random, c.extremes, p, i);
            }
        }
        planes.picture.x = c.x;
        planes.picture.y = c.y;
        planes.picture.width = c.width;
        planes.picture.height = c.height;
        // Both settings are held to the same two sums, so wide and narrow blocks must agree to the
        // bit.
        for (const bool wide : {true, false}) {
            const bool previous = video::allowWideBlocks(wide);
            std::vector<uint32_t> pixels(static_cast<size_t>(c.width * c.height));
            video::convertFrame(planes.picture, pixels.data(), 255);
            const uint64_t opaque = checksum(pixels);
            video::convertFrame(planes.picture, pixels.data(), 0);
            const uint64_t clear = checksum(pixels);
            video::allowWideBlocks(previous);
            EXPECT_EQ(opaque, c.opaque) << c.name << (wide ? " wide" : " narrow") << std::hex << " 0x" << opaque;
            EXPECT_EQ(clear, c.clear) << c.name << (wide ? " wide" : " narrow") << std::hex << " 0x" << clear;
        }
    }
}
