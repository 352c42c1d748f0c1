#pragma once

#include "engine/core/KImageBuffer.h"

// Owns the pixels of one record: frees them when it leaves scope.
class KImageBufferHolder {
public:
    KImageBufferHolder() = default;
    ~KImageBufferHolder() { image.freePixels(); }
    KImageBufferHolder(const KImageBufferHolder&) = delete;
    KImageBufferHolder& operator=(const KImageBufferHolder&) = delete;

    KImageBuffer image;
};
