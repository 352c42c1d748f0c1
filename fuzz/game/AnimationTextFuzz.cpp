// The .anm text reader over any bytes, then the .bnm writer and reader over what it gave.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/scenes/AnimationFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FILE* const file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr) {
        return 0;
    }
    CAnimationCacheEntry parsed;
    const bool read = Lark::ReadAnmText(file, parsed);
    std::fclose(file);
    if (read) {
        CAnimationCacheEntry back;
        const std::string binary = Lark::WriteBnmBytes(parsed);
        if (!Lark::ReadBnmBytes(binary, back) || back.frames.size() != parsed.frames.size()) {
            std::abort();
        }
    }
    return 0;
}
