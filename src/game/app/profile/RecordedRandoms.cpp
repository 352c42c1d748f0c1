/*
 * Stores a list of floats as a binary file and hands them out in order. Each float travels as its
 * 32-bit pattern, and the bytes are placed by shifts, so the machine's own byte order plays no
 * part. Load resets the position, so the next call of Next starts with the first value.
 */
#include "game/app/profile/RecordedRandoms.h"

#include <bit>
#include <cstdio>
#include <limits>
#include <new>

#include "platform/system/FileReplace.h"
#include "platform/system/RegularFile.h"

namespace Lark {

namespace {

constexpr size_t kWordSize = 4;
// Values are read in chunks of this many, so memory follows what the file really holds.
constexpr size_t kChunkWords = 16384;

// Lowest byte first: 0x12345678 becomes 78 56 34 12.
void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int32_t shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

uint32_t GetWord(const uint8_t* bytes) {
    // Widened before shifting, since a byte promotes to a signed int and a shift by 24 could reach
    // its sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Appends up to count values from the stream; stops early at the end of the file.
bool ReadValues(FILE* file, uint32_t count, std::vector<float>& values) {
    uint8_t chunk[kChunkWords * kWordSize];
    size_t left = count;
    while (left > 0) {
        const size_t wanted = left < kChunkWords ? left : kChunkWords;
        // Counts whole words, so one to three stray bytes at the end are dropped.
        const size_t got = std::fread(chunk, kWordSize, wanted, file);
        for (size_t i = 0; i < got; ++i) {
            values.push_back(std::bit_cast<float>(GetWord(chunk + i * kWordSize)));
        }
        if (got < wanted) {
            // A short read is accepted at the end of the file but fails the load after a read
            // error.
            return std::ferror(file) == 0;
        }
        left -= got;
    }
    return true;
}

}  // namespace

float RecordedRandoms::Next() {
    ++position;
    return position < static_cast<int64_t>(values.size()) ? values[static_cast<size_t>(position)] : 0.0f;
}

bool RecordedRandoms::Save(const std::string& path) const {
    if (values.size() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve((values.size() + 1) * kWordSize);
    PutWord(bytes, static_cast<uint32_t>(values.size()));
    for (const float value : values) {
        PutWord(bytes, std::bit_cast<uint32_t>(value));
    }
    return platform::replaceFile(path, bytes.data(), bytes.size());
}

bool RecordedRandoms::Load(const std::string& path) {
    values.clear();
    position = -1;
    FILE* const file = platform::openRegularFile(path.c_str());
    if (file == nullptr) {
        return false;
    }
    uint8_t header[kWordSize];
    bool read = true;
    if (std::fread(header, 1, kWordSize, file) == kWordSize) {
        try {
            // Running out of memory is caught here so that the file is still closed and the load
            // reports failure.
            read = ReadValues(file, GetWord(header), values);
        } catch (const std::bad_alloc&) {
            read = false;
        }
    }
    std::fclose(file);
    if (!read) {
        values.clear();
    }
    return read;
}

}  // namespace Lark
