#pragma once

#include <cstdio>
#include <memory>

#include "engine/core/KResourceFile.h"

// An entry of a tar archive, read through the archive's stream. Once the archive is closed the
// stream is gone and reads answer 1000.
class KResourceFileTar final : public KResourceFile {
public:
    KResourceFileTar(std::weak_ptr<FILE> stream, int64_t dataOffset, uint32_t size);

    int32_t seek(int32_t origin, int32_t offset) override;
    int32_t tell(int32_t& position) override;
    // Bytes before the start read as zeros; the position advances by the full length. 0 when it
    // all came (or the read starts exactly at the end), 1002 when the end of the entry cut it
    // short, leaving the rest of the buffer as it was.
    int32_t read(void* buffer, uint32_t length) override;

private:
    std::weak_ptr<FILE> stream;
    int64_t dataOffset;
    uint32_t size;
    int32_t position = 0;
};
