/*
 * Makes windows, pictures and batches for the renderer type chosen last, so that the three match.
 * createWindow records a valid type and hands the core createGraphic and createBatch; these read
 * the recorded type later and go through a replaceable table of makers. The type and the table are
 * shared by all callers, and one of createWindow or restoreRendererType has to store a type first.
 */
#include "engine/render/KEngineRender.h"

#include <new>

#include "engine/core/KRenderMaker.h"
#include "engine/render/d3d8/KBatchD3D.h"
#include "engine/render/d3d8/KGraphicD3D.h"
#include "engine/render/d3d8/KWindowD3D.h"
#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"

namespace {

// Callers pass these numbers, so they have to stay as they are; 2 is unassigned and refused like
// other unknown values.
constexpr int32_t kDirect3D8 = 0;
constexpr int32_t kOpenGL = 1;
constexpr int32_t kDirect3D9 = 3;

KWindow* makeWindow(int32_t rendererType, bool depthBuffer) {
    switch (rendererType) {
        case kDirect3D8:
            return new KWindowD3D(depthBuffer);
        case kOpenGL:
            return new KWindowGL(depthBuffer);
        case kDirect3D9:
            return new KWindowD3D9(depthBuffer);
        default:
            return nullptr;
    }
}

KGraphic* makeGraphic(int32_t rendererType) {
    switch (rendererType) {
        case kDirect3D8:
            return new KGraphicD3D();
        case kOpenGL:
            return new KGraphicGL();
        case kDirect3D9:
            return new KGraphicD3D9();
        default:
            return nullptr;
    }
}

KBatch* makeBatch(int32_t rendererType) {
    switch (rendererType) {
        case kDirect3D8:
            return new KBatchD3D();
        case kOpenGL:
            return new KBatchGL();
        case kDirect3D9:
            return new KBatchD3D9();
        default:
            return nullptr;
    }
}

// Has to accept the same types as the three switches: one added only there would be refused before
// any maker is called.
bool isRendererType(int32_t rendererType) {
    return rendererType == kDirect3D8 || rendererType == kOpenGL || rendererType == kDirect3D9;
}

int32_t rememberedType = -1;
KEngineRender::Makers makers = KEngineRender::getDefaultMakers();

// The engine's core makes its pictures and batches through these, so that it names no back end.
void installCoreMakers() {
    KRenderMaker::install(KRenderMaker::Makers{&KEngineRender::createGraphic, &KEngineRender::createBatch});
}

}  // namespace

KWindow* KEngineRender::createWindow(int32_t rendererType, bool depthBuffer) {
    if (!isRendererType(rendererType)) {
        return nullptr;
    }
    rememberedType = rendererType;
    installCoreMakers();
    // Only running out of memory turns into null; another exception from a maker reaches the
    // caller, with the type and the core's makers already set.
    try {
        return makers.window(rendererType, depthBuffer);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

KGraphic* KEngineRender::createGraphic() {
    // Tested again here because restoreRendererType stores whatever it is given.
    if (!isRendererType(rememberedType)) {
        return nullptr;
    }
    try {
        return makers.graphic(rememberedType);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

KBatch* KEngineRender::createBatch() {
    if (!isRendererType(rememberedType)) {
        return nullptr;
    }
    try {
        return makers.batch(rememberedType);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int32_t KEngineRender::getRendererType() {
    return rememberedType;
}

KEngineRender::Makers KEngineRender::getDefaultMakers() {
    return Makers{makeWindow, makeGraphic, makeBatch};
}

KEngineRender::Makers KEngineRender::swapMakers(const Makers& replacement) {
    const Makers previous = makers;
    makers = replacement;
    return previous;
}

void KEngineRender::restoreRendererType(int32_t rendererType) {
    // Unchecked, so that -1 can bring back the state in which createGraphic and createBatch return
    // null.
    rememberedType = rendererType;
    installCoreMakers();
}
