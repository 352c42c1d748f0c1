// RIFF WAVE files: a walk over the chunks that keeps the format and the sample bytes.
//
//   offset  size  field
//   0       4     "RIFF"
//   4       4     size of what follows (little-endian; the file may be cut shorter)
//   8       4     "WAVE"
//   12      ...   chunks: 4-byte id, 4-byte size, the body; the next chunk follows the body
//                 directly (no pad byte is skipped after an odd size)
//
//   "fmt " body: 0 format tag, 2 channels, 4 samples per second, 8 bytes per second,
//                12 block align, 14 bits per sample; a tag of 0xFFFE (extensible) carries the
//                real one in the first two bytes of the subformat at 24
//   "data" body: the samples
#include <algorithm>
#include <cstring>

#include "engine/core/sound/KSound.h"

namespace {

constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr uint32_t kFormatBodyMin = 16;
constexpr uint32_t kExtensibleBodyMin = 40;
// The subformat of extensible PCM, after its leading tag.
constexpr uint8_t kPcmSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Only PCM is played: anything else (ADPCM, floats, mu-law) would sound as noise.
bool isPcmFormat(const uint8_t* body, uint64_t bodySize) {
    const uint16_t tag = readU16(body);
    if (tag == platform::audio::kFormatPcm) {
        return true;
    }
    return tag == kTagExtensible && bodySize >= kExtensibleBodyMin &&
           readU16(body + 24) == platform::audio::kFormatPcm &&
           std::memcmp(body + 26, kPcmSubformatTail, sizeof(kPcmSubformatTail)) == 0;
}

}  // namespace

bool KSound::readWave(const uint8_t* bytes, uint32_t size, std::vector<uint8_t>& pcm) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    const uint64_t end = std::min<uint64_t>(uint64_t{readU32(bytes + 4)} + 8, size);
    uint64_t offset = 12;
    bool sawFormat = false;
    bool sawData = false;
    while (offset + 8 <= end && !(sawFormat && sawData)) {
        const uint8_t* const chunk = bytes + offset;
        const uint64_t bodyStart = offset + 8;
        const uint64_t declared = readU32(chunk + 4);
        const uint64_t bodySize = std::min(declared, end - bodyStart);
        const uint8_t* const body = bytes + bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (bodySize < kFormatBodyMin || !isPcmFormat(body, bodySize)) {
                return false;
            }
            setFormat(readU16(body + 2), readU32(body + 4), readU16(body + 14));
            sawFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm.insert(pcm.end(), body, body + bodySize);
            sawData = true;
        }
        offset = bodyStart + declared;
    }
    return sawFormat;
}
