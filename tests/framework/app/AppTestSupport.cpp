/*
 * Provides an application subclass that records its own life cycle, and a fixture that creates,
 * starts and destroys it. The overrides note each call in a log, a trace string or counters, and
 * several then pass on to the base class, so tests can check order as well as number. The fixture
 * also builds settings XML and reads a stored file back.
 */
#include "AppTestSupport.h"

#include <unistd.h>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkProperties.h"
#include "framework/core/LarkPropertiesParser.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "support/FakeWindow.h"

TestApp::TestApp(const std::u16string& appTitle) {
    SetTitle(appTitle);
    SetSize(1024, 768);
    installCrashHandler = false;
}

void TestApp::ReadSettings() {
    log.push_back("ReadSettings");
    LarkAppBase::ReadSettings();
}

bool TestApp::LoadGameProperties() {
    log.push_back("LoadGameProperties");
    return LarkAppBase::LoadGameProperties();
}

void TestApp::AfterInit() {
    log.push_back("AfterInit");
}

void TestApp::Shutdown() {
    log.push_back("Shutdown");
}

void TestApp::Update() {
    ++updates;
    // Update and Draw share this string, so two updates followed by a draw read "UUD".
    trace += 'U';
    LarkAppBase::Update();
    // Runs after the base update, so the hook sees the state that update left.
    if (onUpdate) {
        onUpdate();
    }
}

void TestApp::UpdateF(float updatesPerFrame) {
    frameUpdates.push_back(updatesPerFrame);
    LarkAppBase::UpdateF(updatesPerFrame);
}

void TestApp::Draw(Lark::Graphics* g) {
    ++draws;
    trace += 'D';
    LarkAppBase::Draw(g);
}

void TestApp::LoadingThreadProc() {
    if (loaderWork) {
        loaderWork();
    }
}

void TestApp::LoadingThreadCompleted() {
    log.push_back("LoadingThreadCompleted");
}

void TestApp::MouseDownHook(int32_t x, int32_t y, int32_t buttonCode) {
    log.push_back(Lark::Format("MouseDownHook %d %d %d", x, y, buttonCode));
}

FakeWindow& TestApp::fakeWindow() {
    // The cast is unchecked: the window must already exist and be a FakeWindow.
    return static_cast<FakeWindow&>(*window);
}

AppTestBase::AppTestBase() = default;

AppTestBase::~AppTestBase() {
    // Destroys the app while the fixture's other members still exist, whatever their order of
    // declaration.
    app.reset();
}

TestApp& AppTestBase::makeApp() {
    static int32_t made = 0;
    // Process id and counter keep titles distinct between parallel runs and within one. A second
    // call destroys the earlier app, so references to it dangle.
    app = std::make_unique<TestApp>(Lark::WidenString(Lark::Format("LarkAppTest-%d-%d", getpid(), ++made)));
    return *app;
}

TestApp& AppTestBase::startApp() {
    TestApp& started = makeApp();
    // EXPECT lets the function go on and return its reference; a fatal ASSERT needs a void
    // function.
    EXPECT_TRUE(started.Init());
    return started;
}

// Each entry holds key, kind and value: {"Volume", "Integer", "5"} becomes <Integer
// id="Volume">5</Integer>. Text is not escaped.
std::string AppTestBase::settingsXml(const std::vector<std::vector<std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Properties>\n";
    for (const std::vector<std::string>& entry : entries) {
        xml += "  <" + entry[1] + " id=\"" + entry[0] + "\">" + entry[2] + "</" + entry[1] + ">\n";
    }
    return xml + "</Properties>\n";
}

// Parses the file on disk, not the app's memory. A missing key gives "", as does a stored empty
// string.
std::string AppTestBase::storedSetting(const std::string& key, const std::string& kind) const {
    Lark::LarkProperties stored;
    Lark::LarkPropertiesParser parser(&stored);
    parser.ParsePropertiesFile(Lark::WidenString(user.file("settings.xml")));
    const std::u16string id = Lark::WidenString(key);
    if (kind == "Boolean") {
        return stored.HasBoolean(id) ? (stored.GetBoolean(id) ? "true" : "false") : "";
    }
    if (kind == "Integer") {
        return stored.HasInteger(id) ? std::to_string(stored.GetInteger(id)) : "";
    }
    return stored.HasString(id) ? Lark::NarrowString(stored.GetString(id)) : "";
}
