#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/KEngineEvent.h"
#include "framework/app/UpdateStep.h"
#include "framework/core/UserDataFolder.h"

class KEngineThread;
class KWindow;

namespace Lark {

class CRecordEvent;
class FontCache;
class Graphics;
class ImageCache;
class LarkFont;
class LarkImage;
class LarkProperties;
class MusicManager;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

// The application object: exactly one per process, reached through gAppBase. It starts the
// engine window and the managers (Init), runs the main loop with its fixed update step of 10 ms
// (RunMainLoop), turns engine events into widget-manager calls, and keeps the window mode, the
// cursor, the volumes and the settings; it offers the clipboard, message boxes, screenshots and
// the debug keys. The game's own application derives from it.
//
// Operations are virtual so that a derived application can take them over; an override of Init,
// RunMainLoop, Update or Draw calls the base. Everything runs on the main thread except
// LoadingThreadProc, which runs on the loading thread.
class LarkAppBase {
public:
    // Cursor kinds run from 0 to 18; kinds 0 to 12 have a system cursor.
    static constexpr int32_t kCursorCount = 19;
    // The fixed update step, in ms of application time.
    static constexpr int32_t kUpdateStep = kUpdateStepMs;

    // Takes the title from gProductName and the version from gVersionText; becomes gAppBase.
    LarkAppBase();
    LarkAppBase(const LarkAppBase&) = delete;
    LarkAppBase& operator=(const LarkAppBase&) = delete;
    // Releases the drawing context and the debug overlay's objects, then the window, then what the
    // main loop's shutdown left; waits for the loading thread. Widgets still queued for deletion
    // are not deleted. gAppBase is cleared when it is this object.
    virtual ~LarkAppBase();

    // Empty hooks for a derived application's recording of input.
    virtual void SaveRecording() {}
    virtual void StartRecording() {}

    // Start-up: refuses a second instance (the running one is raised), makes the program folder
    // the working folder, reads the settings and game properties, opens the window on the first
    // renderer of 3, 0 and 1 that opens one, and makes the managers. False when another instance
    // runs, or when no renderer opened a window (shutdown is then requested).
    virtual bool Init();
    // Runs passes until the window closes or a shutdown is requested, then shuts down in order:
    // the managers go, the settings are written, the window is terminated.
    virtual void RunMainLoop();
    virtual void SetUpLog();
    // Empty hooks: the last step of Init; the derived application's own clean-up after the loop;
    // the loading thread's completion (seen by Update) and its work.
    virtual void AfterInit() {}
    virtual void Shutdown() {}
    virtual void LoadingThreadCompleted() {}
    virtual void LoadingThreadProc() {}

    // Engine events: copies the kinds the application handles into the queue.
    virtual void QueueEngineEvent(const KEngineEvent* event);
    // Drains the queue into the widget manager; true when the queue held anything.
    virtual bool ProcessEvents(int32_t unused);
    // Resume and suspend every sound of the process.
    virtual void GotFocus();
    virtual void LostFocus();
    // Every mouse-down and double click, after the widget manager; also while replaying.
    virtual void MouseDownHook(int32_t /*x*/, int32_t /*y*/, int32_t /*buttonCode*/) {}

    // One fixed step: loader completion, sound resume while the window is active, the managers
    // and the widget tree.
    virtual void Update();
    // Once per burst of updates, with the updates one drawn frame stands for.
    virtual void UpdateF(float updatesPerFrame);
    // Clears the back buffer, prepares the context and draws the widget tree.
    virtual void Draw(Graphics* g);
    // Copies the render-target picture to the back buffer, draws the overlays, flips, and adds
    // the time since *lastTime (clamped to 0..200 ms) to *timeAccumulator.
    virtual void PresentFrame(int32_t* lastTime, double* timeAccumulator);

    // The application clock in ms: built from the engine clock, it moves by at most 250 ms per
    // reading and never backwards. Each reading advances it.
    virtual int32_t GetAppTime();
    // The time of the application clock that the update now running stands for: the clock's last
    // reading less the time the updates still owe it once this one is done. Unlike the reading, it
    // does not come later when the update does (after a long frame, in a burst that catches up).
    double GetUpdateTime() const { return updateTime; }

