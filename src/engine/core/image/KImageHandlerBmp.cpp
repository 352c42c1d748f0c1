#include "engine/core/image/KImageHandlerBmp.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImagePixels.h"

namespace {

// File header, little-endian:
//   0 "BM"   2 file size   6 reserved   10 pixel data offset (u32)   14 header size (u32)
// Header size 12, OS/2 core header:
//   18 width (i16)   20 height (i16)   22 planes   24 bit count (u16); colour table at 26, B,G,R
// Header size 40 or more, Windows information header (first 40 bytes read):
//   18 width (i32)   22 height (i32, negative: top-down)   26 planes   28 bit count (u16)
//   30 compression (u32: 0 none, 1 RLE8, 2 RLE4, 3 bit fields)   54 red, green, blue masks
//   colour table at 14 + header size, B,G,R,reserved
// Uncompressed rows are padded to 4 bytes; the first row in the file is the bottom one unless
// the height is negative.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMasksOffset = 54;

struct Header {
    uint32_t pixelOffset = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int32_t bitCount = 0;
    uint32_t compression = 0;
    uint64_t tableOffset = 0;
    uint32_t tableEntrySize = 0;
};

bool readHeader(const uint8_t* data, uint32_t size, Header& header) {
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    header.pixelOffset = readLe32(data + 10);
    const uint32_t headerSize = readLe32(data + 14);
    int64_t height = 0;
    if (headerSize == 12) {
        if (size < kFileHeaderSize + 12) {
            return false;
        }
        header.width = static_cast<int16_t>(readLe16(data + 18));
        height = static_cast<int16_t>(readLe16(data + 20));
        header.bitCount = readLe16(data + 24);
        header.tableOffset = kFileHeaderSize + 12;
        header.tableEntrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize || size < kFileHeaderSize + kInfoHeaderSize) {
            return false;
        }
        header.width = static_cast<int32_t>(readLe32(data + 18));
        height = static_cast<int32_t>(readLe32(data + 22));
        header.bitCount = readLe16(data + 28);
        header.compression = readLe32(data + 30);
        header.tableOffset = static_cast<uint64_t>(kFileHeaderSize) + headerSize;
        header.tableEntrySize = 4;
    }
    header.topDown = height < 0;
    header.height = std::llabs(height);
    return true;
}

// Entries that lie past the end of the data stay opaque black.
void readColorTable(const uint8_t* data, uint32_t size, const Header& header, uint32_t (&table)[256]) {
    const uint32_t entries = header.bitCount == 1 ? 2u : header.bitCount == 4 ? 16u : 256u;
    for (uint32_t i = 0; i < 256; ++i) {
        table[i] = packPixel(0, 0, 0, 255);
    }
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t at = header.tableOffset + static_cast<uint64_t>(i) * header.tableEntrySize;
        if (at + 3 > size) {
            break;
        }
        table[i] = packPixel(data[at + 2], data[at + 1], data[at], 255);
    }
}

enum class PixelForm { index1, index4, index8, rgb555, rgb565, bgr, bgra, xbgr };

uint32_t bitsPerPixel(PixelForm form) {
    switch (form) {
        case PixelForm::index1:
            return 1;
        case PixelForm::index4:
            return 4;
        case PixelForm::index8:
            return 8;
        case PixelForm::rgb555:
        case PixelForm::rgb565:
            return 16;
        case PixelForm::bgr:
            return 24;
        default:
            return 32;
    }
}

