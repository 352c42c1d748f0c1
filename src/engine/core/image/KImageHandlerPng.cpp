/*
 * Converts between PNG data and pixel words through libpng, with memory callbacks on both sides.
 * decode first has KPngCgbi rewrite data that it flags, then readLayout sets up the conversions,
 * readRows fills the pixels and KPngCgbi finishes the flagged ones; encode passes rows through
 * writeImage into an output buffer. The libpng structures and the buffers in use are members that
 * the callbacks reach through the handler pointer, so one handler object serves one call at a
 * time. A scope object clears them on the way out, and library errors jump back to the setjmp of
 * the method at work.
 */
#include "engine/core/image/KImageHandlerPng.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <png.h>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImageOutputBuffer.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/core/image/KPngCgbi.h"

namespace {

// libpng refuses a side above this before it allocates its row buffers; the product is
// checked against kImageMaxPixels afterwards.
constexpr uint32_t kMaxSide = 65536;

}  // namespace

struct KImageHandlerPng::Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
};

// Destroys the read structures and clears the read fields on every exit of a decode.
class KImageHandlerPng::ReadScope {
public:
    explicit ReadScope(KImageHandlerPng& handler) : handler(handler) {}
    ~ReadScope() {
        png_destroy_read_struct(&handler.png, handler.info != nullptr ? &handler.info : nullptr, nullptr);
        handler.png = nullptr;
        handler.info = nullptr;
        handler.readData = nullptr;
        handler.readSize = 0;
        handler.readPosition = 0;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    KImageHandlerPng& handler;
};

// The same for the write structures and the write buffer of an encode.
class KImageHandlerPng::WriteScope {
public:
    explicit WriteScope(KImageHandlerPng& handler) : handler(handler) {}
    ~WriteScope() {
        png_destroy_write_struct(&handler.png, handler.info != nullptr ? &handler.info : nullptr);
        handler.png = nullptr;
        handler.info = nullptr;
        // Points at a local buffer of encode, so it must not survive the call.
        handler.output = nullptr;
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    KImageHandlerPng& handler;
};

bool KImageHandlerPng::decode(const uint8_t* data, uint32_t size, KImageBuffer& out) {
    if (data == nullptr) {
        return false;
    }
    const bool cgbi = KPngCgbi::isFlagged(data, size);
    // Declared before the scope object so that the bytes outlive the library's reading of them.
    std::vector<uint8_t> rewritten;
    if (cgbi) {
        const char* error = nullptr;
        if (!KPngCgbi::rewrite(data, size, rewritten, error)) {
            KEngineLog::log("PNG: library error: %s", error);
            return false;
        }
        data = rewritten.data();
        size = static_cast<uint32_t>(rewritten.size());
    }

    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (png == nullptr) {
        KEngineLog::log("PNG: k_png_create_read_struct failed to initialize for decoding");
        return false;
    }
    // Made right after png exists, so the returns below free it.
    const ReadScope scope(*this);
    info = png_create_info_struct(png);
    if (info == nullptr) {
        KEngineLog::log("PNG: k_png_create_info_struct failed to initialize for decoding");
        return false;
    }
    readData = data;
    readSize = size;
    readPosition = 0;
    png_set_read_fn(png, this, readFromMemory);

    Layout layout;
    if (!readLayout(cgbi, layout)) {
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels = allocateImagePixels(layout.width, layout.height);
    if (pixels == nullptr) {
        KEngineLog::log("PNG: image too large (%u x %u)", layout.width, layout.height);
        return false;
    }
    // Kept out of readRows, where a library error would jump back over the construction of such an
    // object.
    std::vector<uint8_t*> rows(layout.height);
    for (uint32_t y = 0; y < layout.height; ++y) {
        // Each pointer addresses a row of 4 bytes a pixel, the layout readLayout enforces, so
        // libpng writes into the words directly.
        rows[y] = reinterpret_cast<uint8_t*>(pixels.get() + static_cast<size_t>(y) * layout.width);
    }
    if (!readRows(rows.data())) {
        return false;
    }
    if (cgbi) {
        KPngCgbi::toEnginePixels(pixels.get(), static_cast<size_t>(layout.width) * layout.height, layout.hasAlpha);
    }
    out.set(static_cast<int32_t>(layout.width), static_cast<int32_t>(layout.height), layout.hasAlpha, pixels.release());
    return true;
}

// Calls go in a fixed order: limits and options before png_read_info, conversions between it and
// png_read_update_info, and the queries that fill layout last, when they describe the converted
// rows.
bool KImageHandlerPng::readLayout(bool cgbi, Layout& layout) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Files that older libpng releases read: zlib window sizes that understate the data.
    png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    if (cgbi) {
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int sourceDepth = png_get_bit_depth(png, info);
    // Brings 16-bit samples down to 8 bits; png_set_packing spreads samples of fewer than 8 bits
    // to one a byte.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY) {
        if (sourceDepth < 8) {
            // Scales the values as well as unpacking them: a 1-bit sample of 1 becomes 255.
            png_set_expand_gray_1_2_4_to_8(png);
        }
        png_set_gray_to_rgb(png);
    }
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparencyChunk) {
        // Colours or palette entries marked transparent get real alpha, so such a file counts as
        // having alpha even if its colour type has none.
        png_set_tRNS_to_alpha(png);
    }
    // Opaque RGB rows get a filler byte of 255 so that every row lands straight in the pixel
    // words; grey with alpha is left as it is and refused below.
    const bool filler = (colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparencyChunk;
    if (filler) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Has to be asked for before png_read_update_info; png_read_image then makes all passes over
    // an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int depth = png_get_bit_depth(png, info);
    if (depth != 8) {
        KEngineLog::log("PNG: unsupported bit depth (%d)", depth);
        return false;
    }
    // The filler is not counted: opaque RGB reports 4 and gives 3, RGBA gives 4, and grey with
    // alpha gives 2 and is refused.
    const int channels = png_get_channels(png, info) - (filler ? 1 : 0);
    if (channels != (filler ? 3 : 4)) {
        KEngineLog::log("PNG: unsupported number of channels (%d)", channels);
        return false;
    }
    layout.width = png_get_image_width(png, info);
    layout.height = png_get_image_height(png, info);
    layout.hasAlpha = !filler;
    return true;
}

bool KImageHandlerPng::readRows(uint8_t** rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    // Reads on to the end chunk, so damage after the pixels can still fail the decode.
    png_read_end(png, nullptr);
    return true;
}

bool KImageHandlerPng::encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t /*quality*/) {
    if (!imageEncodable(image.width, image.height, image.pixels)) {
        KEngineLog::log("PNG: cannot encode an image of %d x %d", image.width, image.height);
        return false;
    }
    const uint64_t pixelCount = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    KImageOutputBuffer buffer(pixelCount * 6 + 4096, uint8_t{0xFF});
    if (!buffer.hasStorage()) {
        return false;
    }
    // Allocated before the recovery point in writeImage; a width of 100 takes 400 bytes with alpha
    // and 300 without.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * (image.hasAlpha ? 4 : 3));

    // The library's own error functions report to standard error and return to the recovery point.
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        KEngineLog::log("PNG: k_png_create_write_struct failed to initialize for encoding");
        return false;
    }
    const WriteScope scope(*this);
    info = png_create_info_struct(png);
    if (info == nullptr) {
        KEngineLog::log("PNG: k_png_create_info_struct failed to initialize for encoding");
        return false;
    }
    output = &buffer;
    png_set_write_fn(png, this, writeToMemory, flushNothing);
    if (!writeImage(image, row.data())) {
        return false;
    }
    size = buffer.count();
    bytes = buffer.release();
    return true;
}

