/*
 * Forwards picture and batch creation to one shared pair of function pointers, answering null
 * while a pointer is unset.
 */
#include "engine/core/KRenderMaker.h"

namespace {

KRenderMaker::Makers installed{nullptr, nullptr};

}  // namespace

KGraphic* KRenderMaker::makeGraphic() {
    return installed.graphic != nullptr ? installed.graphic() : nullptr;
}

KBatch* KRenderMaker::makeBatch() {
    return installed.batch != nullptr ? installed.batch() : nullptr;
}

KRenderMaker::Makers KRenderMaker::install(const Makers& makers) {
    // Copied before the overwrite, so a caller can restore the old pair.
    const Makers previous = installed;
    installed = makers;
    return previous;
}
