/*
 * Fills a KEngineRender::Makers with three functions that each return a new heap object: the
 * window takes over the renderer type and depth-buffer request, while the picture and batch makers
 * ignore the type.
 */
#include "support/RecordingMakers.h"

#include "support/FakeWindow.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

namespace {

KWindow* makeWindow(int32_t rendererType, bool depthBuffer) {
    auto* const window = new FakeWindow();
    window->rendererType = rendererType;
    window->depthBuffer = depthBuffer;
    return window;
}

KGraphic* makeGraphic(int32_t) {
    return new RecordingGraphic();
}

KBatch* makeBatch(int32_t) {
    return new RecordingBatch();
}

}  // namespace

KEngineRender::Makers recordingRendererMakers() {
    return KEngineRender::Makers{makeWindow, makeGraphic, makeBatch};
}
