/*
 * Converts key-frame animations between files and memory: text and binary are read, binary is
 * written. The text reader goes line by line and is lenient about missing words, while the binary
 * reader insists that counts and size match exactly. Both check counts against the limits before
 * they allocate for them, and fill a local entry that is moved out at the end. The writer and the
 * binary reader share one field order, so a change to either must be made in both.
 */
#include "game/scenes/AnimationFileFormat.h"

#include <bit>
#include <cstring>
#include <vector>

#include "game/app/maths/GameMaths.h"
#include "game/app/text/GameTextUtils.h"

namespace Lark {

namespace {

// Values are copied to and from the file as raw bytes without swapping, so another byte order
// would read and write wrong numbers.
static_assert(std::endian::native == std::endian::little, "the .bnm layout is the machine's own");

// Two words give the pair; any other count (0, 0).
CFloatPoint ReadPairLine(FILE* file) {
    std::vector<std::string> words;
    SplitWords(ReadTextLine(file), words);
    if (words.size() != 2) {
        return {};
    }
    return {ReadDecimalFloat(words[0]), ReadDecimalFloat(words[1])};
}

CAnimationFrame ReadKeyFrameLine(FILE* file) {
    std::vector<std::string> words;
    SplitWords(ReadTextLine(file), words);
    const size_t count = words.size();
    CAnimationFrame frame;
    if (count >= 2) {
        frame.x = ReadDecimalFloat(words[0]);
        frame.y = ReadDecimalFloat(words[1]);
    }
    if (count >= 3) {
        // The sign turns round before wrapping: 30 in the text is stored as 330.
        frame.angle = WrapAngle360(-ReadDecimalFloat(words[2]));
    }
    if (count >= 5) {
        frame.scaleX = ReadDecimalFloat(words[3]);
        frame.scaleY = ReadDecimalFloat(words[4]);
    }
    if (count >= 6) {
        frame.alpha = ReadDecimalFloat(words[5]);
    }
    return frame;
}

// The count line at the start: a converted file carries a "b" before the original first byte. A
// converted file whose original started with line breaks has the "b" alone on its first line.
int32_t ReadFrameCountLine(FILE* file) {
    std::string line = ReadTextLine(file);
    if (!line.empty() && line[0] == 'b') {
        line.erase(0, 1);
        if (line.empty()) {
            line = ReadTextLine(file);
        }
    }
    return ReadDecimalInt(line);
}

// Reads the little-endian fields in order; every read checks what remains first.
class ByteReader {
public:
    // Keeps a view and no copy, so the bytes must stay alive as long as the reader.
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}

    bool Read(float& value) { return ReadRaw(&value); }
    bool Read(int32_t& value) { return ReadRaw(&value); }
    bool Read(CFloatPoint& point) { return Read(point.x) && Read(point.y); }
    // Whether count records of recordSize bytes fit in what remains.
    bool Holds(int64_t count, size_t recordSize) const {
        // Dividing what remains, instead of multiplying the count, cannot overflow. A negative
        // count is refused before the cast would turn it into a huge one.
        return count >= 0 && static_cast<uint64_t>(count) <= Remaining() / recordSize;
    }
    size_t Remaining() const { return bytes.size() - offset; }

private:
    template <class T>
    bool ReadRaw(T* value) {
        if (Remaining() < sizeof(T)) {
            return false;
        }
        // Copied bytewise because a field may lie at any address in the buffer; a failed read
        // leaves value and offset as they were.
        std::memcpy(value, bytes.data() + offset, sizeof(T));
        offset += sizeof(T);
        return true;
    }

