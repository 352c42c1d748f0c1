/*
 * Checks JPEG decoding and encoding through KImageHandlerJpg. JpegFixture builds a file from
 * generated samples, the handler decodes it into a KImageBufferHolder, and the packed pixels are
 * compared with the same bytes decoded by libjpeg directly. Failures are judged by the return
 * value, by output pointers that stay null and by messages, which arrive on two paths: the log,
 * read through CapturingLogSink, and stderr, read through gtest's capture. A stderr capture has to
 * be closed before the next one starts, so the two capture calls sit in pairs around a handler
 * call.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerJpg.h"
#include "fixtures/JpegFixture.h"
#include "support/CapturingLogSink.h"

namespace kimage_handler_jpg_test {

namespace {

// Packs red into the lowest byte and alpha into the highest: rgba(200, 100, 50, 7) is 0x073264C8.
// Nothing is masked, so an argument above 255 would spill into the next channel.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// A smooth picture with some detail, so that every quality keeps it recognisable.
std::vector<uint8_t> picture(uint32_t width, uint32_t height, int components) {
    std::vector<uint8_t> samples;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                // A ramp along x plus a slope along y that differs per component, wrapped at 256.
                // At width 37, x = 36, y = 20, c = 2 gives 248 + 180 = 428, stored as 172.
                samples.push_back(static_cast<uint8_t>((x * 255 / width + y * (c + 1) * 3) % 256));
            }
        }
    }
    return samples;
}

// The same file decoded by libjpeg itself into R,G,B or grey bytes.
std::vector<uint8_t> referenceDecode(const std::vector<uint8_t>& file, int& components) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    // The standard error manager ends the process on a fatal error, so this helper suits only
    // files that libjpeg can decode.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    components = cinfo.output_components;
    // The output size and component count are valid once decompression has started. The cast makes
    // the product size_t from its first factor on.
    std::vector<uint8_t> out(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * components);
    // Reading a scanline advances output_scanline, which both ends the loop and places the next
    // row in the buffer.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Finishing is an error in libjpeg while scanlines are still unread, so it comes after the
    // loop and before the destroy call.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

std::vector<uint32_t> referencePixels(const std::vector<uint8_t>& file) {
    int components = 0;
    const std::vector<uint8_t> bytes = referenceDecode(file, components);
    std::vector<uint32_t> pixels;
    // One step is one pixel. A grey sample is repeated in the three colour channels, and alpha is
    // 255 because JPEG stores none.
    for (size_t i = 0; i < bytes.size(); i += components) {
        pixels.push_back(components == 1 ? rgba(bytes[i], bytes[i], bytes[i], 255)
                                         : rgba(bytes[i], bytes[i + 1], bytes[i + 2], 255));
    }
    return pixels;
}

// Uses a new handler for the call; the picture is left in the caller's holder, so it can be
// inspected after the handler is gone.
bool decode(const std::vector<uint8_t>& file, KImageBufferHolder& holder) {
    KImageHandlerJpg handler;
    return handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image);
}

// Copies width * height pixels, so the image must hold a decoded picture: call it after a
// successful decode.
std::vector<uint32_t> pixelsOf(const KImageBuffer& image) {
    return std::vector<uint32_t>(image.pixels, image.pixels + image.width * image.height);
}

}  // namespace

TEST(KImageHandlerJpg, ColorAndGreyDecodeAsTheLibraryDoes) {
    struct Case {
        int components;
        bool progressive;
    };
    for (const Case c : {Case{3, false}, Case{3, true}, Case{1, false}, Case{1, true}}) {
        // 37 and 21 both leave 5 over when divided by 8, so the last blocks in a row and in a
        // column are partly outside the picture.
        const JpegFixture fixture{.width = 37,
                                  .height = 21,
                                  .components = c.components,
                                  .progressive = c.progressive,
                                  .samples = picture(37, 21, c.components)};
        const std::vector<uint8_t> file = fixture.encode();
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(file, holder)) << c.components;
        EXPECT_EQ(holder.image.width, 37);
        EXPECT_EQ(holder.image.height, 21);
        EXPECT_FALSE(holder.image.hasAlpha);
        const std::vector<uint32_t> pixels = pixelsOf(holder.image);
        EXPECT_EQ(pixels, referencePixels(file)) << c.components << " components";
        if (c.components == 1) {
            for (const uint32_t pixel : pixels) {
                ASSERT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
                ASSERT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
                ASSERT_EQ(pixel >> 24, 255u);
            }
        }
    }
}

// For a progressive file libjpeg keeps the coefficients of the whole image until the scans are
// read. This size sends 4194304 pixels through that path.
TEST(KImageHandlerJpg, LargeProgressiveFilesDecode) {
    const JpegFixture fixture{.width = 2048,
                              .height = 2048,
                              .components = 3,
                              .quality = 80,
                              .progressive = true,
                              .samples = picture(2048, 2048, 3)};
    const std::vector<uint8_t> file = fixture.encode();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_EQ(pixelsOf(holder.image), referencePixels(file));
}

TEST(KImageHandlerJpg, CmykIsRefused) {
    const JpegFixture fixture{.width = 8, .height = 8, .components = 4, .samples = picture(8, 8, 4)};
    CapturingLogSink log;
    KImageBufferHolder holder;
    EXPECT_FALSE(decode(fixture.encode(), holder));
    EXPECT_EQ(holder.image.pixels, nullptr);
    EXPECT_TRUE(log.contains("Jpeg: unsupported number of color components (4)"))
            << ::testing::PrintToString(log.lines());
}

TEST(KImageHandlerJpg, TruncatedFileEndsAsAnImage) {
    const JpegFixture fixture{.width = 64, .height = 64, .components = 3, .samples = picture(64, 64, 3)};
    const std::vector<uint8_t> file = fixture.encode();
    // Multiplying before dividing keeps the 60 percent exact down to a byte: 1000 bytes would be
    // cut to 600.
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(file.size() * 6 / 10));
    const std::vector<uint8_t> copy = cut;
    KImageBufferHolder holder;
    ::testing::internal::CaptureStderr();
    const bool decoded = decode(cut, holder);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Running out of data is a warning here, not a failure: decode returns true and the image
    // keeps the width from its header.
    EXPECT_TRUE(decoded);
    EXPECT_EQ(holder.image.width, 64);
    EXPECT_EQ(cut, copy) << "the input is never written";
    EXPECT_NE(errors.find("jmem_src: fill_input_buffer: should not be called.\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Premature end of JPEG file"), std::string::npos) << errors;
}

// A file cut inside a marker that the decoder skips (here an Exif block of 65533 bytes): the rest is
// skipped in one step, with one message.
TEST(KImageHandlerJpg, EndingInsideASkippedMarkerSaysSoOnce) {
    const JpegFixture fixture{.width = 8, .height = 8, .components = 3, .samples = picture(8, 8, 3)};
    const std::vector<uint8_t> file = fixture.encode();
    // FF D8 starts the image and FF E1 opens the block. Its length field, FF FF, is 65535 and
    // counts its own two bytes, which leaves 65533 to skip.
    std::vector<uint8_t> cut = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f', 0, 0};
    // The start marker of the real file is left out, as one was written above. The 198 bytes that
    // follow, tables included, count as block content, so no frame header is ever found.
    cut.insert(cut.end(), file.begin() + 2, file.begin() + 200);
    KImageBufferHolder holder;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(decode(cut, holder)) << "the image lies inside the cut marker";
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string message = "jmem_src: fill_input_buffer: should not be called.\n";
    size_t count = 0;
    // The message can't overlap itself, so moving on by one character counts each occurrence once.
    for (size_t at = errors.find(message); at != std::string::npos; at = errors.find(message, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u);
}

TEST(KImageHandlerJpg, BrokenFilesFail) {
    const JpegFixture fixture{.width = 8, .height = 8, .components = 3, .samples = picture(8, 8, 3)};
    const std::vector<uint8_t> file = fixture.encode();
    std::vector<uint8_t> huge = file;
    // The frame header's height and width (SOF0 after the quantisation and Huffman tables).
    for (size_t i = 2; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // After the two marker bytes come a two-byte length and one precision byte, so height
            // is at offsets 5 and 6 and width at 7 and 8. 0xFFDC is 65500, the largest side
            // libjpeg accepts, which leaves the refusal to the handler. Had no marker matched, the
            // file would stay valid and its case below would fail.
            huge[i + 5] = 0xFF;
            huge[i + 6] = 0xDC;
            huge[i + 7] = 0xFF;
            huge[i + 8] = 0xDC;
            break;
        }
    }
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
            {"not a JPEG", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}},
            {"only the start marker", {0xFF, 0xD8}},
            {"header cut short", std::vector<uint8_t>(file.begin(), file.begin() + 30)},
            {"65500 x 65500", huge},
    };
    for (const Case& c : cases) {
        CapturingLogSink log;
        KImageBufferHolder holder;
        ::testing::internal::CaptureStderr();
        // The library's text on stderr is captured to be thrown away; what counts is the result
        // and the null pixel pointer.
        EXPECT_FALSE(decode(c.bytes, holder)) << c.what;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(holder.image.pixels, nullptr);
        // 65500 * 65500 is 4290250000, which still fits in 32 bits as a pixel count but not once
        // multiplied by four bytes per pixel.
        if (c.what == "65500 x 65500") {
            EXPECT_TRUE(log.contains("Jpeg: image too large (65500 x 65500)"));
        }
    }
}

TEST(KImageHandlerJpg, EncodesRgbAndReportsOnlyTheBytesWritten) {
    KImageBufferHolder holder;
    holder.image.set(1, 1, true, new uint32_t[1]{rgba(200, 100, 50, 7)});
    KImageHandlerJpg handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(handler.encode(bytes, size, holder.image, 100));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // On success encode hands over an array that the caller releases with delete[], so the bytes
    // are copied first.
    const std::vector<uint8_t> file(bytes, bytes + size);
    delete[] bytes;
    EXPECT_NE(errors.find("jmem_dest: term_destination: datacount " + std::to_string(size) + "\n"), std::string::npos)
            << errors;
    EXPECT_LT(size, 4102u);
    ASSERT_GT(size, 4u);
    // FF D9 is the end-of-image marker. Finding it in the last two bytes shows that size stops
    // exactly where the stream does.
    EXPECT_EQ(file[size - 2], 0xFF);
    EXPECT_EQ(file[size - 1], 0xD9);
    KImageBufferHolder decoded;
    ASSERT_TRUE(decode(file, decoded));
    const uint32_t pixel = decoded.image.pixels[0];
    // Even at quality 100 the colour conversion and the transform round, so the channels may be
    // off by up to 3.
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 200, 3);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 50, 3);
    EXPECT_EQ(pixel >> 24, 255u) << "alpha is dropped";
}

TEST(KImageHandlerJpg, QualityOutsideTheRangeIsClamped) {
    KImageBufferHolder holder;
    std::vector<uint8_t> samples = picture(16, 16, 3);
    uint32_t* const pixels = new uint32_t[256];
    for (int i = 0; i < 256; ++i) {
        pixels[i] = rgba(samples[3 * i], samples[3 * i + 1], samples[3 * i + 2], 255);
    }
    holder.image.set(16, 16, false, pixels);
    KImageHandlerJpg handler;
    std::vector<uint32_t> sizes;
    // Each out-of-range value stands beside the limit it should act as, so the sizes can be
    // compared in pairs: -5 with 1, and 150 with 100.
    for (const int32_t quality : {-5, 1, 100, 150}) {
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(handler.encode(bytes, size, holder.image, quality)) << quality;
        ::testing::internal::GetCapturedStderr();
        delete[] bytes;
        sizes.push_back(size);
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_EQ(sizes[2], sizes[3]);
    EXPECT_LT(sizes[1], sizes[2]);
}

TEST(KImageHandlerJpg, LibraryErrorsWhileEncodingReturnFalse) {
    KImageHandlerJpg handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    KImageBuffer empty;
    ::testing::internal::CaptureStderr();
    // Left to its default error manager, libjpeg would end the process here; the handler has to
    // turn the error into false.
    EXPECT_FALSE(handler.encode(bytes, size, empty, 90));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Empty JPEG image"), std::string::npos) << errors;
    KImageBufferHolder tooWide;
    // 70000 is above the 65500 that libjpeg allows for a side. The trailing parentheses zero the
    // array.
    tooWide.image.set(70000, 1, false, new uint32_t[70000]());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(handler.encode(bytes, size, tooWide.image, 90));
    ::testing::internal::GetCapturedStderr();
    // Neither failure may leave an array behind, since the caller would not know to delete it.
    EXPECT_EQ(bytes, nullptr);
}

}  // namespace kimage_handler_jpg_test
