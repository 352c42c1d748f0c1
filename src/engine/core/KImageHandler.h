#pragma once

#include <cstdint>

#include "engine/core/KImageBuffer.h"
#include "engine/core/KObjectBase.h"

// One image codec. An object lives for a single decode or encode (KImageBuffer makes it).
class KImageHandler : public KObjectBase {
public:
    // Reads a whole file image from memory. On success writes all four fields of out with a new
    // pixel array; on failure frees what it allocated and leaves out untouched.
    virtual bool decode(const uint8_t* data, uint32_t size, KImageBuffer& out) = 0;
    // Writes a whole file image into a new[] array; on success the caller owns it (delete[]).
    virtual bool encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t quality) = 0;
};