// One row of width pixels from its bytes; the caller has checked that the row lies in the data.
void decodeRow(const uint8_t* row, PixelForm form, int64_t width, const uint32_t (&table)[256], uint32_t* out) {
    for (int64_t x = 0; x < width; ++x) {
        switch (form) {
            case PixelForm::index1:
                out[x] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case PixelForm::index4:
                out[x] = table[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case PixelForm::index8:
                out[x] = table[row[x]];
                break;
            case PixelForm::rgb555: {
                const uint32_t w = readLe16(row + 2 * x);
                out[x] = packPixel(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3, 255);
                break;
            }
            case PixelForm::rgb565: {
                const uint32_t w = readLe16(row + 2 * x);
                out[x] = packPixel(((w >> 11) & 31) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3, 255);
                break;
            }
            case PixelForm::bgr: {
                const uint8_t* const p = row + 3 * x;
                out[x] = packPixel(p[2], p[1], p[0], 255);
                break;
            }
            case PixelForm::bgra: {
                const uint8_t* const p = row + 4 * x;
                out[x] = packPixel(p[2], p[1], p[0], p[3]);
                break;
            }
            case PixelForm::xbgr: {
                const uint8_t* const p = row + 4 * x;
                out[x] = packPixel(p[3], p[2], p[1], 255);
                break;
            }
        }
    }
}

// Bytes of one uncompressed row, without and with its padding.
uint64_t rowBytes(const Header& header, PixelForm form) {
    return (static_cast<uint64_t>(header.width) * bitsPerPixel(form) + 7) / 8;
}
uint64_t rowStride(const Header& header, PixelForm form) {
    return (rowBytes(header, form) + 3) & ~uint64_t{3};
}

// True when the data holds every row; the last row may lack its padding.
bool rowsFit(uint32_t size, const Header& header, PixelForm form) {
    const uint64_t needed = header.height == 0 ? 0
                                               : rowStride(header, form) * static_cast<uint64_t>(header.height - 1) +
                                                         rowBytes(header, form);
    return header.pixelOffset <= size && needed <= size - header.pixelOffset;
}

// The caller has checked rowsFit.
void decodeRows(const uint8_t* data, const Header& header, PixelForm form, const uint32_t (&table)[256],
                uint32_t* pixels) {
    const uint64_t stride = rowStride(header, form);
    for (int64_t fileRow = 0; fileRow < header.height; ++fileRow) {
        const int64_t y = header.topDown ? fileRow : header.height - 1 - fileRow;
        decodeRow(data + header.pixelOffset + static_cast<uint64_t>(fileRow) * stride, form, header.width, table,
                  pixels + static_cast<uint64_t>(y) * static_cast<uint64_t>(header.width));
    }
}

// Run-length data: runs wrap onto the next row, codes 0,0 end a line, 0,1 the bitmap, 0,2,dx,dy
// move; 0,k (k >= 3) starts an absolute run padded to 16 bits. Ends early, keeping what it
// placed, when the data runs out.
//
// Encoders pad a row to a multiple of 4 bytes (ImageMagick does so in every run-length row), and
// the padding wraps onto the rows below: on narrow images onto several. When a line ends after
// spilling no more pixels than such padding holds, the next line begins on the row after the one
// this line began on, so the row that wrapping entered is decoded again rather than skipped. A
// longer spill is the line's own data, and its end of line moves on from where it stands.
class RunLengthDecoder {
public:
    RunLengthDecoder(const uint8_t* data, uint32_t size, const Header& header, const uint32_t (&table)[256],
                     uint32_t* pixels)
        : at(header.pixelOffset <= size ? data + header.pixelOffset : data + size),
          end(data + size),
          header(header),
          table(table),
          pixels(pixels) {
        const uint64_t count = static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height);
        for (uint64_t i = 0; i < count; ++i) {
            pixels[i] = table[0];
        }
    }

    void run(bool fourBits) {
        while (rowsLeft() && at < end) {
            const uint8_t n = *at++;
            if (n > 0) {
                if (at >= end) {
                    return;
                }
                const uint8_t colors = *at++;
                for (uint32_t i = 0; i < n; ++i) {
                    if (!place(fourBits ? ((i & 1) ? colors & 15 : colors >> 4) : colors)) {
                        return;
                    }
                }
                continue;
            }
            if (at >= end) {
                return;
            }
            const uint8_t code = *at++;
            if (code == 0) {
                x = 0;
                y = isPadding() ? lineRow + 1 : y + 1;
                beginLine();
            } else if (code == 1) {
                return;
            } else if (code == 2) {
                if (end - at < 2) {
                    return;
                }
                x += at[0];
                y += at[1];
                at += 2;
                beginLine();
            } else if (!absolute(code, fourBits)) {
                return;
            }
        }
    }

private:
    // A row padded to 4 bytes holds at most 3 pixels past its end at 8 bits, 7 at 4 bits.
    static constexpr int64_t kMaxPaddingPixels = 7;

    void beginLine() {
        lineRow = y;
        spilled = 0;
    }
    bool isPadding() const { return spilled > 0 && spilled <= kMaxPaddingPixels; }
    // False once no pixel can land in the image any more.
    bool rowsLeft() const { return y < header.height || (isPadding() && lineRow + 1 < header.height); }

    // False when the data ends within the run or no pixel can land in the image any more.
    bool absolute(uint32_t count, bool fourBits) {
        const uint32_t bytes = fourBits ? (count + 1) / 2 : count;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t byteIndex = fourBits ? i / 2 : i;
            if (static_cast<int64_t>(byteIndex) >= end - at) {
                return false;
            }
            const uint8_t value = at[byteIndex];
            if (!place(fourBits ? ((i & 1) ? value & 15 : value >> 4) : value)) {
                return false;
            }
        }
        const uint32_t skip = bytes + (bytes & 1);
        at = static_cast<int64_t>(skip) < end - at ? at + skip : end;
        return true;
    }

    // Pixels past the last row are dropped. False once no pixel can land in the image any more.
    bool place(uint8_t index) {
        if (x >= header.width) {
            x = 0;
            ++y;
            ++spilled;
        } else if (spilled > 0) {
            ++spilled;
        }
        if (y < header.height) {
            const int64_t row = header.topDown ? y : header.height - 1 - y;
            pixels[row * header.width + x] = table[index];
        }
        ++x;
        return rowsLeft();
    }

    const uint8_t* at;
    const uint8_t* const end;
    const Header& header;
    const uint32_t (&table)[256];
    uint32_t* const pixels;
    int64_t x = 0;
    int64_t y = 0;
    // The row the current line began on (at the start, after an end of line or a move), and the
    // pixels it has placed since it first wrapped.
    int64_t lineRow = 0;
    int64_t spilled = 0;
};

