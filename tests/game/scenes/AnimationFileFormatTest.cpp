/*
 * Checks the two forms of a key frame animation: .anm text, read by ReadAnmText, and .bnm bytes,
 * read by ReadBnmBytes and written by WriteBnmBytes. Text cases go through ParseAnm, or through
 * Anm where reading must succeed, and expected bytes are put together by hand with Bytes. Both
 * readers must report damaged input and leave the entry they were given untouched. The last test
 * reads text made by the separate writer of the demo content.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demogen/AnmWriter.h"
#include "game/scenes/AnimationFileFormat.h"

namespace {

// Parses the text as an .anm file.
bool ParseAnm(const std::string& text, CAnimationCacheEntry& data) {
    // The stream reads straight from this copy, so it has to live until fclose; fmemopen also
    // takes a non-const buffer.
    std::string copy = text;
    FILE* const file = fmemopen(copy.data(), copy.size(), "r");
    const bool read = Lark::ReadAnmText(file, data);
    std::fclose(file);
    return read;
}

std::string Repeat(std::string head, const std::string& line, int count) {
    for (int i = 0; i < count; ++i) {
        head += line;
    }
    return head;
}

CAnimationCacheEntry Anm(const std::string& text) {
    CAnimationCacheEntry data;
    // A failed read marks the test as failed but does not stop it; the entry is returned either
    // way.
    EXPECT_TRUE(ParseAnm(text, data)) << text;
    return data;
}

// Little-endian fields, written by hand so the layout is checked independently of the writer.
class Bytes {
public:
    Bytes& F(float value) { return Put(&value, 4); }
    Bytes& I(int32_t value) { return Put(&value, 4); }
    std::string text;

private:
    Bytes& Put(const void* value, size_t size) {
        // Copies the value as it lies in memory, which is little-endian only when the machine
        // running the test is.
        text.append(static_cast<const char*>(value), size);
        return *this;
    }
};

TEST(AnimationFileFormat, KeyFrameLinesTakeTheirFieldsByWordCount) {
    struct Case {
        const char* line;
        CAnimationFrame expected;
    };
    // Fewer than two words leave all defaults. The third word is an angle turned the other way
    // round, kept within a circle: 90 gives 270, -90 gives 90, and 0 stays 0. Scale needs both its
    // words, so a fourth word alone is ignored; the sixth is alpha, and more are ignored. Text
    // without a number reads as 0, and "1.5y" as 1.5.
    const std::vector<Case> cases = {
            {"", {}},
            {"0.5", {}},
            {"0.25 0.75", {0.25f, 0.75f, 1, 1, 0, 1, {}}},
            {"0.5 0.5 90", {0.5f, 0.5f, 1, 1, 270, 1, {}}},
            {"0.5 0.5 -90 2", {0.5f, 0.5f, 1, 1, 90, 1, {}}},
            {"0.1 0.2 0 2 3", {0.1f, 0.2f, 2, 3, 0, 1, {}}},
            {"0.1 0.2 30 2 3 0.5", {0.1f, 0.2f, 2, 3, 330, 0.5f, {}}},
            {"0.1 0.2 30 2 3 0.5 9 9", {0.1f, 0.2f, 2, 3, 330, 0.5f, {}}},
            {"x 1.5y", {0, 1.5f, 1, 1, 0, 1, {}}},
            {"1  2", {1, 2, 1, 1, 0, 1, {}}},
    };
    for (const Case& c : cases) {
        // The first line is the number of key frames minus one, so "0" announces the single frame
        // under test; 20 is the frame rate.
        const CAnimationCacheEntry data = Anm(std::string("0\n20\n") + c.line + "\n");
        ASSERT_EQ(data.frames.size(), 1u) << c.line;
        const CAnimationFrame& frame = data.frames[0];
        EXPECT_FLOAT_EQ(frame.x, c.expected.x) << c.line;
        EXPECT_FLOAT_EQ(frame.y, c.expected.y) << c.line;
        EXPECT_FLOAT_EQ(frame.scaleX, c.expected.scaleX) << c.line;
        EXPECT_FLOAT_EQ(frame.scaleY, c.expected.scaleY) << c.line;
        EXPECT_FLOAT_EQ(frame.angle, c.expected.angle) << c.line;
        EXPECT_FLOAT_EQ(frame.alpha, c.expected.alpha) << c.line;
    }
}

TEST(AnimationFileFormat, HeaderLinesAndMissingLines) {
    // "2" announces three frames but only two lines follow.
    CAnimationCacheEntry data = Anm("2\n24\n0 0\n0.5 0.5\n");
    EXPECT_FLOAT_EQ(data.fps, 24);
    ASSERT_EQ(data.frames.size(), 3u);
    EXPECT_FLOAT_EQ(data.frames[1].x, 0.5f);
    EXPECT_FLOAT_EQ(data.frames[2].x, 0);  // missing line: defaults
    EXPECT_EQ(data.triangleCount, 0);

    // The converted mark before the count, also alone on a line, and blank lines skipped.
    EXPECT_EQ(Anm("b1\r\n\r\n15\r\n0.1 0\r\n0.2 0\r\n").frames.size(), 2u);
    EXPECT_EQ(Anm("b\n\n1\n15\n0.1 0\n0.2 0\n").frames.size(), 2u);
    EXPECT_FLOAT_EQ(Anm("b\n\n1\n15\n0.1 0\n0.2 0\n").frames[1].x, 0.2f);

    // A negative count gives no frames; an empty file one default frame and fps 0.
    EXPECT_TRUE(Anm("-1\n15\n").frames.empty());
    data = Anm("");
    EXPECT_EQ(data.frames.size(), 1u);
    EXPECT_FLOAT_EQ(data.fps, 0);
}

// After the key frames come the triangle count, three texture points per triangle and then three
// corners per triangle for each frame in turn. A point line must have exactly two words.
TEST(AnimationFileFormat, MeshLines) {
    const CAnimationCacheEntry data =
            Anm("1\n15\n0 0\n0 0\n"
                "1\n"
                "0 0\n1 0\n0.5 1 7\n"          // the third point has three words: (0, 0)
                "0.1 0.1\n0.2 0.1\n0.1 0.2\n"  // frame 0
                "0.3 0.3\n0.4 0.3\n");         // frame 1, its last corner missing
    EXPECT_EQ(data.triangleCount, 1);
    ASSERT_EQ(data.texturePoints.size(), 3u);
    EXPECT_FLOAT_EQ(data.texturePoints[1].x, 1);
    EXPECT_FLOAT_EQ(data.texturePoints[2].x, 0);
    EXPECT_FLOAT_EQ(data.texturePoints[2].y, 0);
    ASSERT_EQ(data.frames[0].corners.size(), 3u);
    ASSERT_EQ(data.frames[1].corners.size(), 3u);
    EXPECT_FLOAT_EQ(data.frames[0].corners[2].y, 0.2f);
    EXPECT_FLOAT_EQ(data.frames[1].corners[1].x, 0.4f);
    // The corner list has its full size even though the line is missing; the gap is filled with
    // zeros.
    EXPECT_FLOAT_EQ(data.frames[1].corners[2].x, 0);
}

// The last text is within the limits on frames and triangles taken singly, but 100 frames of
// 50,000 triangles with 3 corners make 15,000,000 corners.
TEST(AnimationFileFormat, CountsBeyondTheLimitsFailAndChangeNothing) {
    const std::vector<std::string> damaged = {
            "100000\n15\n",                                // 100,001 key frames
            "2147483647\n15\n",                            // the count plus one would overflow
            "0\n15\n0 0\n100001\n",                        // triangles
            Repeat("99\n15\n", "0 0\n", 100) + "50000\n",  // corners in all frames together
    };
    for (const std::string& text : damaged) {
        CAnimationCacheEntry data;
        // A mark that must survive the failed read.
        data.fps = 7;
        EXPECT_FALSE(ParseAnm(text, data)) << text.substr(0, 20);
        EXPECT_FLOAT_EQ(data.fps, 7);
        EXPECT_TRUE(data.frames.empty());
    }
    // The largest count that is still accepted: 99,999 plus one.
    EXPECT_EQ(Anm("99999\n15\n").frames.size(), 100000u);
}

// The order is rate, triangle count and frame count; then per frame x, y, both scales, angle,
// alpha, corner count and corners; last the texture points behind their own count. Here that makes
// 12 + 2 * 52 + 28 = 144 bytes.
TEST(AnimationFileFormat, BnmLayoutIsTheTableAndRoundTrips) {
    const CAnimationCacheEntry data =
            Anm("1\n12.5\n0.1 0.2 90 2 3 0.5\n0.3 0.4\n1\n0 0\n1 0\n0 1\n"
                "0.1 0.1\n0.2 0.1\n0.1 0.2\n0.5 0.5\n0.6 0.5\n0.5 0.6\n");
    Bytes expected;
    expected.F(12.5f).I(1).I(2);
    // The angle is stored as it is kept in memory: the text's 90 has already become 270 and is not
    // turned again.
    expected.F(0.1f).F(0.2f).F(2).F(3).F(270).F(0.5f).I(3).F(0.1f).F(0.1f).F(0.2f).F(0.1f).F(0.1f).F(0.2f);
    expected.F(0.3f).F(0.4f).F(1).F(1).F(0).F(1).I(3).F(0.5f).F(0.5f).F(0.6f).F(0.5f).F(0.5f).F(0.6f);
    expected.I(3).F(0).F(0).F(1).F(0).F(0).F(1);
    const std::string bytes = Lark::WriteBnmBytes(data);
    EXPECT_EQ(bytes, expected.text);

    CAnimationCacheEntry back;
    ASSERT_TRUE(Lark::ReadBnmBytes(bytes, back));
    // Comparing the bytes written again covers each stored field at once.
    EXPECT_EQ(Lark::WriteBnmBytes(back), bytes);
    EXPECT_EQ(back.triangleCount, 1);
    EXPECT_FLOAT_EQ(back.frames[1].corners[2].y, 0.6f);
}

TEST(AnimationFileFormat, DamagedBnmFailsAndChangesNothing) {
    const CAnimationCacheEntry data = Anm("1\n15\n0 0\n1 1\n1\n0 0\n1 0\n0 1\n0 0\n0 0\n0 0\n1 1\n1 1\n1 1\n");
    const std::string good = Lark::WriteBnmBytes(data);
    std::vector<std::string> damaged;
    // Each proper beginning of a good file, from no bytes up to one byte short, must be refused.
    for (size_t length = 0; length < good.size(); ++length) {
        damaged.push_back(good.substr(0, length));
    }
    // Bytes left over after the last field are an error too.
    damaged.push_back(good + "x");
    damaged.push_back(Bytes().F(15).I(0).I(1000000000).text);                  // frames beyond what remains
    damaged.push_back(Bytes().F(15).I(-1).I(0).I(0).text);                     // negative triangles
    damaged.push_back(Bytes().F(15).I(0).I(-1).I(0).text);                     // negative frames
    damaged.push_back(Bytes().F(15).I(1).I(0).I(2).F(0).F(0).F(0).F(0).text);  // 2 points, not 3
    // One frame with a single corner, although the header says there are no triangles.
    damaged.push_back(Bytes().F(15).I(0).I(1).F(0).F(0).F(1).F(1).F(0).F(1).I(1).F(0).F(0).I(0).text);
    for (const std::string& bytes : damaged) {
        CAnimationCacheEntry out;
        out.fps = 3;
        EXPECT_FALSE(Lark::ReadBnmBytes(bytes, out)) << bytes.size();
        EXPECT_FLOAT_EQ(out.fps, 3);
        EXPECT_TRUE(out.frames.empty());
    }
    CAnimationCacheEntry empty;
    // Zero frames and zero triangles are valid as long as the counts are all there.
    EXPECT_TRUE(Lark::ReadBnmBytes(Bytes().F(15).I(0).I(0).I(0).text, empty));
    EXPECT_TRUE(empty.frames.empty());
}

// The demo content's own writer, written apart from this reader, as a second source of files.
TEST(AnimationFileFormat, ReadsWhatTheDemoContentWriterWrites) {
    demogen::Animation written;
    written.framesPerSecond = 12;
    // One key frame for each possible word count, 2 to 6, so each shape of line is read once.
    for (int32_t words = 2; words <= 6; ++words) {
        written.frames.push_back({0.125 * words, -0.5, 30.0 * words, 1.5, 0.75, 0.25, words});
    }
    written.meshUv = {{0, 0}, {1, 0}, {0, 1}};
    for (size_t frame = 0; frame < written.frames.size(); ++frame) {
        const double x = 0.01 * static_cast<double>(frame);
        written.meshFrames.push_back({{x, 0}, {x + 0.1, 0}, {x, 0.1}});
    }
    const CAnimationCacheEntry data = Anm(demogen::writeAnm(written));
    EXPECT_FLOAT_EQ(data.fps, 12);
    ASSERT_EQ(data.frames.size(), 5u);
    for (size_t i = 0; i < data.frames.size(); ++i) {
        const demogen::AnmKeyFrame& source = written.frames[i];
        const CAnimationFrame& frame = data.frames[i];
        EXPECT_FLOAT_EQ(frame.x, static_cast<float>(source.x)) << i;
        EXPECT_FLOAT_EQ(frame.y, -0.5f) << i;
        // Fields beyond the word count must come back as defaults although the source holds values
        // for them. With 3 words the angle is 90 and reads as 270; with 2 words it is 0.
        EXPECT_FLOAT_EQ(frame.angle, source.words >= 3 ? 360 - static_cast<float>(source.angle) : 0) << i;
        EXPECT_FLOAT_EQ(frame.scaleX, source.words >= 5 ? 1.5f : 1) << i;
        EXPECT_FLOAT_EQ(frame.alpha, source.words >= 6 ? 0.25f : 1) << i;
        ASSERT_EQ(frame.corners.size(), 3u);
        // Compared with a tolerance, as the value has passed through decimal text and a float.
        EXPECT_NEAR(frame.corners[1].x, 0.01 * static_cast<double>(i) + 0.1, 1e-6) << i;
    }
    EXPECT_EQ(data.triangleCount, 1);
    EXPECT_FLOAT_EQ(data.texturePoints[2].y, 1);
}

}  // namespace
