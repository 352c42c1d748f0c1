// The .bnm reader over any bytes; what it accepts must write back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scenes/AnimationFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CAnimationCacheEntry parsed;
    if (Lark::ReadBnmBytes(bytes, parsed) && Lark::WriteBnmBytes(parsed) != bytes) {
        std::abort();
    }
    return 0;
}
