/*
 * Encodes a described picture to PNG bytes in memory through libpng. encode creates the libpng
 * structures, write sets header, palette and transparency before the rows, and appendBytes
 * collects the output through the io pointer. A libpng error makes write return false, and encode
 * frees the structures before it throws.
 */
#include "support/PngFixture.h"

#include <csetjmp>
#include <stdexcept>

#include <png.h>

namespace {

void appendBytes(png_structp png, png_bytep bytes, size_t length) {
    auto* const out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// Memory output needs no flush, but with a null function libpng would fall back to its default,
// which expects a FILE.
void flushNothing(png_structp) {
}

bool write(const PngFixture& fixture, std::vector<uint8_t>& out, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Whole triples only: 7 bytes give two colours and the last byte is ignored.
    for (size_t i = 0; i + 2 < fixture.palette.size(); i += 3) {
        palette.push_back({fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_color_16 color{};
    if (fixture.transparentColor) {
        // Grey and red both take the first value, so one field serves grey and RGB pictures.
        color.gray = (*fixture.transparentColor)[0];
        color.red = (*fixture.transparentColor)[0];
        color.green = (*fixture.transparentColor)[1];
        color.blue = (*fixture.transparentColor)[2];
    }
    if (!fixture.paletteAlpha.empty() || fixture.transparentColor) {
        png_set_tRNS(png, info, fixture.paletteAlpha.empty() ? nullptr : fixture.paletteAlpha.data(),
                     static_cast<int>(fixture.paletteAlpha.size()), fixture.transparentColor ? &color : nullptr);
    }
    png_write_info(png, info);
    // Known only once the header is set: 3 pixels of 8-bit RGB give 9. samples must hold height
    // times this many bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(fixture.height);
    for (uint32_t y = 0; y < fixture.height; ++y) {
        rows[y] = const_cast<png_bytep>(fixture.samples.data() + y * rowBytes);
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<uint8_t> PngFixture::encode() const {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    const bool written = write(*this, out, png, info);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("libpng could not write the fixture");
    }
    return out;
}
