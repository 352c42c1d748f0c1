#pragma once

#include "engine/core/KImageHandler.h"

// JPEG through libjpeg (libjpeg-turbo). Decodes grey and colour files into opaque pixels (other
// colour spaces, CMYK among them, are refused); encodes RGB at the given quality (1-100, clamped
// by the library), alpha dropped. A library error fails the call; its message, and the memory
// source's and destination's own lines, go to standard error.
class KImageHandlerJpg : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) override;
    bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) override;
};
