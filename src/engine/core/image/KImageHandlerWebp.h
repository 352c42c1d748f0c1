#pragma once

#include "engine/core/KImageHandler.h"

// WebP through libwebp: decodes lossy and lossless files; hasAlpha follows the file. Encoding
// is not supported.
class KImageHandlerWebp : public KImageHandler {
public:
    bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) override;
    // Always false, without a message.
    bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) override;
};
