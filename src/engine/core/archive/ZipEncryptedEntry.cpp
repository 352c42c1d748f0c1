/*
 * Reads an enciphered entry whole, deciphers it in place, then copies or inflates what follows the
 * 12-byte cipher header into a second buffer. The zip must already stand on the entry that info
 * describes. Every failure gives null, and the buffers free themselves.
 */
#include "engine/core/archive/ZipEncryptedEntry.h"

#include <zlib.h>

#include "engine/core/archive/ArchiveSupport.h"
#include "engine/core/archive/ZipCipher.h"

namespace archive {

namespace {

constexpr uint64_t kCipherHeaderSize = 12;
constexpr uLong kStored = 0;
constexpr uLong kDeflated = 8;
// Flag bit 3: sizes and CRC follow the data, so the header checks against the time instead.
constexpr uLong kDataDescriptor = 8;

std::unique_ptr<uint8_t[]> readRaw(unzFile zip, uint64_t size) {
    int method = 0;
    int level = 0;
    // The final 1 opens the entry raw, so minizip hands over the bytes as they are stored, neither
    // deciphered nor inflated.
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> bytes(allocateEntry(size));
    uint64_t done = 0;
    while (bytes && done < size) {
        const int count = unzReadCurrentFile(zip, bytes.get() + done, static_cast<unsigned>(size - done));
        // Zero means the data ended and a negative count is an error; either leaves done short of
        // size, which gives null.
        if (count <= 0) {
            break;
        }
        done += static_cast<uint64_t>(count);
    }
    unzCloseCurrentFile(zip);
    return done == size ? std::move(bytes) : nullptr;
}

bool inflateRaw(const uint8_t* input, uint64_t inputSize, uint8_t* output, uint64_t outputSize) {
    z_stream stream{};
    // Negative window bits select bare deflate data, since zip entries carry no zlib header or
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputSize);
    stream.next_out = output;
    stream.avail_out = static_cast<uInt>(outputSize);
    const int result = inflate(&stream, Z_FINISH);
    // A stream that ends early is refused as well, so no part of the output stays unwritten.
    const bool complete = result == Z_STREAM_END && stream.total_out == outputSize;
    inflateEnd(&stream);
    return complete;
}

}  // namespace

std::unique_ptr<uint8_t[]> readEncryptedEntry(unzFile zip, const unz_file_info& info, std::string_view password) {
    const uint64_t rawSize = info.compressed_size;
    const uint64_t size = info.uncompressed_size;
    if (password.empty() || rawSize < kCipherHeaderSize ||
        (info.compression_method != kStored && info.compression_method != kDeflated)) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> raw = readRaw(zip, rawSize);
    if (!raw) {
        return nullptr;
    }
    ZipCipher cipher(password);
    // The header is deciphered too, because its 12 bytes bring the keys to the state the data
    // needs.
    for (uint64_t i = 0; i < rawSize; ++i) {
        raw[i] = cipher.decipher(raw[i]);
    }
    // One byte rejects most wrong passwords before any inflating: a CRC of 0xA1B2C3D4 expects
    // 0xA1. About one in 256 still passes by chance and is left to the later checks.
    const uint8_t check = (info.flag & kDataDescriptor) != 0 ? static_cast<uint8_t>(info.dosDate >> 8)
                                                             : static_cast<uint8_t>(info.crc >> 24);
    if (raw[kCipherHeaderSize - 1] != check) {
        return nullptr;
    }
    const uint8_t* const data = raw.get() + kCipherHeaderSize;
    const uint64_t dataSize = rawSize - kCipherHeaderSize;
    std::unique_ptr<uint8_t[]> bytes(allocateEntry(size));
    if (!bytes) {
        return nullptr;
    }
    if (info.compression_method == kStored) {
        if (dataSize != size) {
            return nullptr;
        }
        std::copy(data, data + dataSize, bytes.get());
    } else if (!inflateRaw(data, dataSize, bytes.get(), size)) {
        return nullptr;
    }
    const uLong crc = crc32_z(crc32(0, nullptr, 0), bytes.get(), static_cast<z_size_t>(size));
    return crc == info.crc ? std::move(bytes) : nullptr;
}

}  // namespace archive
