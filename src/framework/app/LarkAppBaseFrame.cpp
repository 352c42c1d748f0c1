/*
 * Does the application's repeated work of updating, drawing and presenting, runs the loading
 * thread and logs crashes. The loading thread announces its end only through loaderFinished;
 * Update notices that, calls LoadingThreadCompleted once on its own thread and then disposes of
 * the thread object. PresentFrame closes a frame: it copies the render target if one is in use,
 * adds the debug panels, flips and accounts for the time.
 */
#include <cinttypes>
#include <memory>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KEngineThread.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "framework/app/RateCounter.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundBackend.h"
#include "framework/core/SoundManager.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

namespace {

// How often WaitForLoadingThread looks at the loader, in ms.
constexpr int32_t kLoaderPollMs = 20;
// KGraphic's mirrored-repeat wrap mode.
constexpr int32_t kWrapMirror = 2;

// Passing a null pointer to %s is undefined, so a fixed text takes its place.
const char* OrNull(const char* text) {
    return text != nullptr ? text : "(null)";
}

void RunLoadingThread(void* application, int32_t /*argument*/) {
    LoadingThreadEntry(static_cast<LarkAppBase*>(application));
}

}  // namespace

void LarkAppBase::Update() {
    // The acquire pairs with the release in LoadingThreadEntry, so everything LoadingThreadProc
    // wrote is visible here. loadingCompleted limits the block to one run.
    if (loaderFinished.load(std::memory_order_acquire) && !loadingCompleted) {
        loadingCompleted = true;
        loaderRunning = false;
        LoadingThreadCompleted();
        if (loadingThread != nullptr) {
            // The flag is set shortly before the thread returns, so it may still be running here;
            // it has to end before its object is destroyed.
            loadingThread->wait();
            loadingThread.reset();
        }
    }
    if (IsWindowActive()) {
        GetSoundBackend().resumeAll();
    }
    if (SoundManager* const manager = GetSoundManager()) {
        manager->Update();
    }
    if (MusicManager* const manager = GetMusicManager()) {
        manager->Update();
    }
    if (WidgetManager* const manager = GetWidgetManager()) {
        manager->UpdateWidgets();
    }
    gUpdateCounter.Tick();
}

void LarkAppBase::UpdateF(float updatesPerFrame) {
    if (WidgetManager* const manager = GetWidgetManager()) {
        manager->UpdateWidgetsF(updatesPerFrame);
    }
    gFrameUpdateCounter.Tick();
}

void LarkAppBase::Draw(Graphics* g) {
    if (KWindow* const gameWindow = GetWindow()) {
        gameWindow->set2DView(0, 0, 0, 1, true);
    }
    if (g != nullptr) {
        g->PrepareDraw();
    }
    WidgetManager* const manager = GetWidgetManager();
    // The tick counts only draws for which DrawWidgets returned true.
    if (!shutdown && manager != nullptr && manager->DrawWidgets(g)) {
        gDirtyDrawCounter.Tick();
    }
}

void LarkAppBase::PresentFrame(int32_t* lastTime, double* timeAccumulator) {
    KWindow* const gameWindow = GetWindow();
    KGraphic* const picture = gRenderTargetImage != nullptr ? gRenderTargetImage->GetGraphic() : nullptr;
    // The frame went into an off-screen picture. Rendering to it has to end before it can be
    // drawn, stretched to width by height.
    if (gUseRenderTarget != 0 && picture != nullptr) {
        Graphics::EndRenderTarget();
        picture->endRenderToTarget();
        picture->setFiltering(true);
        picture->setTextureWrap(kWrapMirror);
        picture->drawOpaque(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, false, false);
    }
    // The panels are drawn after the picture and before the flip, so they lie on top and are not
    // stretched with it.
    DrawRateCounters();
    DrawDebugOverlay();
    if (gameWindow != nullptr) {
        gameWindow->flipBackBuffer(false);
    }
    gDrawCounter.Tick();
    GetAppTime();
    if (gUseRenderTarget != 0 && picture != nullptr && graphics != nullptr) {
        graphics->PrepareDraw();
    }
    // Both pointers are dereferenced unchecked, so the caller has to supply valid ones.
    AccountTime(GetAppTime(), *lastTime, *timeAccumulator);
}

void LarkAppBase::StartLoadingThread() {
    if (loaderStarted) {
        return;
    }
    // Both flags are set before the thread starts, so the loader already sees them; loaderStarted
    // also turns later calls into no-ops.
    loaderRunning = true;
    loaderStarted = true;
    if (loadingThread != nullptr) {
        loadingThread->wait();
    }
    loadingThread = std::make_unique<KEngineThread>();
    loadingThread->start(RunLoadingThread, this, 0);
    loadingThread->setPriority(1);
}

void LoadingThreadEntry(LarkAppBase* application) {
    application->LoadingThreadProc();
    // This has to stay the last step: the release publishes the loader's results, and Update may
    // act on them at once.
    application->loaderFinished.store(true, std::memory_order_release);
}

void LarkAppBase::WaitForLoadingThread() {
    // Does not wait if no loader was started. LoadingThreadCompleted is not called from here; that
    // is left to Update.
    while (loaderStarted && !loaderFinished.load(std::memory_order_acquire)) {
        KEngineSystem::wait(kLoaderPollMs, false);
    }
    if (loadingThread != nullptr) {
        loadingThread->wait();
    }
}

float LarkAppBase::GetLoadingProgress() {
    if (loadingCompleted) {
        return 1;
    }
    // A total of 0 would otherwise be divided by, so it counts as no progress yet.
    if (!loaderStarted || loadingTotal == 0) {
        return 0;
    }
    const float progress = static_cast<float>(loadingDone) / static_cast<float>(loadingTotal);
    // Caps the result when more steps are done than were announced: 30 of 20 would be 1.5 and
    // becomes 1.
    return progress < 1 ? progress : 1;
}

void CrashReportCallback(int32_t isAssert, uint32_t code, const char* name, bool /*accessViolation*/,
                         uintptr_t /*dataAddress*/, int32_t /*sourceFile*/, int32_t line, int32_t frameCount,
                         const uintptr_t* addresses, const char* const* moduleNames) {
    // Runs inside the crash handler: lines are formatted on the stack, and the source file,
    // which the engine never knows, prints as "(null)".
    KEngineLog::log(
            "EXCEPTION CAUGHT: \n\tIsAssert = %s\n\tException Code: %0X\n\t%s\n\tOccurred in %s\n\tOn "
            "Line: %i\n\t",
            isAssert != 0 ? "true" : "(null)", code, OrNull(name), "(null)", line);
    KEngineLog::log("Begin Stack Dump:");
    // A null address list skips the loop, and a missing module name still logs its address.
    for (int32_t frame = 0; addresses != nullptr && frame < frameCount; ++frame) {
        KEngineLog::log("\n\t0x%" PRIxPTR " @ %s", addresses[frame],
                        OrNull(moduleNames != nullptr ? moduleNames[frame] : nullptr));
    }
}

}  // namespace Lark
