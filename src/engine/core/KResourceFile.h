#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

// A file opened through KEngineFiles, read piece by piece. It belongs to the caller, which
// deletes it with KEngineFiles::closeFile. Open files are on no list.
class KResourceFile : public KObjectBase {
public:
    // Result codes of the three operations.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNoFile = 1000;
    static constexpr int32_t kReadFailed = 1002;

    ~KResourceFile() override = default;
    KResourceFile(const KResourceFile&) = delete;
    KResourceFile& operator=(const KResourceFile&) = delete;

    // Origin 0 is the start, 1 the current position, 2 the end. 0 or 1002.
    virtual int32_t seek(int32_t origin, int32_t offset) = 0;
    // 0 or 1002; the position is left alone on failure.
    virtual int32_t tell(int32_t& position) = 0;
    // Fills length bytes of the buffer: 0, 1000 or 1002, with the details of each kind of file.
    virtual int32_t read(void* buffer, uint32_t length) = 0;

protected:
    KResourceFile() = default;
};