// The pixel form of bit-field data, or false for masks other than the common ones.
bool bitFieldForm(const uint8_t* data, uint32_t size, int32_t bitCount, PixelForm& form) {
    if (size < kMasksOffset + 12) {
        return false;
    }
    const uint32_t red = readLe32(data + kMasksOffset);
    const uint32_t green = readLe32(data + kMasksOffset + 4);
    const uint32_t blue = readLe32(data + kMasksOffset + 8);
    if (bitCount == 16 && red == 0x7C00 && green == 0x3E0 && blue == 0x1F) {
        form = PixelForm::rgb555;
    } else if (bitCount == 16 && red == 0xF800 && green == 0x7E0 && blue == 0x1F) {
        form = PixelForm::rgb565;
    } else if (bitCount == 32 && red == 0xFF000000u && green == 0xFF0000 && blue == 0xFF00) {
        form = PixelForm::xbgr;
    } else if (bitCount == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF) {
        form = PixelForm::bgra;
    } else {
        return false;
    }
    return true;
}

bool uncompressedForm(int32_t bitCount, PixelForm& form) {
    switch (bitCount) {
        case 1:
            form = PixelForm::index1;
            return true;
        case 4:
            form = PixelForm::index4;
            return true;
        case 8:
            form = PixelForm::index8;
            return true;
        case 16:
            form = PixelForm::rgb555;
            return true;
        case 24:
            form = PixelForm::bgr;
            return true;
        case 32:
            form = PixelForm::bgra;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool KImageHandlerBmp::decode(const uint8_t* data, uint32_t size, KImageBuffer& out) {
    Header header;
    if (data == nullptr || !readHeader(data, size, header)) {
        return false;
    }
    const uint32_t compression = header.compression;
    const int32_t bitCount = header.bitCount;
    PixelForm form = PixelForm::bgr;
    if (compression > 3) {
        KEngineLog::log("BMP: unsupported compression method %d", static_cast<int32_t>(compression));
        return false;
    }
    if (compression == 0 && !uncompressedForm(bitCount, form)) {
        KEngineLog::log("BMP: unsupported bit depth of %d for uncompressed data", bitCount);
        return false;
    }
    if (compression == 3) {
        if (bitCount != 16 && bitCount != 32) {
            KEngineLog::log("BMP: unsupported bit depth of %d for bitfields method", bitCount);
            return false;
        }
        if (!bitFieldForm(data, size, bitCount, form)) {
            return false;
        }
    }
    if (compression == 1 && bitCount != 8) {
        KEngineLog::log("BMP: unsupported bit depth of %d for RLE8 method", bitCount);
        return false;
    }
    if (compression == 2 && bitCount != 4) {
        KEngineLog::log("BMP: unsupported bit depth of %d for RLE4 method", bitCount);
        return false;
    }
    if (header.width <= 0) {
        KEngineLog::log("BMP: unsupported width of %d", static_cast<int32_t>(header.width));
        return false;
    }
    const bool runLength = compression == 1 || compression == 2;
    if (!runLength && imagePixelCount(header.width, header.height) >= 0 && !rowsFit(size, header, form)) {
        KEngineLog::log("BMP: file is too short");
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels = allocateImagePixels(header.width, header.height);
    if (pixels == nullptr) {
        KEngineLog::log("BMP: image too large (%lld x %lld)", static_cast<long long>(header.width),
                        static_cast<long long>(header.height));
        return false;
    }
    uint32_t table[256];
    if (bitCount <= 8) {
        readColorTable(data, size, header, table);
    }
    if (runLength) {
        RunLengthDecoder(data, size, header, table, pixels.get()).run(compression == 2);
    } else {
        decodeRows(data, header, form, table, pixels.get());
    }
    out.set(static_cast<int32_t>(header.width), static_cast<int32_t>(header.height), form == PixelForm::bgra,
            pixels.release());
    return true;
}

bool KImageHandlerBmp::encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t /*quality*/) {
    if (!imageEncodable(image.width, image.height, image.pixels)) {
        KEngineLog::log("BMP: cannot encode an image of %d x %d", image.width, image.height);
        return false;
    }
    const uint32_t step = image.hasAlpha ? 4 : 3;
    const uint64_t stride = (static_cast<uint64_t>(image.width) * step + 3) & ~uint64_t{3};
    const uint64_t total = stride * static_cast<uint64_t>(image.height) + kFileHeaderSize + kInfoHeaderSize;
    if (total > 0xFFFFFFFFu) {
        KEngineLog::log("BMP: cannot encode an image of %d x %d", image.width, image.height);
        return false;
    }
    uint8_t* const file = new (std::nothrow) uint8_t[total];
    if (file == nullptr) {
        return false;
    }
    std::memset(file, 0, total);
    file[0] = 'B';
    file[1] = 'M';
    writeLe32(file + 2, static_cast<uint32_t>(total));
    writeLe32(file + 10, kFileHeaderSize + kInfoHeaderSize);
    writeLe32(file + 14, kInfoHeaderSize);
    writeLe32(file + 18, static_cast<uint32_t>(image.width));
    writeLe32(file + 22, static_cast<uint32_t>(image.height));
    writeLe16(file + 26, 1);
    writeLe16(file + 28, step * 8);
    writeLe32(file + 38, 2835);
    writeLe32(file + 42, 2835);
    uint8_t* row = file + kFileHeaderSize + kInfoHeaderSize;
    for (int32_t y = image.height - 1; y >= 0; --y, row += stride) {
        const uint32_t* const source = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        uint8_t* at = row;
        for (int32_t x = 0; x < image.width; ++x, at += step) {
            const uint32_t pixel = source[x];
            at[0] = static_cast<uint8_t>(pixel >> 16);
            at[1] = static_cast<uint8_t>(pixel >> 8);
            at[2] = static_cast<uint8_t>(pixel);
            if (step == 4) {
                at[3] = static_cast<uint8_t>(pixel >> 24);
            }
        }
    }
    bytes = file;
    size = static_cast<uint32_t>(total);
    return true;
}
