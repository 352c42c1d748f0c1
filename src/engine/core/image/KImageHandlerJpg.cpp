/*
 * Converts between JPEG data and pixel words through libjpeg. Decoding runs start, which reads the
 * header and checks the size, then allocates the pixels and has readLines fill them; encoding has
 * compress feed the image to the library row by row. Library errors leave by longjmp, so start,
 * readLines and compress each set their own recovery point, and objects with destructors belong to
 * their callers. A failed decode leaves the output image untouched.
 */
#include "engine/core/image/KImageHandlerJpg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImageOutputBuffer.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/core/image/KJpegMemory.h"

namespace {

// The library's working memory (not counting our pixel array).
constexpr long kMaxLibraryMemory = 8 * 1024 * 1024;
// libjpeg-turbo has no temporary-file store to spill to, so a file of several scans gets its
// whole-image coefficient buffers on top of the working memory, up to this much.
constexpr uint64_t kMaxCoefficientMemory = 256 * 1024 * 1024;
constexpr int kLinesPerRead = 16;

// The standard error manager with its exit turned into a return to the recovery point.
struct ErrorManager {
    // Must stay the first member: the error functions cast the library's pointer to pub back to
    // the whole struct.
    jpeg_error_mgr pub;
    jmp_buf recovery;
};

// Used for decoding; leaves without printing the message. The 1 makes setjmp return a second time
// with a nonzero value.
[[noreturn]] void returnToRecovery(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

[[noreturn]] void reportAndReturnToRecovery(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

// The decompressor of one decode; destroyed on every exit.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    // Set only after the create call returns, so the destructor doesn't destroy a structure that
    // was never set up.
    bool created = false;

    Decompressor() = default;
    ~Decompressor() {
        if (created) {
            jpeg_destroy_decompress(&cinfo);
        }
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// The coefficient buffers the library keeps for a file of several scans.
uint64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) {
        return 0;
    }
    const auto roundUp = [](uint64_t value, uint64_t step) {
        return (value + step - 1) / step * step;
    };
    uint64_t bytes = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& component = cinfo.comp_info[i];
        // Sides are padded to whole sampling units: 100 by 75 blocks at factors 2 and 2 count as
        // 100 by 76, which at 128 bytes a block is 972800 bytes.
        bytes += roundUp(component.width_in_blocks, static_cast<uint64_t>(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, static_cast<uint64_t>(component.v_samp_factor)) * sizeof(JBLOCK);
    }
    return bytes;
}

// Reads the header and starts decompression into R,G,B,A words. False on a library error or an
// unsupported colour space.
bool start(Decompressor& decompressor, const uint8_t* data, uint32_t size) {
    jpeg_decompress_struct& cinfo = decompressor.cinfo;
    // Fills in the default handlers, so error_exit has to be replaced after it.
    cinfo.err = jpeg_std_error(&decompressor.error.pub);
    decompressor.error.pub.error_exit = returnToRecovery;
    // Set before the create call, which can already fail. It holds only until start returns, so
    // readLines needs its own.
    if (setjmp(decompressor.error.recovery) != 0) {
        return false;
    }
    jpeg_create_decompress(&cinfo);
    decompressor.created = true;
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_memory_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Grey and colour files come out as the library's default (grey or RGB), expanded here to
    // words with alpha 255 by the library itself.
    if (cinfo.out_color_space != JCS_GRAYSCALE && cinfo.out_color_space != JCS_RGB) {
        jpeg_calc_output_dimensions(&cinfo);
        KEngineLog::log("Jpeg: unsupported number of color components (%d)", cinfo.out_color_components);
        return false;
    }
    // Four bytes a pixel make a library row exactly as long as a row of 32-bit words, so readLines
    // can decode in place.
    cinfo.out_color_space = JCS_EXT_RGBA;
    // The check below needs the output size, and must pass before decompression starts and
    // allocates for the image.
    jpeg_calc_output_dimensions(&cinfo);
    if (imagePixelCount(cinfo.output_width, cinfo.output_height) < 0) {
        KEngineLog::log("Jpeg: image too large (%u x %u)", cinfo.output_width, cinfo.output_height);
        return false;
    }
    // Raised once the size is accepted; the cap keeps the total at 264 MB or less. A file of one
    // scan adds 0.
    cinfo.mem->max_memory_to_use =
            kMaxLibraryMemory + static_cast<long>(std::min(coefficientBytes(cinfo), kMaxCoefficientMemory));
    jpeg_start_decompress(&cinfo);
    return true;
}

bool readLines(Decompressor& decompressor, uint32_t* pixels) {
    jpeg_decompress_struct& cinfo = decompressor.cinfo;
    if (setjmp(decompressor.error.recovery) != 0) {
        return false;
    }
    const size_t width = cinfo.output_width;
    JSAMPROW rows[kLinesPerRead];
    // The library advances output_scanline and may deliver fewer rows than asked, so each round
    // starts from its count.
    while (cinfo.output_scanline < cinfo.output_height) {
        const uint32_t first = cinfo.output_scanline;
        const uint32_t count = std::min<uint32_t>(kLinesPerRead, cinfo.output_height - first);
        for (uint32_t i = 0; i < count; ++i) {
            rows[i] = reinterpret_cast<JSAMPROW>(pixels + (first + i) * width);
        }
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// row must hold three bytes a pixel. It and output belong to the caller, because an error jumps
// back here without running destructors.
bool compress(const KImageBuffer& image, int32_t quality, KImageOutputBuffer& output, uint8_t* row) {
    jpeg_compress_struct cinfo{};
    ErrorManager error{};
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = reportAndReturnToRecovery;
    if (setjmp(error.recovery) != 0) {
        // Also reached when the create call fails; cinfo starts zeroed, so there is then nothing
        // to free.
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_memory_dest(&cinfo, &output);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Chooses defaults from in_color_space, so it follows that field and precedes the quality,
    // which it would otherwise reset.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t width = static_cast<size_t>(image.width);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* const source = image.pixels + cinfo.next_scanline * width;
        for (size_t x = 0; x < width; ++x) {
            // Red sits in the low byte: 0xFF332211 is written as 0x11, 0x22, 0x33, and the alpha
            // is dropped.
            row[3 * x] = static_cast<uint8_t>(source[x]);
            row[3 * x + 1] = static_cast<uint8_t>(source[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(source[x] >> 16);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool KImageHandlerJpg::decode(const uint8_t* data, uint32_t size, KImageBuffer& out) {
    if (data == nullptr) {
        return false;
    }
    Decompressor decompressor;
    if (!start(decompressor, data, size)) {
        return false;
    }
    const jpeg_decompress_struct& cinfo = decompressor.cinfo;
    std::unique_ptr<uint32_t[]> pixels = allocateImagePixels(cinfo.output_width, cinfo.output_height);
    if (pixels == nullptr || !readLines(decompressor, pixels.get())) {
        return false;
    }
    out.set(static_cast<int32_t>(cinfo.output_width), static_cast<int32_t>(cinfo.output_height), false,
            pixels.release());
    return true;
}

bool KImageHandlerJpg::encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) {
    if (!imageEncodable(image.width, image.height, image.pixels)) {
        KEngineLog::log("Jpeg: cannot encode an image of %d x %d", image.width, image.height);
        return false;
    }
    const uint64_t pixelCount = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    KImageOutputBuffer output(pixelCount * 6 + 4096);
    if (!output.hasStorage()) {
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    if (!compress(image, quality, output, row.data())) {
        return false;
    }
    size = output.count();
    bytes = output.release();
    return true;
}
