#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/LarkAppBase.h"
#include "support/AppEnvironment.h"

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

// The application of a test, made in a harmless environment (AppEnvironment) with a title no other
// test process uses.
class AppTestBase : public ::testing::Test, protected AppEnvironment {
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

    std::unique_ptr<TestApp> app;
};
