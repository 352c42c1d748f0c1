#include "engine/render/KEngineRender.h"

// The video-memory total comes from a DirectDraw query that no back end has here; the Direct3D
// windows then go by the device's own texture memory.
uint32_t KEngineRender::getVideoMemory() {
    return 0;
}
