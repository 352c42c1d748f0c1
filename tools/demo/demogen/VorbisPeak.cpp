/*
 * Finds the largest sample magnitude, over all channels, in an Ogg Vorbis file held in memory.
 * libvorbisfile pulls the bytes through readMemory, which moves a MemoryFile's position forward,
 * and the decoded 16-bit blocks are scanned as they arrive.
 */
#include "demo/demogen/VorbisPeak.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace demogen {

namespace {

struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// Follows fread's contract: it returns whole items, fewer near the end, and 0 tells the decoder
// that the data is over.
size_t readMemory(void* destination, size_t size, size_t count, void* source) {
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    const size_t wanted = size * count;
    const size_t copied = std::min(wanted, file.bytes.size() - file.position);
    std::memcpy(destination, file.bytes.data() + file.position, copied);
    file.position += copied;
    return size == 0 ? 0 : copied / size;
}

}  // namespace

std::optional<double> decodedPeak(std::span<const uint8_t> file) {
    MemoryFile memory{file};
    // Read forward only: no seeking, telling or closing is needed for one pass.
    const ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
    OggVorbis_File decoder;
    if (ov_open_callbacks(&memory, &decoder, nullptr, 0, callbacks) != 0) {
        return std::nullopt;
    }
    int32_t peak = 0;
    bool decoded = true;
    char block[4096];
    int link = 0;
    for (;;) {
        const long bytes = ov_read(&decoder, block, sizeof block, 0, 2, 1, &link);
        if (bytes == 0) {
            break;
        }
        // A gap in the data is negative too, so a damaged file gives no peak, not a partial one.
        if (bytes < 0) {
            decoded = false;
            break;
        }
        for (long i = 0; i + 1 < bytes; i += 2) {
            // The low byte comes first: 0x00, 0x80 is -32768, whose magnitude needs the wider type
            // and gives 1.0.
            const auto value =
                    static_cast<int16_t>(static_cast<uint8_t>(block[i]) | static_cast<uint8_t>(block[i + 1]) << 8);
            peak = std::max(peak, std::abs(static_cast<int32_t>(value)));
        }
    }
    ov_clear(&decoder);
    return decoded ? std::optional<double>(peak / 32768.0) : std::nullopt;
}

}  // namespace demogen
