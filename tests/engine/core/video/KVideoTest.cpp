/*
 * Plays small generated Theora clips through KVideo and checks which pictures reach its graphic,
 * with what pixels and at what clock time. A typical test writes a clip, opens it, moves the clock
 * by hand with moveClockTo and calls readFrame; the uploads recorded by a CapturingGraphic then
 * tell what was shown. Frames are decoded into a queue apart from readFrame, so a test that counts
 * on a single readFrame first waits with waitForQueue, while the others call readFrame repeatedly
 * through readUntilUploads. At the default settings a frame lasts 40 ms, so the times used lie 1
 * ms before or after multiples of 40.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VideoTestBase.h"
#include "engine/core/KEngineFiles.h"
#include "engine/core/image/KImagePixels.h"
#include "fixtures/VideoFixtures.h"
#include "support/ArchiveFixtures.h"

using demogen::TheoraSettings;

namespace {

// A channel byte of a pixel word (0 red, 1 green, 2 blue, 3 alpha).
uint32_t channel(uint32_t pixel, int index) {
    // Red is the lowest byte of the word and alpha the highest: index 2 shifts by 16 and so yields
    // blue.
    return (pixel >> (8 * index)) & 0xFF;
}

// Compares red, green and blue only; alpha is left to the caller. The tolerance takes up the
// rounding of lossy coding and of the colour conversion.
bool near(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t tolerance = 4) {
    const uint32_t expected[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        // The tolerance is added on either side rather than subtracted, because the values are
        // unsigned: 2 - 4 would wrap to a huge number. With an expected 179 and tolerance 4, 175
        // to 183 pass.
        if (channel(pixel, i) + tolerance < expected[i] || channel(pixel, i) > expected[i] + tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace

class KVideoTest : public VideoTestBase {};

// The name decides as well as the content: the same bytes are refused as .avi and accepted as
// .OGG, so the extension is matched without regard to case. The size reads 0 before opening, after
// a refused open and after closing.
TEST_F(KVideoTest, OnlyOggFilesThatExistOpen) {
    const std::string clip = writeClip("clip.ogv", TheoraSettings{}, 2);
    KVideo video;
    EXPECT_EQ(video.getFrameWidth(), 0.0f);
    // Reading without an open file must do nothing, as a scene may call it on a video that never
    // opened.
    video.readFrame();
    EXPECT_FALSE(video.hasFrame());
    EXPECT_FALSE(video.openVideo(write("clip.avi", fixtures::readBytes(clip)).c_str(), false, nullptr, nullptr, false,
                                 false));
    EXPECT_FALSE(video.openVideo(folder.file("missing.ogv").c_str(), false, nullptr, nullptr, false, false));
    EXPECT_EQ(video.getFrameWidth(), 0.0f);
    ASSERT_TRUE(video.openVideo(write("CLIP.OGG", fixtures::readBytes(clip)).c_str(), false, nullptr, nullptr, false,
                                false));
    EXPECT_EQ(video.getFrameWidth(), 64.0f);
    EXPECT_EQ(video.getFrameHeight(), 48.0f);
    video.closeVideo();
    EXPECT_EQ(video.getFrameWidth(), 0.0f);
    EXPECT_EQ(video.getGraphic(), nullptr);
}

// A Theora frame is coded in whole 16x16 blocks, and the picture is a rectangle within it. One
// case moves that rectangle down by 8 rows, the other gives it an odd width, where the last column
// has only half of a 4:2:0 chroma sample's pair.
TEST_F(KVideoTest, OnlyThePictureInsideTheCodedFrameIsConverted) {
    struct Case {
        const char* name;
        TheoraSettings settings;
        std::string message;
    };
    TheoraSettings offset;
    offset.frameWidth = 64;
    offset.frameHeight = 48;
    offset.pictureWidth = 64;
    offset.pictureHeight = 40;
    offset.pictureY = 8;
    TheoraSettings odd;
    odd.frameWidth = 48;
    odd.frameHeight = 32;
    odd.pictureWidth = 33;
    odd.pictureHeight = 32;
    const Case cases[] = {{"offset", offset, "frame content is 64x40 with offset (0,8)."},
                          {"odd width", odd, "frame content is 33x32 with offset (0,0)."}};
    for (const Case& c : cases) {
        // Black inside the picture, white outside it.
        const TheoraSettings& s = c.settings;
        demogen::TheoraFrame frame = demogen::solidFrame(s, 235, 128, 128);
        // Only brightness has to change, as chroma 128 is neutral for black and white alike. In
        // the offset case rows 8 to 47 turn black and rows 0 to 7 stay white.
        for (uint32_t y = s.pictureY; y < s.pictureY + s.pictureHeight; ++y) {
            for (uint32_t x = s.pictureX; x < s.pictureX + s.pictureWidth; ++x) {
                frame.y[y * s.frameWidth + x] = 16;
            }
        }
        const std::string path = write("picture.ogv", fixtures::theoraFile({frame}, s));
        KVideo video;
        ASSERT_TRUE(video.openVideo(path.c_str(), true, nullptr, nullptr, false, false)) << c.name;
        EXPECT_TRUE(log.contains("KVideo: " + path + ": " + c.message)) << c.name;
        EXPECT_EQ(video.getFrameWidth(), static_cast<float>(s.pictureWidth)) << c.name;
        readUntilUploads(video, 1);
        const CapturingGraphic::Upload& upload = picture(video).uploads.at(0);
        EXPECT_EQ(upload.width, static_cast<int32_t>(s.pictureWidth)) << c.name;
        EXPECT_EQ(upload.height, static_cast<int32_t>(s.pictureHeight)) << c.name;
        // Without a companion video the picture is opaque: the upload asks for no alpha, and the
        // loop below expects 255 in each pixel.
        EXPECT_FALSE(upload.useAlpha);
        // Dark on average: the white rows or columns outside the picture would show.
        uint64_t red = 0;
        for (const uint32_t pixel : upload.pixels) {
            red += channel(pixel, 0);
            ASSERT_EQ(channel(pixel, 3), 255u);
        }
        // The limit leaves room for coding noise at the edge. In the offset case a crop that began
        // at row 0 would take in 8 white rows of 40, an average of about 51.
        EXPECT_LT(red / upload.pixels.size(), 25u) << c.name;
    }
}

// Runs once for each value of openVideo's second argument; the timing must be the same for both.
TEST_F(KVideoTest, FramesAreShownAtTheirTimes) {
    for (const bool whole : {false, true}) {
        const std::string path = writeClip("timed.ogv", TheoraSettings{}, 6);
        KVideo video;
        ASSERT_TRUE(video.openVideo(path.c_str(), whole, nullptr, nullptr, false, false));
        // The clock is not set back between the two passes, so the second starts where the first
        // left it and its frame times have to count from here.
        const int32_t start = clockTime;
        // With all six frames decoded, the single readFrame calls below depend on the clock alone
        // and not on the decoder's speed.
        waitForQueue(video, 6);
        video.readFrame();
        EXPECT_TRUE(video.hasFrame());
        EXPECT_EQ(shownIndices(video), std::vector<int32_t>{0});
        // Frame i shows from i / 25 s on.
        for (int32_t i = 1; i < 6; ++i) {
            moveClockTo(start + 40 * i - 1);
            video.readFrame();
            EXPECT_EQ(lastShownIndex(video), i - 1) << "not yet " << i;
            moveClockTo(start + 40 * i + 1);
            video.readFrame();
            EXPECT_EQ(lastShownIndex(video), i) << "due " << i;
        }
        // Showing the last frame is not yet the end; that takes further readFrame calls, and they
        // must not upload anything more.
        EXPECT_FALSE(video.isEndReached());
        readUntilEnd(video);
        EXPECT_EQ(picture(video).uploads.size(), 6u) << "the last frame was shown and the data has ended";
    }
}

// The queue holds eight frames, and those already in it are shown however late they are. Dropping
// happens only where the decoder picks the next frame for a freed slot.
TEST_F(KVideoTest, LateFramesAreDropped) {
    const std::string path = writeClip("late.ogv", TheoraSettings{}, 40);
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false));
    waitForQueue(video, 8);
    // Each shown frame frees one slot, which the decoder fills with the first frame that ends at
    // or after the time of that readFrame: frame 8 (ends 0.36 s) after 0.3 s, frame 15 (0.64 s)
    // after 0.61 s, frame 22 (0.92 s) after 0.91 s. The frames between are dropped.
    for (const int32_t time : {300, 610, 910}) {
        moveClockTo(time);
        video.readFrame();
        // The slot must be refilled before the clock moves on, or the decoder would choose by the
        // later time and frame 8 or 15 might be skipped.
        waitForQueue(video, 8);
    }
    // Three frames were shown in the loop and eight are still queued, which makes 11.
    readUntilUploads(video, 11);
    // One more call shows nothing new: the frame after 22 is due from 0.92 s and the clock stands
    // at 0.91 s.
    video.readFrame();
    EXPECT_EQ(shownIndices(video), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 22}));
}

TEST_F(KVideoTest, AVideoThatDoesNotLoopEndsAndPlaysAgainAfterRewind) {
    const std::string path = writeClip("short.ogv", TheoraSettings{}, 3);
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false));
    waitForQueue(video, 3);
    for (int32_t i = 0; i < 3; ++i) {
        moveClockTo(40 * i + 1);
        readUntilUploads(video, static_cast<size_t>(i + 1));
    }
    readUntilEnd(video);

    video.rewind();
    EXPECT_FALSE(video.isEndReached());
    // The last picture stays available after the rewind, so there is something to draw until frame
    // 0 is decoded again.
    EXPECT_TRUE(video.hasFrame());
    waitForQueue(video, 3);
    video.readFrame();
    EXPECT_EQ(shownIndices(video), (std::vector<int32_t>{0, 1, 2, 0})) << "from the first frame, on a new clock";
    moveClockTo(clockTime + 39);
    video.readFrame();
    // Three uploads from the first run and frame 0 again make four. At 39 ms on the new clock
    // frame 1 is not due; the 2 ms added next take it to 41.
    EXPECT_EQ(picture(video).uploads.size(), 4u);
    moveClockTo(clockTime + 2);
    readUntilUploads(video, 5);
    EXPECT_EQ(lastShownIndex(video), 1);
}

TEST_F(KVideoTest, ALoopingVideosClockJumpsBackByItsLength) {
    const std::string path = writeClip("loop.ogv", TheoraSettings{}, 4);
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, true, false));
    // The file has only four frames, so a full queue of eight shows that the decoder starts the
    // next pass by itself, before the first has been shown.
    waitForQueue(video, 8);
    std::vector<int32_t> expected;
    // Three passes of 160 ms: every frame of every loop shows at its time from the loop's start.
    for (int32_t i = 0; i < 12; ++i) {
        // Frame 0 of the first pass is due at once and has no earlier moment to check. For i = 5
        // the clock goes to 199 ms, where five uploads are expected, then to 201 ms, where frame 1
        // of the second pass (5 % 4) follows.
        if (i > 0) {
            moveClockTo(40 * i - 1);
            video.readFrame();
            EXPECT_EQ(picture(video).uploads.size(), static_cast<size_t>(i)) << "early at " << i;
        }
        moveClockTo(40 * i + 1);
        readUntilUploads(video, static_cast<size_t>(i + 1));
        expected.push_back(i % 4);
    }
    EXPECT_EQ(shownIndices(video), expected);
    EXPECT_FALSE(video.isEndReached());
}

TEST_F(KVideoTest, ASlowFrameRatePlaysAtItsRealRate) {
    TheoraSettings settings;
    // One frame every two seconds: a rate kept as a whole number would come out as 0 here. Frame 1
    // is not shown at 1999 ms but is at 2001 ms.
    settings.fpsNumerator = 1;
    settings.fpsDenominator = 2;
    const std::string path = writeClip("slow.ogv", settings, 3);
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false));
    waitForQueue(video, 3);
    video.readFrame();
    for (int32_t i = 1; i < 3; ++i) {
        moveClockTo(2000 * i - 1);
        video.readFrame();
        EXPECT_EQ(lastShownIndex(video), i - 1);
        moveClockTo(2000 * i + 1);
        readUntilUploads(video, static_cast<size_t>(i + 1));
        EXPECT_EQ(lastShownIndex(video), i);
    }
}

// Brightness is the same everywhere, so differences between the quarters come from the chroma
// planes alone.
TEST_F(KVideoTest, ChromaFollowsTheFilesSubsampling) {
    struct Case {
        const char* name;
        demogen::ChromaSampling sampling;
    };
    const Case cases[] = {{"4:2:0", demogen::ChromaSampling::yuv420},
                          {"4:2:2", demogen::ChromaSampling::yuv422},
                          {"4:4:4", demogen::ChromaSampling::yuv444}};
    for (const Case& c : cases) {
        TheoraSettings settings;
        settings.frameWidth = 64;
        settings.frameHeight = 64;
        settings.sampling = c.sampling;
        // Left and top quarters one colour (Y 126, Cb 100, Cr 160), the rest another (Cb 160,
        // Cr 100): read as 4:2:0, the other formats' pixels at three quarters would show the first.
        demogen::TheoraFrame frame = demogen::solidFrame(settings, 126, 160, 100);
        const uint32_t width = demogen::chromaWidth(settings);
        const uint32_t height = demogen::chromaHeight(settings);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                // Halving the plane's own size puts the colour edge at pixel 32 in both directions
                // for each format, although the planes differ in size.
                if (x < width / 2 && y < height / 2) {
                    frame.cb[y * width + x] = 100;
                    frame.cr[y * width + x] = 160;
                }
            }
        }
        const std::string path = write("chroma.ogv", fixtures::theoraFile({frame}, settings));
        KVideo video;
        ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false)) << c.name;
        readUntilUploads(video, 1);
        const std::vector<uint32_t>& pixels = picture(video).uploads.at(0).pixels;
        // Y 126, Cb 100, Cr 160 gives 179, 113, 71; Cb 160, Cr 100 gives 83, 138, 192.
        const auto at = [&pixels](int32_t x, int32_t y) {
            return pixels[static_cast<size_t>(y * 64 + x)];
        };
        EXPECT_TRUE(near(at(8, 8), 179, 113, 71)) << c.name << std::hex << " " << at(8, 8);
        // The points lie well away from the edge at 32, so blending between neighbouring chroma
        // samples cannot reach them. (48, 8) tests the horizontal scale, (8, 48) the vertical one
        // and (48, 48) both.
        for (const auto& [x, y] : {std::pair{48, 48}, std::pair{8, 48}, std::pair{48, 8}}) {
            EXPECT_TRUE(near(at(x, y), 83, 138, 192))
                    << c.name << " at " << x << "," << y << std::hex << " " << at(x, y);
        }
    }
}

TEST_F(KVideoTest, ACompanionsBrightnessBecomesTheAlpha) {
    TheoraSettings settings;
    settings.frameWidth = 32;
    settings.frameHeight = 32;
    // Both colour frames are identical, so only the alpha can tell the two merged pictures apart.
    // The companion's brightness 16 becomes alpha 0 and 235 becomes 255.
    const std::vector<demogen::TheoraFrame> colour(2, demogen::solidFrame(settings, 126, 100, 160));
    const std::vector<demogen::TheoraFrame> grey = {demogen::solidFrame(settings, 16, 128, 128),
                                                    demogen::solidFrame(settings, 235, 128, 128)};
    const std::string colourPath = write("scene.ogv", fixtures::theoraFile(colour, settings));
    const std::string alphaPath = write("scene_.ogv", fixtures::theoraFile(grey, settings));

    KVideo alpha;
    ASSERT_TRUE(alpha.openVideo(alphaPath.c_str(), false, nullptr, nullptr, false, false));
    // Decoded as colour before it becomes a companion: those pictures must not reach the merge.
    waitForQueue(alpha, 2);
    // Declared after its companion and therefore destroyed before it, so the pointer given to
    // openVideo stays valid for the video's whole life.
    KVideo video;
    ASSERT_TRUE(video.openVideo(colourPath.c_str(), false, &alpha, nullptr, false, false));
    for (int pass = 0; pass < 2; ++pass) {
        waitForQueue(alpha, 2);
        waitForQueue(video, 2);
        // Uploads pile up over the passes: 0 before the first, 2 before the second.
        const size_t before = picture(video).uploads.size();
        const int32_t start = clockTime;
        readUntilUploads(video, before + 1);
        moveClockTo(start + 41);
        readUntilUploads(video, before + 2);
        const std::vector<CapturingGraphic::Upload>& uploads = picture(video).uploads;
        for (size_t i = before; i < before + 2; ++i) {
            EXPECT_TRUE(uploads[i].useAlpha);
            const uint32_t expectedAlpha = i == before ? 0 : 255;
            for (const uint32_t pixel : uploads[i].pixels) {
                ASSERT_EQ(channel(pixel, 3), expectedAlpha) << "pass " << pass << " frame " << i - before;
                // The colour is expected unchanged even where alpha is 0, so it is not multiplied
                // by the alpha.
                ASSERT_TRUE(near(pixel, 179, 113, 71)) << std::hex << pixel;
            }
        }
        readUntilEnd(video);
        EXPECT_TRUE(picture(alpha).uploads.empty()) << "the companion shows nothing itself";
        // Rewinding the video rewinds its companion.
        video.rewind();
        EXPECT_FALSE(video.isEndReached());
    }
}

// Each file is a good clip with one thing spoilt. A refused open must name its reason in the log
// and leave the video as if nothing had been opened.
TEST_F(KVideoTest, DamagedFilesAreRefusedWithTheirMessage) {
    const std::string good = fixtures::theoraFile(fixtures::indexedFrames(TheoraSettings{}, 2), TheoraSettings{});
    // The Theora identification header's fields, from the start of its packet.
    const auto changeIdentification = [&good](const std::vector<std::pair<size_t, uint8_t>>& bytes) {
        // Only the first page is changed, as it holds the identification header and its body
        // begins with that packet; offsets into the packet are thus offsets into the body.
        return fixtures::changePages(good, [&bytes](int32_t index, std::string& body) {
            for (const auto& [at, value] : bytes) {
                if (index == 0) {
                    body[at] = static_cast<char>(value);
                }
            }
        });
    };
    // Overwrites the last character of the first match in each page, which keeps the page's
    // length.
    const auto renameHeader = [&good](const std::string& magic) {
        return fixtures::changePages(good, [&magic](int32_t, std::string& body) {
            const size_t at = body.find(magic);
            if (at != std::string::npos) {
                body[at + magic.size() - 1] = 'X';
            }
        });
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // Header numbers are big-endian. In the oversized case bytes 10 to 13 give 0xFFFF blocks of 16
    // pixels each way, 65535 * 16 = 1048560, and bytes 14 to 19 give a picture of 0x0FFFF0 =
    // 1048560 each way. The picture thus fits its frame, and the refusal comes from the size limit
    // rather than from the header parser.
    const Case cases[] = {
            {"cut inside the headers", good.substr(0, 600), "end of file while searching for codec headers, ERROR"},
            {"a damaged comment header", renameHeader("\x81theora"),
             "error parsing Theora stream headers; corrupt stream?"},
            {"frame rate 0/1", changeIdentification({{22, 0}, {23, 0}, {24, 0}, {25, 0}}),
             "error parsing Theora stream headers; corrupt stream?"},
            {"frame rate 25/0", changeIdentification({{26, 0}, {27, 0}, {28, 0}, {29, 0}}),
             "error parsing Theora stream headers; corrupt stream?"},
            {"a frame of 1048560 x 1048560",
             changeIdentification({{10, 0xFF},
                                   {11, 0xFF},
                                   {12, 0xFF},
                                   {13, 0xFF},
                                   {14, 0x0F},
                                   {15, 0xFF},
                                   {16, 0xF0},
                                   {17, 0x0F},
                                   {18, 0xFF},
                                   {19, 0xF0}}),
             "frame of 1048560x1048560 is larger than a picture may be, ERROR"},
    };
    for (const Case& c : cases) {
        const std::string path = write("damaged.ogv", c.bytes);
        // The cases share one path and three of them share one message, so a line left from the
        // case before could satisfy the check.
        log.clear();
        KVideo video;
        EXPECT_FALSE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false)) << c.name;
        EXPECT_TRUE(log.contains("KVideo: " + path + ": " + c.message)) << c.name;
        EXPECT_EQ(video.getFrameWidth(), 0.0f) << c.name;
        EXPECT_EQ(video.getGraphic(), nullptr) << c.name;
    }
}

// Lacking streams is a warning and not a failure: openVideo returns true, yet there is no size and
// no frame.
TEST_F(KVideoTest, AFileWithNeitherStreamOpensAndHasEnded) {
    const std::string path = write("empty.ogv", "not an ogg file at all");
    KVideo video;
    EXPECT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false));
    EXPECT_TRUE(log.contains("KVideo: " + path + ": no video stream found, WARNING"));
    EXPECT_EQ(video.getFrameWidth(), 0.0f);
    video.readFrame();
    EXPECT_FALSE(video.hasFrame());
    EXPECT_TRUE(video.isEndReached()) << "a scene waiting for its end goes on";
}

TEST_F(KVideoTest, AVideoInAZipArchivePlaysToItsEnd) {
    const std::string bytes = fixtures::theoraFile(fixtures::indexedFrames(TheoraSettings{}, 5), TheoraSettings{});
    const std::string archive = folder.file("videos.zip");
    ASSERT_TRUE(fixtures::writeZip(archive, {{"clips/zipped.ogv", bytes, 6}}));
    ASSERT_EQ(KEngineFiles::addArchive(archive, 0, nullptr), KEngineFiles::kOk);
    KVideo video;
    // The clip is opened by its entry name in the archive; no file of that name was written to the
    // folder.
    ASSERT_TRUE(video.openVideo("clips/zipped.ogv", false, nullptr, nullptr, false, false));
    // The clock goes to 1, 41, 81, 121 and 161 ms, so one further frame falls due in each round
    // and none is late enough to be dropped.
    for (int32_t i = 0; i < 5; ++i) {
        moveClockTo(40 * i + 1);
        readUntilUploads(video, static_cast<size_t>(i + 1));
    }
    readUntilEnd(video);
    EXPECT_EQ(shownIndices(video), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}
