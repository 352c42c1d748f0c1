#pragma once

#include "engine/core/KImageHandler.h"

// Truevision TGA: decodes colour-mapped, 15/16, 24 and 32-bit images, raw or run-length
// encoded, from any origin corner; encodes uncompressed 24 or 32-bit images.
//
// Colour maps are read into one table shared by all decodes, and an 8-bit image always indexes
// that table: a file without a map shows the colours of the last map read (all zero before
// any). Decodes are serialised around it.
class KImageHandlerTga : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) override;
    // The quality is not used. Refuses images with a side above 65535 (the header's limit).
    bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) override;
};
