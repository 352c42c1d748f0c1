/*
 * Exchanges the renderer makers on construction; the destructor returns the old makers first, then
 * the renderer type.
 */
#include "support/RendererMakersScope.h"

RendererMakersScope::RendererMakersScope(const KEngineRender::Makers& makers)
    : previous(KEngineRender::swapMakers(makers)), previousType(KEngineRender::getRendererType()) {
}

RendererMakersScope::~RendererMakersScope() {
    KEngineRender::swapMakers(previous);
    KEngineRender::restoreRendererType(previousType);
}
