#include "engine/core/text/GlyphBatch.h"

#include "engine/core/KEngineReleaseHooks.h"
#include "engine/render/KBatch.h"
#include "engine/render/KEngineRender.h"

namespace {

constexpr int32_t kQuads = 200;

KBatch* shared = nullptr;

}  // namespace

KBatch* GlyphBatch::get() {
    if (shared == nullptr) {
        KEngineReleaseHooks::add(release);
        shared = KEngineRender::createBatch();
        if (shared != nullptr) {
            shared->reserveQuads(kQuads);
        }
    }
    return shared;
}

KBatch* GlyphBatch::peek() {
    return shared;
}

void GlyphBatch::release() {
    delete shared;
    shared = nullptr;
}
