#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkAppBase.h"
#include "support/CapturingLogSink.h"
#include "support/FakeDesktop.h"
#include "support/FakeSoundBackend.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedWindowSource.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"
#include "support/WorkingFolderScope.h"

class FakeWindow;

// The application base as the tests drive it: its hooks write into `log` ("ReadSettings",
// "LoadGameProperties", "AfterInit", "Shutdown", "LoadingThreadCompleted", "MouseDownHook x y code")
// and count the loop's calls; the test's actions run inside Update and the loading thread. The
// crash handler is left alone.
class TestApp : public Lark::LarkAppBase {
public:
    explicit TestApp(const std::u16string& appTitle);

    std::vector<std::string> log;
    int32_t updates = 0;
    std::vector<float> frameUpdates;
    int32_t draws = 0;
    // 'U' for each Update, 'D' for each Draw, in order.
    std::string trace;
    // Run after each Update.
    std::function<void()> onUpdate;
    // The loading thread's work.
    std::function<void()> loaderWork;

    void ReadSettings() override;
    bool LoadGameProperties() override;
    void AfterInit() override;
    void Shutdown() override;
    void Update() override;
    void UpdateF(float updatesPerFrame) override;
    void Draw(Lark::Graphics* g) override;
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;
    void MouseDownHook(int32_t x, int32_t y, int32_t buttonCode) override;

    FakeWindow& fakeWindow();

    using LarkAppBase::autoMuteCount;
    using LarkAppBase::autoStartLoadingThread;
    using LarkAppBase::forcedFullScreen;
    using LarkAppBase::installCrashHandler;
    using LarkAppBase::isWindowed;
    using LarkAppBase::loadingCompleted;
    using LarkAppBase::loadingDone;
    using LarkAppBase::loadingTotal;
    using LarkAppBase::muteCount;
    using LarkAppBase::vsyncBroken;
    using LarkAppBase::waitForVSync;
    using LarkAppBase::window;
};

// Everything an application touches, made harmless for one test: a program folder as the data
// path and working folder, a per-user folder, a desktop of 1280 x 1024, the recording renderer
// (windows are FakeWindows), the recording sound backend, a captured log and recorded message
// boxes. The application itself is made by makeApp, with a title no other test process uses.
class AppTestBase : public ::testing::Test {
protected:
    AppTestBase();
    ~AppTestBase() override;

    TestApp& makeApp();
    // makeApp, then Init, which is expected to succeed.
    TestApp& startApp();
    // Writes a settings file in the properties format: (key, kind, value) with kind "Boolean",
    // "Integer" or "String".
    static std::string settingsXml(const std::vector<std::vector<std::string>>& entries);
    // The per-user settings.xml read back into a fresh store; the value of a key as text ("" when
    // absent).
    std::string storedSetting(const std::string& key, const std::string& kind) const;

    TempFolder program;
    TempFolder user;
    FileRegistryScope files{program.path().string()};
    WorkingFolderScope working{std::filesystem::current_path()};
    ScriptedWindowSource platformWindows;
    RendererMakersScope makers{recordingRendererMakers()};
    FakeSoundBackend sound;
    TextStateScope textState;
    CapturingLogSink engineLog;
    MessageBoxRecorder boxes;
    std::u16string previousUserFolder;
    std::unique_ptr<TestApp> app;
};
