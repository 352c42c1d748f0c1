/*
 * Tests the factory half of KEngineRender, where a renderer type picks one function each for
 * windows, pictures and batches. createWindow checks the type, remembers it and calls the window
 * maker; createGraphic and createBatch take no type and follow the remembered one. That type and
 * the table of makers are shared static state, so every test holds a RendererMakersScope, and the
 * last one proves that the scope puts both back. The first tests swap in small fake makers to
 * watch which calls happen, while the others use the default makers and check the concrete
 * classes.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/d3d8/KBatchD3D.h"
#include "engine/render/d3d8/KGraphicD3D.h"
#include "engine/render/d3d8/KWindowD3D.h"
#include "engine/render/d3d9/KBatchD3D9.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "engine/render/opengl/KBatchGL.h"
#include "engine/render/opengl/KGraphicGL.h"
#include "engine/render/opengl/KWindowGL.h"
#include "support/FakeWindow.h"
#include "support/RendererMakersScope.h"

namespace {

// Holds the type last passed to makeFakeWindow. Tests set it to -1 beforehand, so a value still at
// -1 afterwards means the fake maker did not run.
int32_t lastWindowType = -1;

// Hands out a plain new object, so the caller owns the window and has to delete it.
KWindow* makeFakeWindow(int32_t rendererType, bool) {
    lastWindowType = rendererType;
    return new FakeWindow();
}

KWindow* failToMakeWindow(int32_t, bool) {
    return nullptr;
}

KGraphic* noGraphic(int32_t) {
    return nullptr;
}
KBatch* noBatch(int32_t) {
    return nullptr;
}

// Counts the pictures asked for, per renderer type, and makes none.
int32_t graphicRequests[4] = {};
// Uses the type as an index without a check, so only 0 to 3 may arrive here. The totals run on
// from test to test, which is why the tests compare against a count taken earlier instead of
// against zero.
KGraphic* countGraphic(int32_t rendererType) {
    ++graphicRequests[rendererType];
    return nullptr;
}

}  // namespace

TEST(KEngineRender, BeforeAnyWindowNothingIsMade) {
    RendererMakersScope scope({makeFakeWindow, countGraphic, noBatch});
    // -1 stands for no window yet. An earlier test may have left a real type behind, and then
    // createGraphic would call its maker.
    KEngineRender::restoreRendererType(-1);
    const int32_t before = graphicRequests[0] + graphicRequests[1] + graphicRequests[3];
    EXPECT_EQ(KEngineRender::createGraphic(), nullptr);
    EXPECT_EQ(KEngineRender::createBatch(), nullptr);
    EXPECT_EQ(graphicRequests[0] + graphicRequests[1] + graphicRequests[3], before) << "no maker runs";
}

TEST(KEngineRender, ValidTypesAreRememberedEvenWhenTheWindowCannotBeMade) {
    RendererMakersScope scope({failToMakeWindow, countGraphic, noBatch});
    KEngineRender::restoreRendererType(-1);
    // The maker returns null each time, yet the type changes, so the type is stored whether or not
    // a window comes out.
    for (const int32_t type : {3, 0, 1}) {
        EXPECT_EQ(KEngineRender::createWindow(type, true), nullptr);
        EXPECT_EQ(KEngineRender::getRendererType(), type);
    }
    // Type 1 was the last in the loop, so the next picture request has to raise counter 1.
    const int32_t before = graphicRequests[1];
    KEngineRender::createGraphic();
    EXPECT_EQ(graphicRequests[1], before + 1);
}

TEST(KEngineRender, InvalidTypesGiveNoneAndKeepTheRememberedType) {
    RendererMakersScope scope({makeFakeWindow, noGraphic, noBatch});
    KEngineRender::restoreRendererType(-1);
    // Sets the remembered type to 1, a valid value that the rejected types below must leave alone.
    // The window itself is not needed, so it goes at once.
    delete KEngineRender::createWindow(1, false);
    // Covers both sides of the valid types 0, 1 and 3: below them, the gap at 2, just above, and
    // far above.
    for (const int32_t type : {-1, 2, 4, 100}) {
        lastWindowType = -1;
        EXPECT_EQ(KEngineRender::createWindow(type, true), nullptr) << type;
        EXPECT_EQ(lastWindowType, -1) << "no maker runs for type " << type;
        EXPECT_EQ(KEngineRender::getRendererType(), 1);
    }
}

TEST(KEngineRender, TypeZeroMakesTheDirect3D8Objects) {
    RendererMakersScope scope(KEngineRender::getDefaultMakers());
    // Declared before the picture and the batch, so it is destroyed after them; locals go in
    // reverse order.
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(0, true));
    EXPECT_NE(dynamic_cast<KWindowD3D*>(window.get()), nullptr);
    EXPECT_EQ(KEngineRender::getRendererType(), 0);
    const std::unique_ptr<KGraphic> graphic(KEngineRender::createGraphic());
    EXPECT_NE(dynamic_cast<KGraphicD3D*>(graphic.get()), nullptr);
    const std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
    EXPECT_NE(dynamic_cast<KBatchD3D*>(batch.get()), nullptr);
}

TEST(KEngineRender, TypeThreeMakesTheDirect3D9Objects) {
    RendererMakersScope scope(KEngineRender::getDefaultMakers());
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(3, true));
    EXPECT_NE(dynamic_cast<KWindowD3D9*>(window.get()), nullptr);
    EXPECT_EQ(KEngineRender::getRendererType(), 3);
    const std::unique_ptr<KGraphic> graphic(KEngineRender::createGraphic());
    EXPECT_NE(dynamic_cast<KGraphicD3D9*>(graphic.get()), nullptr);
    const std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
    EXPECT_NE(dynamic_cast<KBatchD3D9*>(batch.get()), nullptr);
}

TEST(KEngineRender, TypeOneMakesTheOpenGLObjects) {
    RendererMakersScope scope(KEngineRender::getDefaultMakers());
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(1, true));
    EXPECT_NE(dynamic_cast<KWindowGL*>(window.get()), nullptr);
    EXPECT_EQ(KEngineRender::getRendererType(), 1);
    const std::unique_ptr<KGraphic> graphic(KEngineRender::createGraphic());
    EXPECT_NE(dynamic_cast<KGraphicGL*>(graphic.get()), nullptr);
    const std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
    EXPECT_NE(dynamic_cast<KBatchGL*>(batch.get()), nullptr);
}

TEST(KEngineRender, ScopeRestoresMakersAndType) {
    // Set outside the inner scope, so this is the value the scope has to bring back after type 3
    // was used inside it.
    KEngineRender::restoreRendererType(-1);
    {
        RendererMakersScope scope({makeFakeWindow, noGraphic, noBatch});
        delete KEngineRender::createWindow(3, false);
        EXPECT_EQ(lastWindowType, 3);
    }
    EXPECT_EQ(KEngineRender::getRendererType(), -1);
    // The fake maker left 3 here. After the reset, a value still at -1 shows that the fake is no
    // longer called.
    lastWindowType = -1;
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(0, false));
    EXPECT_NE(dynamic_cast<KWindowD3D*>(window.get()), nullptr) << "the default makers are back";
    EXPECT_EQ(lastWindowType, -1);
}
