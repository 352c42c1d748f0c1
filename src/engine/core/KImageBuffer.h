#pragma once

#include <cstdint>

// The engine's image record: width, height, an alpha flag and width x height pixel words, rows
// from the top, each row from the left. A word holds red in bits 0-7, green in 8-15, blue in
// 16-23 and alpha in 24-31 (bytes R, G, B, A in memory). Decoders store alpha 255 wherever the
// file has none.
//
// A copy shares the pixel array and the record never frees it by itself: whoever fills it
// allocates the array with new[], whoever holds it last calls freePixels (KImageBufferHolder
// does that on scope exit).
class KImageBuffer {
public:
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    uint32_t* pixels = nullptr;

    // Back to the empty record; does not free the pixels.
    void clear();
    // Stores the four fields and takes over the array (allocated with new[]).
    void set(int32_t newWidth, int32_t newHeight, bool newHasAlpha, uint32_t* newPixels);
    // Deletes the pixel array, if any; width and height stay.
    void freePixels();
    void releasePixels();

    // Decodes a whole file image of the given type (KEngineImage type codes) into this record.
    // On failure the record is left as it was.
    [[nodiscard]] bool decode(int32_t type, const uint8_t* data, uint32_t size);
    // Encodes this record as a whole file of the given type into a new[] array that the caller
    // frees with delete[]. The quality (1-100) reaches only the JPEG encoder.
    [[nodiscard]] bool encode(int32_t type, uint8_t*& bytes, uint32_t& size, int32_t quality) const;

    // Scales to the new size with a 2 x 2 box around each sample (16.16 fixed point). Nothing
    // happens without pixels, for a size that is not positive or that equals the current one, or
    // when the new array cannot be had.
    void resample(int32_t newWidth, int32_t newHeight);
};