    virtual void SetTitle(const std::string& text);
    virtual void SetTitle(const std::u16string& text);
    const std::u16string& GetTitle() const { return title; }
    // The logical screen size (800 x 600 until set).
    virtual void SetSize(int32_t newWidth, int32_t newHeight);
    virtual void SetColorDepth(int32_t bits) { colorDepth = bits; }
    virtual int32_t GetWidth() { return width; }
    virtual int32_t GetHeight() { return height; }
    virtual bool AreDebugKeysEnabled() { return debugKeysEnabled; }
    virtual void EnableDebugKeys(bool enabled) { debugKeysEnabled = enabled; }
    // Null before the window is made.
    virtual KWindow* GetWindow() { return window.get(); }
    // The game window has the focus; true when there is no window.
    virtual bool IsWindowActive();
    virtual bool IsShuttingDown() { return shutdown; }
    // The main loop leaves after the current pass.
    virtual void RequestShutdown() { shutdown = true; }
    // The vertical-sync setting, unless the loop found that vertical sync does not pace frames.
    virtual bool IsVSyncEnabled() { return waitForVSync && !vsyncBroken; }
    virtual void SetVSync(bool enabled) { waitForVSync = enabled; }
    int32_t GetRendererType() const { return rendererType; }

    // Null before they are made and after the main loop's shutdown.
    virtual MusicManager* GetMusicManager() { return musicManager.get(); }
    virtual SoundManager* GetSoundManager() { return soundManager.get(); }
    virtual ResourceManager* GetResourceManager() { return resourceManager.get(); }
    virtual ImageCache* GetImageCache() { return imageCache.get(); }
    virtual FontCache* GetFontCache() { return fontCache.get(); }
    virtual WidgetManager* GetWidgetManager() { return widgetManager.get(); }
    virtual LarkProperties* GetSettingsProperties() { return settings.get(); }
    virtual LarkProperties* GetGameProperties() { return gameProperties.get(); }
    Graphics* GetGraphics() { return graphics.get(); }

    // Takes the widget over and deletes it after the current pass; a widget already queued is not
    // queued again.
    virtual void QueueWidgetDeletion(Widget* widget);
    // Deletes the queued widgets in queue order, widgets queued meanwhile included; nothing while
    // an update pass runs (updateDepth above 0), so a widget is never deleted while it runs.
    virtual void DeleteQueuedWidgets();

    // Starts LoadingThreadProc on a thread of its own, once per application.
    virtual void StartLoadingThread();
    // Returns when the loading thread has finished (at once when none was started).
    virtual void WaitForLoadingThread();
    // 1 once loading completed; else loadingDone / loadingTotal, at most 1 (0 without a total).
    virtual float GetLoadingProgress();

    // The clipboard holds 8-bit text: characters above 255 do not survive a copy and paste. Both
    // need the window; without one nothing is copied and the text read is empty.
    virtual void CopyToClipboard(const std::u16string& text);
    virtual std::u16string GetClipboard();

    // A PNG of the back buffer in the folder "_screenshots" of the per-user folder (made when
    // missing), numbered one past the highest "image<n>.png" there; an existing file is never
    // replaced. Nothing without a window.
    virtual void SaveScreenshot();
    // The same into an existing folder.
    virtual void SaveScreenshotIn(const std::string& folder);

    // Window mode. Each needs the window and changes isWindowed only when the window switched.
    virtual bool IsWindowed() { return isWindowed; }
    // The mode the window is in. IsWindowed is the mode asked for, which the settings keep: a
    // start in full screen that the display refused goes on in a window and leaves it as it was.
    // Without a window, the mode asked for.
    bool IsShownFullScreen();
    // Nothing when the mode is already the one asked for.
    virtual void SetWindowed(bool windowed);
    virtual void ToggleWindowed();
    // As SetWindowed, except that asking for full screen while full screen switches again (to
    // apply a changed full-screen scaling).
    virtual void SetWindowedMode(bool windowed);
    virtual void SwitchScreenMode(bool windowed, int32_t /*unused1*/, int32_t /*unused2*/) {
        SetWindowedMode(windowed);
    }
    virtual void ToggleScreenMode() { SetWindowedMode(!isWindowed); }
    // Read by the next switch to full screen; the caller hands it to the window.
    void SetFullScreenScaling(bool scale) { fullScreenScaling = scale; }
    bool IsFullScreenScaling() const { return fullScreenScaling; }
    bool IsForcedFullScreen() const { return forcedFullScreen; }

    // Volumes 0..100. The setting is kept while muted; the engine gets 0 then.
    virtual void SetMusicVolume(int32_t volume);
    virtual void SetSfxVolume(int32_t volume);
    virtual int32_t GetMusicVolume() { return musicVolume; }
    virtual int32_t GetSfxVolume() { return sfxVolume; }
    virtual bool IsMuted() { return muteCount > 0; }
    // Mutes nest; automatic mutes (the game's own, such as while a video plays) are counted apart
    // so that the settings store only the player's.
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);

