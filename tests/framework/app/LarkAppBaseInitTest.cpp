/*
 * Runs Init under different conditions and checks what it made, in what order, and what is left
 * when it fails. The conditions are set from outside before Init: scripted window makers, a
 * settings file, the desktop size, or another process holding the same title. Tests with several
 * cases make a new app for each one and must delete it and reset the global render target flag
 * before the next. The last test needs no Init and covers the title and the user data folder.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KEngineText.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkProperties.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "framework/core/UserDataFolder.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/graphics/ImageCache.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "platform/system/Folders.h"
#include "support/FakeWindow.h"
#include "support/RecordingGraphic.h"

namespace {

// Which renderer types give a window that opens, for the scripted makers below.
struct RendererScript {
    // For these types the maker returns null, so there is no window to open or delete.
    std::set<int32_t> missing;
    // Types whose window opens. A type in neither set gives a window that fails to open.
    std::set<int32_t> opening;
    // Raised by each ScriptedWindow destructor, whether the window failed to open or went away
    // with its app.
    int32_t deleted = 0;
};
// Global because the maker is a plain function and the destructor needs it too; a test assigns a
// fresh script before its Init.
RendererScript script;

class ScriptedWindow : public FakeWindow {
public:
    ~ScriptedWindow() override { ++script.deleted; }
};

// The caller takes ownership of the window, which is what the deleted count checks.
KWindow* makeScriptedWindow(int32_t rendererType, bool depthBuffer) {
    if (script.missing.count(rendererType) != 0) {
        return nullptr;
    }
    auto* const made = new ScriptedWindow;
    made->rendererType = rendererType;
    made->depthBuffer = depthBuffer;
    made->openResult = script.opening.count(rendererType) != 0;
    return made;
}

class LarkAppBaseInit : public AppTestBase {};

}  // namespace

TEST_F(LarkAppBaseInit, StartsInOrderAndMakesTheManagers) {
    TestApp& started = makeApp();
    ASSERT_TRUE(started.Init());

    EXPECT_EQ(started.log, (std::vector<std::string>{"ReadSettings", "LoadGameProperties", "AfterInit"}));
    // Init makes the program folder the current one.
    EXPECT_EQ(std::filesystem::current_path(), program.path());
    EXPECT_EQ(started.GetRendererType(), 3);
    FakeWindow& window = started.fakeWindow();
    EXPECT_EQ(window.rendererType, 3);
    EXPECT_TRUE(window.depthBuffer);
    const RecordedCall* const open = window.calls.last("openGameWindow");
    ASSERT_NE(open, nullptr);
    // The fourth argument is the windowed flag; with no settings written the app opens in full
    // screen.
    EXPECT_EQ(open->text(),
              "openGameWindow(1024, 768, 32, false, \"" + Lark::NarrowString(started.GetTitle()) + "\", 0)");
    EXPECT_EQ(window.calls.last("setMaxFrameRate")->text(), "setMaxFrameRate(0)");
    EXPECT_EQ(window.eventCallback, &Lark::EngineEventCallback);

    ASSERT_NE(started.GetResourceManager(), nullptr);
    ASSERT_NE(started.GetImageCache(), nullptr);
    ASSERT_NE(started.GetFontCache(), nullptr);
    ASSERT_NE(started.GetSoundManager(), nullptr);
    ASSERT_NE(started.GetMusicManager(), nullptr);
    ASSERT_NE(started.GetGraphics(), nullptr);
    ASSERT_NE(started.GetWidgetManager(), nullptr);
    // The widget manager takes its size from the window that opened.
    EXPECT_EQ(started.GetWidgetManager()->GetWidth(), window.width);
    EXPECT_EQ(started.GetWidgetManager()->GetMouseRect().height, window.height);

    // The render target is made at the game size and cleared.
    EXPECT_EQ(Lark::gUseRenderTarget, 1);
    ASSERT_NE(Lark::gRenderTargetImage, nullptr);

    // The volumes reach the engine once the managers exist: after the managers' sounds were made.
    const std::vector<std::string> names = sound.calls.names({"makeSound", "setGlobalVolumes"});
    ASSERT_FALSE(names.empty());
    // With only these two names listed, a sound in front means that no volume was set before the
    // first sound was made.
    EXPECT_EQ(names.front(), "makeSound");
    // 70 and 70 apply when no settings file gives other volumes.
    EXPECT_EQ(sound.calls.last("setGlobalVolumes")->text(), "setGlobalVolumes(70, 70)");

    EXPECT_EQ(KEngineText::getBitmapFontEncoding(), KEngineText::kEncodingUtf16);
    EXPECT_TRUE(KEngineText::hasGlyphList());
}

TEST_F(LarkAppBaseInit, TriesTheRenderersInTurn) {
    const KEngineRender::Makers recording = recordingRendererMakers();
    // Only the window maker is replaced; graphics and batches still come from the recording
    // makers.
    RendererMakersScope scripted({makeScriptedWindow, recording.graphic, recording.batch});
    struct Case {
        std::set<int32_t> missing;
        std::set<int32_t> opening;
        int32_t type;
        int32_t deleted;
    };
    // The types are tried in the order 3, 0, 1. If only 1 opens, the windows of 3 and 0 were made
    // first and are deleted, which gives 2. If 3 and 0 are missing, nothing was made for them and
    // the count stays 0.
    const std::vector<Case> cases = {
            {{}, {3, 0, 1}, 3, 0},
            {{}, {0, 1}, 0, 1},
            {{}, {1}, 1, 2},
            {{3, 0}, {1}, 1, 0},
    };
    for (const Case& row : cases) {
        // Starts the count at 0 again, since deleting the previous app added its open window to
        // it.
        script = RendererScript{row.missing, row.opening, 0};
        TestApp& started = makeApp();
        ASSERT_TRUE(started.Init());
        EXPECT_EQ(started.GetRendererType(), row.type);
        EXPECT_EQ(started.fakeWindow().rendererType, row.type);
        EXPECT_EQ(script.deleted, row.deleted) << "windows that failed to open are deleted";
        // Comes after the check of the count, because it deletes the open window too.
        app.reset();
        // The flag is global and outlives the app, so every case starts from 1 whatever the last
        // app left in it.
        Lark::gUseRenderTarget = 1;
    }
}

TEST_F(LarkAppBaseInit, WithoutAnyRendererShutsDownWithTheSettingsRead) {
    const KEngineRender::Makers recording = recordingRendererMakers();
    RendererMakersScope scripted({makeScriptedWindow, recording.graphic, recording.batch});
    // Nothing is missing and nothing opens, so all three types give a window that has to be
    // deleted.
    script = RendererScript{{}, {}, 0};
    user.write("settings.xml", settingsXml({{"MusicVolume", "Integer", "40"}}));
    TestApp& started = makeApp();

    EXPECT_FALSE(started.Init());
    EXPECT_TRUE(started.IsShuttingDown());
    EXPECT_TRUE(engineLog.contains("Error: Creating Render Device!"));
    EXPECT_EQ(script.deleted, 3);
    EXPECT_EQ(started.GetWindow(), nullptr);
    EXPECT_EQ(started.GetWidgetManager(), nullptr);
    EXPECT_EQ(started.GetSoundManager(), nullptr);
    EXPECT_EQ(started.GetGraphics(), nullptr);
    EXPECT_EQ(Lark::gRenderTargetImage, nullptr);
    // The settings are read before the window is tried, so both stores exist and the volume of 40
    // from the file is known, although no manager was made.
    EXPECT_NE(started.GetSettingsProperties(), nullptr);
    EXPECT_NE(started.GetGameProperties(), nullptr);
    EXPECT_EQ(started.GetMusicVolume(), 40);

    // The loop then returns at once.
    started.RunMainLoop();
    EXPECT_EQ(started.updates, 0);
}

TEST_F(LarkAppBaseInit, AGameAreaThatDoesNotFitTheDesktopIsFullScreen) {
    struct Case {
        int32_t desktopWidth;
        int32_t desktopHeight;
        bool forced;
    };
    // The game area is 1024x768, and a window needs a desktop larger in both directions. An equal
    // height (1280x768) or an equal width (1024x1024) is enough to force full screen.
    const std::vector<Case> cases = {
            {1024, 768, true},
            {1280, 768, true},
            {1024, 1024, true},
            {1280, 1024, false},
    };
    // The file asks for a window in all four cases, so only the desktop can cause full screen. It
    // is written once, so the last case also needs the three forced runs to have left that wish in
    // place.
    user.write("settings.xml", settingsXml({{"IsWindowed", "Boolean", "true"}}));
    for (const Case& row : cases) {
        platformWindows.desktop = platform::DisplayMode{row.desktopWidth, row.desktopHeight, 32, 60};
        TestApp& started = makeApp();
        ASSERT_TRUE(started.Init());
        EXPECT_EQ(started.IsForcedFullScreen(), row.forced) << row.desktopWidth << "x" << row.desktopHeight;
        EXPECT_EQ(started.IsWindowed(), !row.forced);
        EXPECT_EQ(started.fakeWindow().calls.last("openGameWindow")->flag(3), !row.forced);
        app.reset();
        Lark::gUseRenderTarget = 1;
    }
}

TEST_F(LarkAppBaseInit, ASecondInstanceIsRefusedAndTheFirstRaised) {
    const std::optional<std::string> executable = platform::executablePath();
    ASSERT_TRUE(executable.has_value());
    // The helper program is expected in the same folder as the test's own executable.
    const std::string probe = std::filesystem::path(*executable).parent_path().string() + "/instance_probe";
    TestApp& second = makeApp();
    // The tag has to match the one Init builds from the title, which is why the app is made first.
    const std::string tag = Lark::NarrowString(second.GetTitle()) + "-88d106b0-1fc6-11df";
    const std::string ready = program.file("held");
    // The trailing & runs the helper in the background, so a result of 0 tells only that the shell
    // started it.
    ASSERT_EQ(std::system(("'" + probe + "' --hold '" + tag + "' '" + ready + "' &").c_str()), 0);
    // Waits up to 1000 times 10 ms, about ten seconds, for the helper's file; Init must not run
    // before the tag is held.
    for (int32_t waited = 0; waited < 1000 && !std::filesystem::exists(ready); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(ready));

    EXPECT_FALSE(second.Init());
    std::filesystem::remove(ready);
    EXPECT_TRUE(second.log.empty()) << "nothing is read or made";
    EXPECT_EQ(second.GetWindow(), nullptr);
    EXPECT_EQ(second.GetSettingsProperties(), nullptr);
    // Unlike a failure to open any renderer, a refusal does not mark the app as shutting down.
    EXPECT_FALSE(second.IsShuttingDown());
}

TEST_F(LarkAppBaseInit, TitlesAndTheUserFolder) {
    TestApp& named = makeApp();
    // The narrow title is read one byte to a character, so the byte E9 becomes U+00E9.
    named.SetTitle(std::string("caf\xE9"));
    EXPECT_EQ(named.GetTitle(), u"caf\u00E9");
    EXPECT_TRUE(named.IsWindowActive());

    // The folder is computed once, under the application-data folder, and ends in a separator.
    Lark::gUserDataFolder.clear();
    const TempFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const std::u16string folder = Lark::GetUserDataFolder();
    EXPECT_EQ(folder, Lark::WidenString(data.path().string()) + u"/Corvane/Tesseld/");
    EXPECT_TRUE(std::filesystem::is_directory(data.path() / "Corvane" / "Tesseld"));
    // A folder computed afresh would now start with this path, so an equal result proves that the
    // first one was kept.
    setenv("XDG_DATA_HOME", "/nonexistent-elsewhere", 1);
    EXPECT_EQ(Lark::GetUserDataFolder(), folder);
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    unsetenv("XDG_DATA_HOME");
}