    std::string_view bytes;
    size_t offset = 0;
};

// The least a frame takes up: six floats and the corner count that follows them. Corners come on
// top and are checked by ReadPoints.
constexpr size_t kFrameRecordSize = 7 * 4;
constexpr size_t kPointSize = 2 * 4;

bool ReadPoints(ByteReader& reader, int32_t expected, std::vector<CFloatPoint>& points) {
    int32_t count = 0;
    // The count must match and fit before the resize, so a damaged number cannot cause a large
    // allocation.
    if (!reader.Read(count) || count != expected || !reader.Holds(count, kPointSize)) {
        return false;
    }
    points.resize(static_cast<size_t>(count));
    for (CFloatPoint& point : points) {
        // The result needs no check, as Holds has already made sure that the points are there.
        reader.Read(point);
    }
    return true;
}

template <class T>
void Append(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

void AppendPoints(std::string& out, const std::vector<CFloatPoint>& points) {
    Append(out, static_cast<int32_t>(points.size()));
    for (const CFloatPoint& point : points) {
        Append(out, point.x);
        Append(out, point.y);
    }
}

}  // namespace

bool ReadAnmText(FILE* file, CAnimationCacheEntry& data) {
    CAnimationCacheEntry parsed;
    const int32_t lastFrame = ReadFrameCountLine(file);
    // Tested before 1 is added, so the addition cannot overflow. A last frame of 99999 still
    // passes and gives 100000 frames.
    if (lastFrame >= kMaxAnimationFrames) {
        return false;
    }
    const int32_t frameCount = lastFrame < 0 ? 0 : lastFrame + 1;
    parsed.fps = ReadDecimalFloat(ReadTextLine(file));
    parsed.frames.reserve(static_cast<size_t>(frameCount));
    for (int32_t i = 0; i < frameCount; ++i) {
        parsed.frames.push_back(ReadKeyFrameLine(file));
    }
    const std::string triangleLine = ReadTextLine(file);
    const int32_t triangles = triangleLine.empty() ? 0 : ReadDecimalInt(triangleLine);
    // Multiplied in 64 bits: both counts at their limits give 30,000,000,000 corners, far beyond
    // int32. A negative triangle count passes this test and is treated as no mesh below.
    if (triangles > kMaxAnimationTriangles || int64_t{frameCount} * triangles * 3 > kMaxAnimationCorners) {
        return false;
    }
    if (triangles > 0) {
        parsed.triangleCount = triangles;
        parsed.texturePoints.resize(static_cast<size_t>(triangles) * 3);
        for (CFloatPoint& point : parsed.texturePoints) {
            point = ReadPairLine(file);
        }
        for (CAnimationFrame& frame : parsed.frames) {
            frame.corners.resize(parsed.texturePoints.size());
            for (CFloatPoint& corner : frame.corners) {
                corner = ReadPairLine(file);
            }
        }
    }
    data.fps = parsed.fps;
    data.frames = std::move(parsed.frames);
    data.texturePoints = std::move(parsed.texturePoints);
    data.triangleCount = parsed.triangleCount;
    return true;
}

bool ReadBnmBytes(std::string_view bytes, CAnimationCacheEntry& data) {
    ByteReader reader(bytes);
    CAnimationCacheEntry parsed;
    int32_t triangles = 0;
    int32_t frameCount = 0;
    // The order of the tests matters: the fields are read first, and Holds refuses a negative
    // frame count before it is used as a size.
    if (!reader.Read(parsed.fps) || !reader.Read(triangles) || !reader.Read(frameCount) || triangles < 0 ||
        triangles > kMaxAnimationTriangles || frameCount > kMaxAnimationFrames ||
        !reader.Holds(frameCount, kFrameRecordSize) || int64_t{frameCount} * triangles * 3 > kMaxAnimationCorners) {
        return false;
    }
    const int32_t corners = triangles * 3;
    parsed.triangleCount = triangles;
    parsed.frames.resize(static_cast<size_t>(frameCount));
    for (CAnimationFrame& frame : parsed.frames) {
        if (!reader.Read(frame.x) || !reader.Read(frame.y) || !reader.Read(frame.scaleX) ||
            !reader.Read(frame.scaleY) || !reader.Read(frame.angle) || !reader.Read(frame.alpha) ||
            !ReadPoints(reader, corners, frame.corners)) {
            return false;
        }
    }
    // Bytes left over mean that the counts do not describe this file, so it is refused as well.
    if (!ReadPoints(reader, corners, parsed.texturePoints) || reader.Remaining() != 0) {
        return false;
    }
    data.fps = parsed.fps;
    data.frames = std::move(parsed.frames);
    data.texturePoints = std::move(parsed.texturePoints);
    data.triangleCount = parsed.triangleCount;
    return true;
}

std::string WriteBnmBytes(const CAnimationCacheEntry& data) {
    std::string out;
    Append(out, data.fps);
    Append(out, data.triangleCount);
    Append(out, static_cast<int32_t>(data.frames.size()));
    for (const CAnimationFrame& frame : data.frames) {
        // Scale comes before angle here, unlike in the text form, and the angle is written as
        // stored, without turning the sign back.
        for (const float value : {frame.x, frame.y, frame.scaleX, frame.scaleY, frame.angle, frame.alpha}) {
            Append(out, value);
        }
        AppendPoints(out, frame.corners);
    }
    // ReadBnmBytes accepts the result only if this list and each frame's corners hold three points
    // per triangle. Two triangles and three frames make 12 + 3 * (28 + 48) + 4 + 48 = 292 bytes.
    AppendPoints(out, data.texturePoints);
    return out;
}

}  // namespace Lark