    // Settings of the per-user store. The getters give false, leaving the value alone, without a
    // store, without a value pointer or without an entry of that kind under the key (an empty
    // string vector counts as none). The setters give false only without a store; with writeNow
    // the whole store is written to the per-user settings.xml at once.
    virtual bool GetSettingStringVector(const std::u16string& key, std::vector<std::u16string>* value);
    virtual bool GetSettingString(const std::u16string& key, std::u16string* value);
    virtual bool GetSettingInteger(const std::u16string& key, int32_t* value);
    virtual bool GetSettingBoolean(const std::u16string& key, bool* value);
    virtual bool SetSettingString(const std::u16string& key, const std::u16string& value, bool writeNow);
    virtual bool SetSettingInteger(const std::u16string& key, int32_t value, bool writeNow);
    virtual bool SetSettingBoolean(const std::u16string& key, bool value, bool writeNow);
    // Reads gGamePropertiesPath into the game properties; the parser's result.
    virtual bool LoadGameProperties();
    // Stores the window mode, volumes, mute and vertical sync and writes the per-user settings.xml.
    virtual void WriteSettings();
    // Reads gDefaultSettingsPath, then the per-user settings.xml over it, into the store and the
    // fields; a missing or broken file leaves the values read so far.
    virtual void ReadSettings();

    // Leaves full screen for the time of a message box.
    virtual void PrepareForMessageBox();
    // Called after a message box closed.
    virtual void MessageBoxClosed() {}
    // A warning box with that caption and text, waiting until it is closed; nothing without a
    // window. Both texts are narrowed to 8-bit text first.
    virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text);

    // Makes the kind current (a kind outside 0..18 keeps the current one) and shows it: with
    // custom cursors on and a picture for the kind, the system cursor is hidden while it is over
    // the game area and is the arrow elsewhere (the application draws the picture itself);
    // otherwise the kind's system cursor shows.
    virtual void SetCursor(int32_t kind);
    virtual int32_t GetCursor() { return cursorType; }
    // Null for a kind outside 0..18 or without a picture.
    virtual LarkImage* GetCursorImage(int32_t kind);
    // The picture stays its owner's; a kind outside 0..18 is ignored.
    virtual void SetCursorImage(int32_t kind, LarkImage* image);
    // Stores the setting and shows the current kind again.
    virtual void EnableCustomCursors(bool enabled);
    virtual bool AreCustomCursorsEnabled() { return customCursorsEnabled; }

    // Debug aids, off unless EnableDebugKeys: F1 cycles the system panel (off, bottom, top), F2
    // starts the profiler or stops it and shows its report, F3 toggles the rate counters, F11
    // takes a screenshot. True when the key was used up (F11 passes on).
    virtual bool HandleDebugKey(int32_t engineKey);
    virtual void DrawRateCounters();
    virtual void DrawDebugOverlay();
    // The panel's text lines, each with its colour markup.
    std::vector<std::u16string> GetDebugOverlayLines();
    int32_t GetDebugOverlayMode() const { return debugOverlayMode; }
    bool AreRateCountersShown() const { return showRateCounters; }

    // Input recording and replay are switched on by the program's entry code before the loop.
    void SetRecording(bool enabled) { recording = enabled; }
    void SetReplaying(bool enabled) { replaying = enabled; }
    const std::vector<std::unique_ptr<CRecordEvent>>& GetRecordedEvents() const { return recordedEvents; }

