#pragma once

#include <cstdio>
#include <memory>

#include "engine/core/KResourceFile.h"

// A file of the plain folder, read through its own stream.
class KResourceFileDirect final : public KResourceFile {
public:
    // Takes over the stream (opened "rb").
    explicit KResourceFileDirect(FILE* stream);

    int32_t seek(int32_t origin, int32_t offset) override;
    int32_t tell(int32_t& position) override;
    // 0 when all bytes came, else 1002.
    int32_t read(void* buffer, uint32_t length) override;

private:
    struct Closer {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, Closer> stream;
};
