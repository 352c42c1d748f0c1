#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KImageHandler.h"

struct png_struct_def;
struct png_info_def;
class KImageOutputBuffer;

// PNG through libpng, including Apple's CgBI variant (see KPngCgbi). Decoding gives 8-bit RGB or
// RGBA: 16-bit samples are stripped, small samples unpacked, palettes and grey expanded and a
// transparency chunk turned into alpha; grey with alpha is refused. Encoding writes 8-bit RGB, or
// RGBA when the record has alpha, without interlace.
class KImageHandlerPng : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) override;
    // The quality is not used.
    bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) override;

private:
    struct Layout;
    class ReadScope;
    class WriteScope;

    // Each of these sets its own recovery point; a library error returns false from it.
    bool readLayout(bool cgbi, Layout& layout);
    bool readRows(uint8_t** rows);
    bool writeImage(const KImageBuffer& image, uint8_t* row);

    static void readFromMemory(png_struct_def* png, uint8_t* bytes, size_t length);
    static void writeToMemory(png_struct_def* png, uint8_t* bytes, size_t length);
    static void flushNothing(png_struct_def* png);
    static void onError(png_struct_def* png, const char* message);
    static void onWarning(png_struct_def* png, const char* message);

    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    const uint8_t* readData = nullptr;
    uint32_t readSize = 0;
    uint32_t readPosition = 0;
    // The write buffer with its capacity and count; set for the length of an encode.
    KImageOutputBuffer* output = nullptr;
};
