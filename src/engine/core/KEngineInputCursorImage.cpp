#include "engine/core/KEngineInput.h"

// The built-in cursor is our own arrow, drawn by tools/cursor. Its encoded PNG bytes belong here;
// they are written with the engine's own PNG encoder, which the image codecs bring. Until then the
// program holds no image and the built-in cursor picture stays empty (its load fails).
std::span<const uint8_t> KEngineInput::getBuiltInCursorImage() {
    return {};
}
