/*
 * Rewrites a PNG chunk by chunk: a CgBI chunk goes in right behind the signature, the payloads of
 * the IDAT chunks are joined, inflated and deflated again as one raw stream, and the other chunks
 * pass through unchanged. The input must be a complete, well-formed PNG, because the walk from
 * chunk to chunk relies on the lengths it reads.
 */
#include "support/CgbiFixture.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace {

uint32_t readBe32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

void appendBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The checksum starts behind the length field, since PNG computes a chunk's CRC over its type and
// data only. Four bytes of data thus give a chunk of 16 bytes: length, type, data and CRC.
void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    appendBe32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

std::vector<uint8_t> inflateZlib(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(1 << 16);
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    size_t produced = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        // The buffer starts at 65536 bytes and doubles whenever it is full, so 100000 bytes of
        // rows end in a buffer of 131072. Input that stops early makes inflate return something
        // other than Z_OK, which ends the loop and leads to the throw below.
        if (produced == out.size()) {
            out.resize(out.size() * 2);
        }
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        result = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("fixture image data does not inflate");
    }
    out.resize(produced);
    return out;
}

std::vector<uint8_t> deflateRaw(const std::vector<uint8_t>& in) {
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate, here with a 32 KB window.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so the single Z_FINISH call can complete the
    // stream.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(in.size())));
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::vector<uint8_t> CgbiFixture::fromPng(const std::vector<uint8_t>& png, uint32_t cgbiLength) {
    std::vector<uint8_t> out(png.begin(), png.begin() + 8);
    // Apple writes the chunk data 0x50 0x00 0x20 0x06; a longer chunk is padded with zeros.
    std::vector<uint8_t> flags = {0x50, 0x00, 0x20, 0x06};
    flags.resize(cgbiLength, 0);
    appendChunk(out, "CgBI", flags);
    std::vector<uint8_t> imageData;
    size_t at = 8;
    bool imageWritten = false;
    // Twelve bytes are the length, type and CRC around the data, which is the size of an empty
    // chunk such as IEND.
    while (at + 12 <= png.size()) {
        const uint32_t length = readBe32(png.data() + at);
        const char* const type = reinterpret_cast<const char*>(png.data() + at + 4);
        const uint8_t* const data = png.data() + at + 8;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            imageData.insert(imageData.end(), data, data + length);
        } else {
            // The first chunk after the image data triggers the writing, so the new IDAT lands in
            // the place of the old ones, ahead of IEND.
            if (!imageData.empty() && !imageWritten) {
                appendChunk(out, "IDAT", deflateRaw(inflateZlib(imageData)));
                imageWritten = true;
            }
            out.insert(out.end(), png.begin() + static_cast<long>(at),
                       png.begin() + static_cast<long>(at + 12 + length));
        }
        at += 12 + length;
    }
    return out;
}
