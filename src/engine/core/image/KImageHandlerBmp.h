#pragma once

#include "engine/core/KImageHandler.h"

// Windows and OS/2 bitmaps: decodes uncompressed 1, 4, 8, 16, 24 and 32-bit images, 16 and
// 32-bit bit fields with the common masks, and RLE8 and RLE4; encodes uncompressed 24 or 32-bit.
// Nothing past the bytes given is read: uncompressed pixel data must be complete, run-length
// data that ends early keeps what it placed.
class KImageHandlerBmp : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) override;
    // The quality is not used.
    bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) override;
};
