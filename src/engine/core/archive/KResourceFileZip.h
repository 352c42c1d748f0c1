#pragma once

#include <memory>

#include "engine/core/KResourceFile.h"

// A zip entry held whole in memory, inflated when it was opened.
class KResourceFileZip final : public KResourceFile {
public:
    KResourceFileZip(std::unique_ptr<uint8_t[]> bytes, uint32_t size);

    int32_t seek(int32_t origin, int32_t offset) override;
    int32_t tell(int32_t& position) override;
    // Bytes outside the entry read as zeros and the position advances by the full length. 0,
    // or 1002 when the read starts at or after the end.
    int32_t read(void* buffer, uint32_t length) override;

private:
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size;
    int32_t position = 0;
};