bool KImageHandlerPng::writeImage(const KImageBuffer& image, uint8_t* row) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), 8,
                 image.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* const source = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        if (image.hasAlpha) {
            // The low byte of a word is red, so on a little-endian machine its bytes already lie
            // in R,G,B,A order.
            std::memcpy(row, source, static_cast<size_t>(image.width) * 4);
        } else {
            uint8_t* at = row;
            for (int32_t x = 0; x < image.width; ++x, at += 3) {
                at[0] = static_cast<uint8_t>(source[x]);
                at[1] = static_cast<uint8_t>(source[x] >> 8);
                at[2] = static_cast<uint8_t>(source[x] >> 16);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// readPosition never passes readSize, so the difference can't wrap: with 100 bytes and position
// 92, a request for 8 succeeds and one for 9 ends the decode through onError.
void KImageHandlerPng::readFromMemory(png_struct_def* png, uint8_t* bytes, size_t length) {
    auto* const handler = static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
    // libpng expects every request filled: a file cut short is an error, not stale bytes.
    if (length > handler->readSize - handler->readPosition) {
        png_error(png, "Read past end of data");
    }
    std::memcpy(bytes, handler->readData + handler->readPosition, length);
    handler->readPosition += static_cast<uint32_t>(length);
}

void KImageHandlerPng::writeToMemory(png_struct_def* png, uint8_t* bytes, size_t length) {
    auto* const handler = static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
    // png_error does not return; it jumps to the recovery point in writeImage, and encode then
    // fails.
    if (!handler->output->append(bytes, length)) {
        png_error(png, "Write buffer cannot grow");
    }
}

// The output stays in memory, so nothing is pending. It is still passed to libpng, which would
// otherwise use its own flush for a FILE.
void KImageHandlerPng::flushNothing(png_struct_def* /*png*/) {
}

// libpng requires that an error handler not return, so it jumps to the recovery point last set.
void KImageHandlerPng::onError(png_struct_def* png, const char* message) {
    KEngineLog::log("PNG: library error: %s", message);
    png_longjmp(png, 1);
}

void KImageHandlerPng::onWarning(png_struct_def* /*png*/, const char* message) {
    KEngineLog::log("PNG: library warning: %s", message);
}
