/*
 * Turns a generated picture into seed bytes. The encoder function draws the picture, has the
 * engine encode it and frees it; the CgBI converter then walks a finished PNG chunk by chunk,
 * reading big-endian lengths and writing new chunks with their checksums.
 */
#pragma once

// Shared makers of seed images for the image fuzz targets; every seed is built here, with the
// engine's own encoders or the libraries' writers.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBuffer.h"
#include "support/FuzzSeeds.h"

namespace imageseeds {

// A small picture with every channel varying.
inline KImageBuffer picture(int32_t width, int32_t height, bool hasAlpha) {
    KImageBuffer image;
    uint32_t* const pixels = new uint32_t[static_cast<size_t>(width) * height];
    for (int32_t i = 0; i < width * height; ++i) {
        const uint32_t v = static_cast<uint32_t>(i);
        // The multipliers differ so that the channels do not move together. Pixel 7 gets 259 &
        // 0xFF = 3 in the lowest byte, then 77 and 35, and 203 on top with alpha or 255 without.
        pixels[i] = (v * 37 & 0xFF) | ((v * 11 & 0xFF) << 8) | ((v * 5 & 0xFF) << 16) |
                    ((hasAlpha ? (v * 29 & 0xFF) : 0xFF) << 24);
    }
    // The array is handed over here and not deleted in this function; encoded() calls freePixels
    // when it is done.
    image.set(width, height, hasAlpha, pixels);
    return image;
}

// The picture encoded by the engine as the given type.
inline std::vector<uint8_t> encoded(int32_t type, int32_t width, int32_t height, bool hasAlpha) {
    KImageBuffer image = picture(width, height, hasAlpha);
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> out;
    // On success the encoder's buffer belongs to this function, which copies it and releases it
    // with delete[]. On failure the result is an empty vector.
    if (image.encode(type, bytes, size, 80)) {
        out.assign(bytes, bytes + size);
        delete[] bytes;
    }
    image.freePixels();
    return out;
}

inline uint32_t readBe32(const uint8_t* at) {
    // The casts come before the shifts because a byte of 128 or more shifted by 24 would not fit a
    // signed int.
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

inline void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(length >> shift));
    }
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length is written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(crc >> shift));
    }
}

// Apple's CgBI form of a standard PNG with one image data chunk: the flag chunk first and the
// image data re-deflated raw.
inline std::vector<uint8_t> toCgbi(const std::vector<uint8_t>& png) {
    // The first 8 bytes are the PNG signature, so the input must be at least that long. The flag
    // chunk then lands ahead of the header chunk.
    std::vector<uint8_t> out(png.begin(), png.begin() + 8);
    appendChunk(out, "CgBI", {0x50, 0x00, 0x20, 0x06});
    size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each. A 13-byte
    // header chunk at 8 therefore leads to the next at 33.
    while (at + 12 <= png.size()) {
        const uint32_t length = readBe32(png.data() + at);
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
            std::vector<uint8_t> raw(1 << 20);
            // It goes in as the buffer's capacity and comes back as the number of bytes inflated,
            // so the picture's rows must fit 1 MiB.
            uLongf rawSize = static_cast<uLongf>(raw.size());
            uncompress(raw.data(), &rawSize, png.data() + at + 8, length);
            z_stream stream{};
            // Negative window bits make zlib write raw deflate data, without its header and
            // trailing checksum.
            deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            std::vector<uint8_t> deflated(deflateBound(&stream, rawSize));
            stream.next_in = raw.data();
            stream.avail_in = static_cast<uInt>(rawSize);
            stream.next_out = deflated.data();
            stream.avail_out = static_cast<uInt>(deflated.size());
            // The output buffer has the size deflateBound gives, so one call with Z_FINISH can
            // complete the stream; total_out then trims the unused end.
            deflate(&stream, Z_FINISH);
            deflated.resize(stream.total_out);
            deflateEnd(&stream);
            appendChunk(out, "IDAT", deflated);
        } else {
            // Other chunks are copied whole, so their existing checksums remain valid.
            out.insert(out.end(), png.begin() + static_cast<long>(at),
                       png.begin() + static_cast<long>(at + 12 + length));
        }
        at += 12 + length;
    }
    return out;
}

}  // namespace imageseeds
