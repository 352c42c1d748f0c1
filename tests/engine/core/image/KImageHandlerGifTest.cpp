/*
 * Checks the GIF handler on files assembled by GifBuilder: a GifFrame describes an image, the
 * builder adds it to a screen with an optional colour table and background index, and decode()
 * fills a holder. Most results go through expectComposed(), which recomputes the canvas from the
 * frame and relies on distinctTable() and distinctColor() agreeing on the colour of an index.
 * Damaged LZW data still decodes and keeps the pixels placed so far, while a file without a usable
 * image fails and leaves no pixels.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerGif.h"
#include "support/CapturingLogSink.h"
#include "support/GifBuilder.h"

namespace kimage_handler_gif_test {

namespace {

// Red is in the lowest byte and alpha is full: opaque(1, 2, 3) is 0xFF030201. Arguments must stay
// below 256, as nothing is masked.
uint32_t opaque(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16) | (0xFFu << 24);
}

// Entry i is (i, 2i, 3i) modulo 256, so every index has its own colour.
std::vector<uint8_t> distinctTable(uint32_t entries) {
    std::vector<uint8_t> table;
    for (uint32_t i = 0; i < entries; ++i) {
        table.insert(table.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i)});
    }
    return table;
}

// Must follow the same formula as distinctTable(), wrap included: index 200 is (200, 144, 88) in
// both.
uint32_t distinctColor(uint32_t i) {
    return opaque(i & 255, (2 * i) & 255, (3 * i) & 255);
}

bool decode(const std::vector<uint8_t>& file, KImageBufferHolder& holder) {
    KImageHandlerGif handler;
    return handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image);
}

// Counts 0 to modulo - 1 over and over. The modulo must be above 0, and at most 256 for the
// indices to survive the cast to a byte.
std::vector<uint8_t> indexRange(size_t count, uint32_t modulo) {
    std::vector<uint8_t> indices(count);
    for (size_t i = 0; i < count; ++i) {
        indices[i] = static_cast<uint8_t>(i % modulo);
    }
    return indices;
}

// Checks every canvas pixel: inside the frame against its index, elsewhere the background.
void expectComposed(const KImageBuffer& image, const GifFrame& frame, uint32_t background) {
    // Indices are taken in image order, also for interlaced frames. For a frame 4 wide at (2, 3),
    // canvas pixel (3, 4) belongs to index (4 - 3) * 4 + (3 - 2) = 5. Frames with a local table
    // don't fit, since colours come from distinctColor(). A failing ASSERT leaves this helper, not
    // the test that called it.
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const bool inside =
                    x >= frame.left && x < frame.left + frame.width && y >= frame.top && y < frame.top + frame.height;
            const uint32_t expected =
                    inside ? distinctColor(frame.indices[(y - frame.top) * frame.width + (x - frame.left)])
                           : background;
            ASSERT_EQ(image.pixels[y * image.width + x], expected) << x << "," << y;
        }
    }
}

}  // namespace

TEST(KImageHandlerGif, ImageOnAScreenOfBackground) {
    // The frame uses indices 0 to 15 and the background is 20, so no frame pixel can pass for
    // background or the reverse.
    const GifFrame frame{.left = 2, .top = 3, .width = 4, .height = 4, .indices = indexRange(16, 16)};
    const std::vector<uint8_t> file = GifBuilder(10, 10, distinctTable(32), 20).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_EQ(holder.image.width, 10);
    EXPECT_EQ(holder.image.height, 10);
    EXPECT_FALSE(holder.image.hasAlpha);
    expectComposed(holder.image, frame, distinctColor(20));
}

TEST(KImageHandlerGif, CanvasGrowsToHoldTheImage) {
    // The frame ends at 5 + 20 = 25 in both directions, beyond the 10 x 10 screen, so the canvas
    // must become 25 x 25 and fill the added area with background too.
    const GifFrame frame{.left = 5, .top = 5, .width = 20, .height = 20, .indices = indexRange(400, 7)};
    const std::vector<uint8_t> file = GifBuilder(10, 10, distinctTable(8), 3).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_EQ(holder.image.width, 25);
    EXPECT_EQ(holder.image.height, 25);
    expectComposed(holder.image, frame, distinctColor(3));
}

TEST(KImageHandlerGif, WithoutColorTablesIndicesAreGrey) {
    // With neither a global nor a local table, index i must decode to grey level i, checked at
    // both ends of the range and in between.
    const GifFrame frame{.width = 3, .height = 1, .indices = {0, 100, 255}};
    const std::vector<uint8_t> file = GifBuilder(3, 1).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_EQ(std::vector<uint32_t>(holder.image.pixels, holder.image.pixels + 3),
              (std::vector<uint32_t>{opaque(0, 0, 0), opaque(100, 100, 100), opaque(255, 255, 255)}));
}

TEST(KImageHandlerGif, LocalTableReplacesTheFirstEntries) {
    const GifFrame frame{.left = 1,
                         .width = 4,
                         .height = 4,
                         .localTable = {9, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6, 6},
                         .indices = indexRange(16, 8)};
    // Background index 1 shows the local table's entry.
    const std::vector<uint8_t> file = GifBuilder(6, 4, distinctTable(8), 1).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    // The local table has 4 entries and the global one 8. Indices 0 to 3 must take the local
    // colours while 4 to 7 keep the global ones.
    const uint32_t local[] = {opaque(9, 9, 9), opaque(8, 8, 8), opaque(7, 7, 7), opaque(6, 6, 6)};
    EXPECT_EQ(holder.image.pixels[0], local[1]);
    for (int32_t i = 0; i < 16; ++i) {
        const uint8_t index = frame.indices[i];
        const uint32_t expected = index < 4 ? local[index] : distinctColor(index);
        // The frame starts at x 1 on a canvas 6 wide: i = 5 is row 1, column 1 of the frame, so
        // canvas pixel 6 + 1 + 1 = 8.
        EXPECT_EQ(holder.image.pixels[(i / 4) * 6 + 1 + i % 4], expected) << i;
    }
}

TEST(KImageHandlerGif, InterlacedRowsLandInPassOrder) {
    std::vector<uint8_t> indices;
    // Row r is filled with index r, so a misplaced row shows its own number. GIF sends 10
    // interlaced rows in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, and the decoded image must have
    // them back from 0 to 9.
    for (uint8_t row = 0; row < 10; ++row) {
        indices.insert(indices.end(), {row, row, row});
    }
    const GifFrame frame{.width = 3, .height = 10, .interlaced = true, .indices = indices};
    const std::vector<uint8_t> file = GifBuilder(3, 10, distinctTable(16)).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    expectComposed(holder.image, frame, 0);
}

TEST(KImageHandlerGif, OnlyTheFirstImageAndNoTransparency) {
    // Index 2 is passed to graphicControl() and also used by this frame, yet it must come out in
    // its opaque table colour. The second frame is all 5, a colour the first doesn't contain, so
    // drawing it would be noticed.
    const GifFrame first{.width = 2, .height = 2, .indices = {1, 2, 3, 4}};
    const GifFrame second{.width = 2, .height = 2, .indices = {5, 5, 5, 5}};
    const std::vector<uint8_t> file =
            GifBuilder(2, 2, distinctTable(8))
                    .raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0})
                    .comment("made by a test")
                    .graphicControl(2)
                    .image(first)
                    .graphicControl(5)
                    .image(second)
                    .trailer()
                    .bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_FALSE(holder.image.hasAlpha);
    expectComposed(holder.image, first, 0);
}

TEST(KImageHandlerGif, LongStreamsWidenAndClearTheirCodes) {
    // The fixed seed gives the same 60,000 pixels on each run. About one in five is a random byte,
    // which keeps adding new LZW strings; the others change slowly and give long matches.
    std::mt19937 random(3);
    std::vector<uint8_t> indices(300 * 200);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<uint8_t>(random() % 5 == 0 ? random() : (i / 7) % 3);
    }
    const GifFrame frame{.width = 300, .height = 200, .indices = indices};
    const std::vector<uint8_t> file = GifBuilder(300, 200, distinctTable(256)).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    expectComposed(holder.image, frame, 0);
}

TEST(KImageHandlerGif, BrokenStreamsKeepWhatWasPlaced) {
    struct Case {
        std::string what;
        std::vector<uint8_t> codes;
        // A size of 2 makes 4 the clear code, 5 the end code and 6 the first free one, with codes
        // starting at 3 bits. In the first case the third pixel adds entry 7, so the next code is
        // 4 bits wide. In the second, 7 arrives while 6 is the next free code, so decoding stops
        // after one pixel. A size of 12 would need 13-bit codes, over the GIF limit of 12.
        int minimumCodeSize;
        std::vector<uint8_t> placed;  // indices of the first pixels; the rest shows the background
        std::string message;
    };
    // Each stream fills whole bytes and the file has no trailer, so nothing but these codes is read.
    const Case cases[] = {
            {"no end code", GifBuilder::packCodes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}}), 2, {1, 2, 3, 1}, ""},
            {"code beyond the next free",
             GifBuilder::packCodes({{4, 3}, {1, 3}, {7, 3}, {2, 3}, {2, 4}}),
             2,
             {1},
             "GIF: invalid LZW code"},
            // After a clear the fresh code 6 equals the next free code; the next 6 then makes entry 6
            // its own prefix, which the third 6 follows until the stack is full.
            {"prefix cycle",
             GifBuilder::packCodes({{4, 3}, {6, 3}, {6, 3}, {6, 3}, {0, 4}}),
             2,
             {6, 0, 0, 6},
             "GIF: stack overflow"},
            {"code size 0", {0x00}, 0, {}, "GIF: invalid LZW code size (0)"},
            {"code size 12", {0x00}, 12, {}, "GIF: invalid LZW code size (12)"},
    };
    for (const Case& c : cases) {
        CapturingLogSink log;
        // The codes are given directly and no indices are set, so the stream can hold sequences a
        // proper encoder wouldn't produce.
        const GifFrame frame{.width = 4, .height = 2, .minimumCodeSize = c.minimumCodeSize, .codeStream = c.codes};
        const std::vector<uint8_t> file = GifBuilder(4, 2, distinctTable(8), 7).image(frame).bytes();
        KImageBufferHolder holder;
        // A broken stream isn't a failed decode: the call returns true even when no pixel was
        // placed.
        ASSERT_TRUE(decode(file, holder)) << c.what;
        for (size_t i = 0; i < 8; ++i) {
            // Index 7 is the background and none of the streams places it, so an untouched pixel
            // can't be mistaken for a placed one.
            const uint32_t expected = i < c.placed.size() ? distinctColor(c.placed[i]) : distinctColor(7);
            EXPECT_EQ(holder.image.pixels[i], expected) << c.what << " pixel " << i;
        }
        if (c.message.empty()) {
            EXPECT_TRUE(log.lines().empty()) << c.what;
        } else {
            EXPECT_TRUE(log.contains(c.message)) << c.what << ": " << ::testing::PrintToString(log.lines());
        }
    }
}

TEST(KImageHandlerGif, ExtraPixelsStopAtTheLastRow) {
    const GifFrame frame{.left = 1, .top = 1, .width = 2, .height = 2, .indices = {1, 2, 3, 1}};
    std::vector<uint8_t> indices = frame.indices;
    // 44 pixels for a 2 x 2 frame. The surplus is all 6, which the frame itself doesn't use, so a
    // surplus pixel landing anywhere on the canvas would be seen.
    indices.insert(indices.end(), 40, 6);
    const GifFrame overlong{.left = 1,
                            .top = 1,
                            .width = 2,
                            .height = 2,
                            .minimumCodeSize = 3,
                            .codeStream = GifBuilder::encodeLzw(indices, 3)};
    const std::vector<uint8_t> file = GifBuilder(3, 3, distinctTable(8), 0).image(overlong).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    // Compared with the short frame, as overlong carries codes and no indices.
    expectComposed(holder.image, frame, distinctColor(0));
}

TEST(KImageHandlerGif, EmptyImageShowsTheBackground) {
    // A width of 0 leaves no place for the one pixel in the stream. The height of 3 still counts,
    // so the 2 x 2 screen grows to 2 x 3 and shows nothing but background.
    const GifFrame frame{.width = 0, .height = 3, .codeStream = GifBuilder::packCodes({{256, 9}, {1, 9}})};
    const std::vector<uint8_t> file = GifBuilder(2, 2, distinctTable(4), 2).image(frame).trailer().bytes();
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_EQ(holder.image.width, 2);
    EXPECT_EQ(holder.image.height, 3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(holder.image.pixels[i], distinctColor(2));
    }
}

TEST(KImageHandlerGif, FilesWithoutAnImageFail) {
    const GifFrame small{.width = 1, .height = 1, .indices = {0}};
    const GifFrame local{.width = 1, .height = 1, .localTable = distinctTable(4), .indices = {0}};
    // A screen without a table or image is 13 bytes, so dropping the last byte in the first case
    // leaves a header one byte short.
    const std::vector<uint8_t> header = GifBuilder(1, 1).bytes();
    // The file is complete apart from its first letter, so the signature alone must make it fail.
    std::vector<uint8_t> badSignature = GifBuilder(1, 1).image(small).trailer().bytes();
    badSignature[0] = 'J';
    // The image separator 0x2C needs 9 descriptor bytes after it and gets 5. The two extensions
    // below announce 5 and 4 data bytes and carry 2 each.
    const std::vector<uint8_t> cutDescriptor = GifBuilder(1, 1).raw({0x2C, 0, 0, 0, 0, 1}).bytes();
    const std::vector<uint8_t> cutExtension = GifBuilder(1, 1).raw({0x21, 0xFE, 5, 1, 2}).bytes();
    const std::vector<uint8_t> cutControl = GifBuilder(1, 1).raw({0x21, 0xF9, 4, 0, 0}).bytes();
    struct Case {
        std::string what;
        std::vector<uint8_t> file;
    };
    // The last case is otherwise well formed: 65535 x 65535 is 4,294,836,225 pixels, which still
    // fits in 32 unsigned bits but would take about 17 GB at 4 bytes each.
    const Case cases[] = {
            {"12 bytes", std::vector<uint8_t>(header.begin(), header.end() - 1)},
            {"signature", badSignature},
            {"global table past the end", GifBuilder(1, 1, distinctTable(64)).bytes()},
            {"trailer first", GifBuilder(1, 1, distinctTable(2)).trailer().raw(std::vector<uint8_t>(20, 0)).bytes()},
            {"nothing after the header", GifBuilder(1, 1).bytes()},
            {"unknown block", GifBuilder(1, 1).raw({0x99}).image(small).bytes()},
            {"descriptor cut", cutDescriptor},
            {"extension never ends", cutExtension},
            {"control extension cut", cutControl},
            {"local table past the end", GifBuilder(1, 1).image(local).bytes()},
            {"canvas too large", GifBuilder(65535, 65535).image(small).trailer().bytes()},
    };
    for (const Case& c : cases) {
        KImageBufferHolder holder;
        EXPECT_FALSE(decode(c.file, holder)) << c.what;
        // A failed decode must leave the holder without pixels, wherever in the file it stopped.
        EXPECT_EQ(holder.image.pixels, nullptr) << c.what;
    }
}

TEST(KImageHandlerGif, EncodingIsNotSupported) {
    CapturingLogSink log;
    KImageBufferHolder holder;
    // A valid 1 x 1 image, so the refusal can't be put down to the input; the output pointer must
    // stay null.
    holder.image.set(1, 1, false, new uint32_t[1]{0});
    KImageHandlerGif handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(handler.encode(bytes, size, holder.image, 90));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_TRUE(log.contains("GIF: encoding isn't supported"));
}

}  // namespace kimage_handler_gif_test