protected:
    friend void LoadingThreadEntry(LarkAppBase* application);

    // Deletes what the shutdown sequence deletes, in its order.
    void ReleaseManagers();
    // The volume the engine gets for a setting: 0 while muted.
    int32_t AudibleVolume(int32_t volume) const { return muteCount > 0 ? 0 : volume; }
    // Adds the time since lastTime, clamped to 0..200 ms, to the accumulator; lastTime = now.
    static void AccountTime(int32_t now, int32_t& lastTime, double& timeAccumulator);
    // Writes the settings store to the per-user settings.xml.
    void WriteSettingsFile();
    // Runs set on the settings store, then writes it when asked; false without a store.
    bool StoreSetting(const std::function<void(LarkProperties& store)>& set, bool writeNow);
    // Makes the debug font and the screen context on the first debug key; false when the font
    // cannot be opened.
    bool MakeDebugTools();

    std::unique_ptr<KWindow> window;
    int32_t appTime = 0;
    uint32_t lastTick = 0;
    uint32_t averageDelta = 0;
    uint32_t averageSamples = 0;
    // Owned until DeleteQueuedWidgets deletes them.
    std::vector<std::unique_ptr<Widget>> deferredDeletions;
    // Above 0 while the main loop's pass runs.
    int32_t updateDepth = 0;
    double updateTime = 0;
    bool vsyncBroken = false;
    uint32_t vsyncCheckCount = 0;
    int32_t debugOverlayMode = 0;
    int32_t rendererType = -1;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<MusicManager> musicManager;
    std::unique_ptr<ImageCache> imageCache;
    std::unique_ptr<FontCache> fontCache;
    std::unique_ptr<WidgetManager> widgetManager;
    std::unique_ptr<LarkProperties> gameProperties;
    std::unique_ptr<LarkProperties> settings;
    std::unique_ptr<KEngineThread> loadingThread;
    bool debugKeysEnabled = false;
    int32_t musicVolume = 70;
    int32_t sfxVolume = 70;
    int32_t muteCount = 0;
    // Never above muteCount.
    int32_t autoMuteCount = 0;
    bool waitForVSync = true;
    bool isWindowed = false;
    std::u16string title;
    std::u16string version;
    int32_t width = 800;
    int32_t height = 600;
    int32_t colorDepth = 32;
    bool showRateCounters = false;
    bool shutdown = false;
    bool autoStartLoadingThread = true;
    bool loaderRunning = false;
    bool loaderStarted = false;
    // Written by the loading thread when its work returns.
    std::atomic<bool> loaderFinished{false};
    int32_t loadingTotal = 0;
    int32_t loadingDone = 0;
    bool loadingCompleted = false;
    int32_t cursorType = 0;
    bool customCursorsEnabled = true;
    std::vector<std::unique_ptr<CRecordEvent>> recordedEvents;
    std::unique_ptr<Graphics> graphics;
    std::deque<KEngineEvent> eventQueue;
    bool fullScreenScaling = false;
    bool recording = false;
    bool replaying = false;
    // The game area does not fit the desktop, so the window mode may not change.
    bool forcedFullScreen = false;
    std::array<LarkImage*, kCursorCount> cursorImages{};

    // RunMainLoop installs the crash report; tests that run the loop in their own process keep
    // the sanitizers' handlers instead.
    bool installCrashHandler = true;

private:
    struct LoopState;
    struct PassTiming;

    void RunPass(LoopState& loop);
    // State 1 of a pass: one fixed update, or a frame drawn and presented, or a wait.
    void DecideStep(LoopState& loop, PassTiming& timing);
    // State 2: the extra updates a frame stands for, then UpdateF.
    void FinishUpdateBurst(LoopState& loop, const PassTiming& timing);
    // After the loop: the managers go, the settings are written, the window is terminated.
    void ShutDownInOrder();
    // Whether the pointer is over the game area (0, 0)-(width, height) of the window's client area.
    bool IsCursorOverGameArea();
    // Init's window: the first of the renderer types that opens one.
    bool OpenWindow();
    void DispatchEvent(const KEngineEvent& event);
    void DeliverMouseDown(int32_t x, int32_t y, int32_t code);
    // Counts an update towards the vertical-sync check, which may judge vertical sync broken.
    void CountTowardsVSyncCheck(int32_t passStart, int32_t& lastCheckTime, int32_t& brokenStreak);
};

// The application object; null before it is made and after it is gone.
extern LarkAppBase* gAppBase;

// Framework constants (gCompanyName and gProductName: UserDataFolder.h).
extern const std::u16string gVersionText;
extern const std::u16string gGamePropertiesPath;
extern const std::u16string gDefaultSettingsPath;
// U+0020 to U+007E in ascending order.
extern const std::u16string gPrintableChars;

// 1: each frame is drawn into gRenderTargetImage and copied to the back buffer; 0 when that
// picture could not be made (drawing then goes straight to the back buffer).
extern uint8_t gUseRenderTarget;
extern LarkImage* gRenderTargetImage;
// The debug overlays' font and screen context, made on the first debug key and deleted with the
// application.
extern LarkFont* gDebugFont;
extern Graphics* gDebugGraphics;

// The window's event callback: queues the event on gAppBase; always true.
bool EngineEventCallback(const KEngineEvent* event);
// The crash report handed to the engine's crash handler: each line goes to the log sink.
void CrashReportCallback(int32_t isAssert, uint32_t code, const char* name, bool accessViolation, uintptr_t dataAddress,
                         int32_t sourceFile, int32_t line, int32_t frameCount, const uintptr_t* addresses,
                         const char* const* moduleNames);
// Counts the screenshot files of a folder walk (KEngineSystem::enumerateFolder): a file named
// "image" followed by a number n (as scanf's "%d" reads it) makes *next at least n + 1. next is an
// int32_t. Always true, so the walk goes on.
bool ScreenshotNumberCallback(const char* name, bool isFolder, void* next);
// The loading thread's entry: runs the application's LoadingThreadProc, then flags it finished.
void LoadingThreadEntry(LarkAppBase* application);

}  // namespace Lark
