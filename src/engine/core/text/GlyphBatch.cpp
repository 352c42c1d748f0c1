/*
 * Keeps the batch behind one pointer that is filled on demand and emptied on release, so a later
 * request makes a new one.
 */
#include "engine/core/text/GlyphBatch.h"

#include "engine/core/KEngineReleaseHooks.h"
#include "engine/core/KRenderMaker.h"
#include "engine/render/KBatch.h"

namespace {

constexpr int32_t kQuads = 200;

KBatch* shared = nullptr;

}  // namespace

KBatch* GlyphBatch::get() {
    if (shared == nullptr) {
        KEngineReleaseHooks::add(release);
        shared = KRenderMaker::makeBatch();
        // If no batch could be made, the pointer stays null and the next call tries again.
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
    // Without this reset, get would hand out the deleted batch and a second release would delete
    // it twice.
    shared = nullptr;
}
