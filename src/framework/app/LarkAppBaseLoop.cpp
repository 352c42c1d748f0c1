#include <algorithm>
#include <cstdint>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "framework/app/ResourceManager.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkProperties.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageCache.h"

namespace Lark {

namespace {

// The longest step of the application clock per reading, in ms.
constexpr int32_t kMaxClockStep = 250;
// The running average of clock steps restarts from this many samples once it has more than
// kMaxClockSamples.
constexpr uint32_t kMaxClockSamples = 5000;
constexpr uint32_t kRestartClockSamples = 1000;
// Time owed to updates is clamped at this, so a stall costs at most 20 catch-up steps.
constexpr int32_t kMaxOwedTime = 200;
// After this many updates in a row a frame is drawn, once loading has completed.
constexpr int32_t kMaxUpdatesInRow = 10;
// Above this rate a frame stands for less than one fixed step, which the pacing by the display
// cannot express (the game would run fast): such displays are paced by measured time.
constexpr double kMaxPacingRefresh = 100;
// The vertical-sync check: every 100 updates, three checks in a row within 800 ms mean that the
// display does not pace the frames.
constexpr uint32_t kVSyncCheckUpdates = 100;
constexpr uint32_t kVSyncCheckMinimumMs = 800;
constexpr int32_t kVSyncBrokenStreak = 3;
// The most the loop yields to the loading thread per pass, in ms.
constexpr int32_t kMaxLoaderYield = 250;

enum PassState : int32_t {
    kDrainEvents = 0,
    kDecide = 1,
    kAfterUpdate = 2,
    kPassDone = 3,
};

}  // namespace

// The main loop's locals, kept between passes.
struct LarkAppBase::LoopState {
    int32_t state = kDrainEvents;
    double timeAccumulator = 0;
    int32_t lastTime = 0;
    double fractionalUpdates = 0;
    int32_t lastCheckTime = 0;
    int32_t brokenStreak = 0;
    int32_t updatesInRow = 0;
    bool pendingDraw = true;
};

// What one pass runs with.
struct LarkAppBase::PassTiming {
    int32_t passStart = 0;
    int32_t waitedMs = 0;
    bool vsync = false;
    double frameTime = kUpdateStep;
    float updatesPerFrame = 1;
};

void LarkAppBase::AccountTime(int32_t now, int32_t& lastTime, double& timeAccumulator) {
    if (lastTime != 0) {
        const int64_t elapsed = static_cast<int64_t>(now) - lastTime;
        timeAccumulator += static_cast<double>(std::clamp<int64_t>(elapsed, 0, kMaxOwedTime));
    }
    lastTime = now;
}

int32_t LarkAppBase::GetAppTime() {
    const uint32_t now = static_cast<uint32_t>(KEngineSystem::getMilliseconds());
    if (lastTick == 0) {
        lastTick = now;
        return appTime;
    }
    const int32_t delta = static_cast<int32_t>(now - lastTick);
    uint32_t step = 0;
    if (delta < 0) {
        step = std::min<uint32_t>(averageDelta, kMaxClockStep);
    } else if (delta > kMaxClockStep) {
        step = kMaxClockStep;
    } else if (delta > 0) {
        averageDelta = (averageDelta * averageSamples + static_cast<uint32_t>(delta)) / (averageSamples + 1);
        ++averageSamples;
        if (averageSamples > kMaxClockSamples) {
            averageSamples = kRestartClockSamples;
        }
        step = static_cast<uint32_t>(delta);
    }
    // Wraps after 24 days of play, as a 32-bit millisecond clock does.
    appTime = static_cast<int32_t>(static_cast<uint32_t>(appTime) + step);
    lastTick = now;
    return appTime;
}

void LarkAppBase::RunMainLoop() {
    if (shutdown) {
        return;
    }
    if (installCrashHandler) {
        KEngineSystem::setCrashHandler(CrashReportCallback);
    }
    if (autoStartLoadingThread) {
        StartLoadingThread();
    }
    LoopState loop;
    while (!shutdown && GetWindow() != nullptr && !GetWindow()->isQuitRequested()) {
        RunPass(loop);
    }
    ShutDownInOrder();
}

void LarkAppBase::RunPass(LoopState& loop) {
    if (loop.state == kPassDone) {
        loop.state = kDrainEvents;
    }
    PassTiming timing;
    timing.passStart = GetAppTime();
    ++updateDepth;

    // Paced by the rate the window's presents are observed to come at, not by the one display 0
    // says it runs at: a display may run faster than it says (a 144 Hz display saying 60, or
    // nothing), and a windowed game may stand on another display of another rate. A frame then
    // stands for the time it really stays on the screen, and the game keeps its speed. Until the
    // window knows that rate, updates are paced by measured time.
    const double refresh = GetWindow()->getPresentRate();
    const bool pacedByDisplay = waitForVSync && refresh > 0 && refresh <= kMaxPacingRefresh;
    timing.vsync = pacedByDisplay && !vsyncBroken;
    if (pacedByDisplay) {
        timing.frameTime = 1000.0 / refresh;
        timing.updatesPerFrame = 1000.0f / static_cast<float>(refresh * kUpdateStep);
    }

    switch (loop.state) {
        case kDrainEvents:
            GetWindow()->pumpMessages();
            if (!ProcessEvents(0)) {
                loop.state = kDecide;
            }
            break;
        case kDecide:
            if (!shutdown) {
                DecideStep(loop, timing);
            }
            break;
        case kAfterUpdate:
            FinishUpdateBurst(loop, timing);
            break;
        default:
            break;
    }

    --updateDepth;
    DeleteQueuedWidgets();
    // Fonts first: their glyph pages are images of the image cache.
    if (FontCache* const cache = GetFontCache()) {
        cache->Purge(false);
    }
    if (ImageCache* const cache = GetImageCache()) {
        cache->Purge(false);
    }
    // A thread whose work has ended needs no time, though the update that notices it is still to
    // come: the first pass draws before any update.
    if (loaderRunning && !loaderFinished.load(std::memory_order_acquire) && !shutdown) {
        const int32_t yield = (GetAppTime() - timing.waitedMs - timing.passStart) * 2 - timing.waitedMs;
        if (yield >= 0) {
            KEngineSystem::wait(std::min(yield, kMaxLoaderYield), false);
        }
    }
}

void LarkAppBase::DecideStep(LoopState& loop, PassTiming& timing) {
    double owed = loop.timeAccumulator;
    if (!timing.vsync) {
        AccountTime(GetAppTime(), loop.lastTime, loop.timeAccumulator);
        owed = loop.timeAccumulator;
    }
    ++loop.updatesInRow;
    const bool mayUpdate = loop.updatesInRow < kMaxUpdatesInRow || !loadingCompleted;
    const bool due = timing.vsync ? !loop.pendingDraw || owed >= static_cast<int32_t>(0.75 * timing.frameTime)
                                  : owed >= timing.frameTime;
    if (mayUpdate && due) {
        CountTowardsVSyncCheck(timing.passStart, loop.lastCheckTime, loop.brokenStreak);
        updateTime = loop.lastTime - owed + timing.frameTime;
        Update();
        loop.state = kAfterUpdate;
        loop.pendingDraw = true;
        return;
    }
    loop.state = kPassDone;
    loop.updatesInRow = 0;
    if (loop.pendingDraw) {
        // The clock readings around the draw advance the application clock by the draw's time.
        GetAppTime();
        Draw(graphics.get());
        GetAppTime();
        PresentFrame(&loop.lastTime, &loop.timeAccumulator);
        loop.pendingDraw = false;
        return;
    }
    const int32_t wait = static_cast<int32_t>(timing.frameTime - owed);
    if (wait > 0) {
        KEngineSystem::wait(wait, false);
        timing.waitedMs = wait;
    }
}

void LarkAppBase::FinishUpdateBurst(LoopState& loop, const PassTiming& timing) {
    loop.state = kPassDone;
    loop.fractionalUpdates += timing.updatesPerFrame - 1;
    while (loop.fractionalUpdates >= 1) {
        if (shutdown) {
            return;
        }
        ++loop.updatesInRow;
        updateTime += kUpdateStep;
        Update();
        loop.fractionalUpdates -= 1;
    }
    if (shutdown) {
        return;
    }
    UpdateF(timing.updatesPerFrame);
    double owed = loop.timeAccumulator - timing.frameTime;
    if (timing.vsync) {
        owed = std::max(owed - 0.2, 0.0);
    }
    loop.timeAccumulator = owed;
}

void LarkAppBase::CountTowardsVSyncCheck(int32_t passStart, int32_t& lastCheckTime, int32_t& brokenStreak) {
    if (++vsyncCheckCount < kVSyncCheckUpdates) {
        return;
    }
    if (static_cast<uint32_t>(passStart - lastCheckTime) > kVSyncCheckMinimumMs) {
        brokenStreak = 0;
    } else if (++brokenStreak >= kVSyncBrokenStreak) {
        vsyncBroken = true;
    }
    lastCheckTime = passStart;
    vsyncCheckCount = 0;
}

void LarkAppBase::ShutDownInOrder() {
    DeleteQueuedWidgets();
    WaitForLoadingThread();
    LogMessage("Seconds       = %g\r\n", static_cast<double>(static_cast<uint32_t>(GetAppTime())) / 1000.0);
    Shutdown();
    DeleteQueuedWidgets();
    ReleaseManagers();
    WriteSettings();
    gameProperties.reset();
    settings.reset();
    if (KWindow* const gameWindow = GetWindow()) {
        gameWindow->terminate();
    }
}

void LarkAppBase::ReleaseManagers() {
    // Its records hold images, fonts, samples and streams of the caches and managers below.
    resourceManager.reset();
    if (FontCache* const cache = GetFontCache()) {
        cache->Purge(true);
    }
    fontCache.reset();
    if (ImageCache* const cache = GetImageCache()) {
        cache->Purge(true);
    }
    imageCache.reset();
    if (SoundManager* const manager = GetSoundManager()) {
        manager->ReleaseAllSamples();
    }
    soundManager.reset();
    if (MusicManager* const manager = GetMusicManager()) {
        manager->ReleaseAllMusic();
    }
    musicManager.reset();
}

}  // namespace Lark
