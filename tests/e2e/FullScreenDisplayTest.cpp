#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/Screenshot.h"
#include "e2e/ToolRun.h"
#include "e2e/WindowGeometry.h"
#include "e2e/WindowGrab.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"
#include "platform/window/GraphicsDrivers.h"
#include "support/EnvironmentScope.h"
#include "support/PrivateXServer.h"
#include "support/RendererChoiceScope.h"
#include "support/RendererMakersScope.h"

namespace full_screen_display_test {

// Full screen on every renderer, as the X server shows it: a screen of the test's own, whose size
// makes the game full screen, or a game that the window scales onto the screen. The window covers
// the screen from its origin, the picture lies where the window's fit puts it, and a click lands
// on what the screen shows under the pointer.
namespace {

using namespace std::chrono_literals;

using Geometry = e2e::WindowGeometry;
using e2e::GeometryOf;

// Where the X server has the shown window whose title starts so.
std::optional<Geometry> WindowGeometry(const std::string& title) {
    std::istringstream ids(e2e::RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title}).output);
    std::string window;
    if (!(ids >> window)) {
        return std::nullopt;
    }
    return GeometryOf(window);
}

bool Near(uint32_t actual, uint32_t expected) {
    for (int32_t shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int32_t>((actual >> shift) & 0xFF) -
                     static_cast<int32_t>((expected >> shift) & 0xFF)) > 6) {
            return false;
        }
    }
    return true;
}

// The colours of the demo's opening (tools/demo/images.tsv), 0xRRGGBB.
constexpr uint32_t kSplashFill = 0x2c4a6e;
constexpr uint32_t kSkipButton = 0xb05a28;
constexpr uint32_t kTextBack = 0x1a2230;
// Level 0's backdrop, the station platform, left of the luggage and at the right under the steam.
constexpr uint32_t kLevel0Backdrop = 0x6a7a5a;
// The column through the skip button at the top right of the start cut scene.
constexpr int32_t kSkipColumn = 959;
constexpr const char* kCutSceneOpened = "Board: data/cut_scenes/start_cut_scene/start_cut_scene.xml opened";
constexpr const char* kLevel0Opened = "Board: data/levels/level_0.xml opened";

bool ShowsLevel0(const e2e::Screenshot& shot) {
    return Near(shot.Pixel(30, 250), kLevel0Backdrop) && Near(shot.Pixel(1000, 300), kLevel0Backdrop);
}

bool ShowsCutScene(const e2e::Screenshot& shot) {
    return Near(shot.Pixel(910, 16), kSkipButton) && Near(shot.Pixel(960, 51), kTextBack) &&
           Near(shot.Pixel(20, 700), kTextBack);
}

// The name the engine's log gives the back end of a renderer.
std::string AreaOf(const std::string& renderer) {
    return renderer == "d3d9" ? "D3D9" : (renderer == "d3d8" ? "D3D8" : "OpenGL");
}

// The back ends whose game window opened, as the engine's log says.
std::vector<std::string> OpenedBackEnds(const std::string& output) {
    std::vector<std::string> opened;
    for (const char* area : {"D3D9", "D3D8", "OpenGL"}) {
        if (output.find(std::string(area) + ": game window successfully created") != std::string::npos) {
            opened.emplace_back(area);
        }
    }
    return opened;
}

class FullScreenDisplay : public testing::TestWithParam<const char*> {};

// The root window of the display, by its X id (decimal, as WindowGrab takes it).
std::string RootWindow() {
    const std::string info = e2e::RunTool({"xwininfo", "-root"}).output;
    const size_t id = info.find("Window id: ");
    return id == std::string::npos ? std::string() : std::to_string(std::stoul(info.substr(id + 11), nullptr, 16));
}

// The first line the timed log holds past its first lines (from) with the text, or none.
std::optional<e2e::LogLine> LineWith(const std::vector<e2e::LogLine>& log, const std::string& text, size_t from = 0) {
    for (size_t at = from; at < log.size(); ++at) {
        if (log[at].text.find(text) != std::string::npos) {
            return log[at];
        }
    }
    return std::nullopt;
}

// The count of updates a line of the log gives ("... at update 812").
uint32_t UpdateOf(const e2e::LogLine& line) {
    const size_t at = line.text.rfind(" at update ");
    return at == std::string::npos ? 0 : static_cast<uint32_t>(std::strtoul(line.text.c_str() + at + 11, nullptr, 10));
}

}  // namespace

// A screen of the game's size (1024 x 768) leaves no room for a frame: the game goes full screen.
// The screen is read while the log says the first splash stands at full colour (a game drawing in
// software on a busy machine may take most of a minute to get there), and each step waits for what
// the game has done, not for seconds.
TEST_P(FullScreenDisplay, TheGameCoversTheScreenAndClicksLandOnWhatItShows) {
    const PrivateXServer screen(1024, 768);
    ASSERT_TRUE(screen.isRunning());
    const EnvironmentScope display("DISPLAY", screen.display().c_str());
    const EnvironmentScope renderer("VELLMARSH_RENDERER", GetParam());
    const EnvironmentScope log("VELLMARSH_LOG", "stderr-timed");
    e2e::GameInstall install;
    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();

    ASSERT_TRUE(game.WaitForLog({"Splash: picture 1 at full colour"}).has_value()) << game.Output();
    const e2e::WindowGrab root(RootWindow());
    const std::optional<e2e::Screenshot> shot = root.Take();
    const std::optional<double> taken = game.LogClock();
    ASSERT_TRUE(shot.has_value());
    ASSERT_TRUE(taken.has_value());
    const std::vector<e2e::LogLine> splash = game.Log();
    const std::optional<e2e::LogLine> fullColour = LineWith(splash, "Splash: picture 1 at full colour");
    ASSERT_TRUE(fullColour.has_value());
    std::printf("The first splash stood at full colour %.0f ms after the start; the screen was read %.0f ms later.\n",
                fullColour->ms, *taken - fullColour->ms);
    const std::optional<e2e::LogLine> fadingOut = LineWith(splash, "Splash: picture 1 fading out");
    ASSERT_FALSE(fadingOut.has_value() && fadingOut->ms <= *taken)
            << "the screen was read after the first splash's 4 s at full colour";
    EXPECT_TRUE(Near(shot->Pixel(20, 20), kSplashFill)) << std::hex << shot->Pixel(20, 20);
    EXPECT_TRUE(Near(shot->Pixel(1000, 740), kSplashFill)) << std::hex << shot->Pixel(1000, 740);
    const std::optional<Geometry> placed = WindowGeometry("Vellmarsh");
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->x, 0);
    EXPECT_EQ(placed->y, 0);
    EXPECT_EQ(placed->width, 1024);
    EXPECT_EQ(placed->height, 768);
    // The screen's first and last rows and columns are the picture's (the top left corner aside:
    // the game draws the pointer there).
    for (const auto& [x, y] :
         {std::pair{600, 0}, std::pair{0, 600}, std::pair{1023, 0}, std::pair{0, 767}, std::pair{1023, 767}}) {
        EXPECT_TRUE(Near(shot->Pixel(x, y), kSplashFill)) << x << "," << y << ": " << std::hex << shot->Pixel(x, y);
    }

    // Through both splashes to the start cut scene: a click ends the first, and one on the second,
    // once it fades in, ends it too.
    size_t from = game.Log().size();
    ASSERT_TRUE(game.Click(1010, 600));
    ASSERT_TRUE(game.WaitForLog({"Splash: picture 2 fading in"}, from).has_value()) << game.Output();
    ASSERT_TRUE(game.Click(1000, 620));
    ASSERT_TRUE(game.WaitForLog({kCutSceneOpened}, from).has_value()) << game.Output();
    std::optional<e2e::Screenshot> scene = game.WaitForScreen(ShowsCutScene, e2e::kHangCeiling);
    ASSERT_TRUE(scene.has_value() && ShowsCutScene(*scene)) << game.Output();

    // The lowest row of the skip button the screen shows: a click just above it skips the scene,
    // which fades out at once (left alone, it would show its phrases for much longer): the level
    // opens within 10 s of the game's clock.
    int32_t bottom = 16;
    while (bottom + 1 < scene->height() && Near(scene->Pixel(kSkipColumn, bottom + 1), kSkipButton)) {
        ++bottom;
    }
    from = game.Log().size();
    ASSERT_TRUE(game.Click(kSkipColumn, bottom - 1));
    ASSERT_TRUE(game.WaitForLog({kLevel0Opened}, from).has_value()) << game.Output();
    const std::vector<e2e::LogLine> skipped = game.Log();
    const std::optional<e2e::LogLine> click = LineWith(skipped, "Input: button 1 down", from);
    const std::optional<e2e::LogLine> opened = LineWith(skipped, kLevel0Opened, from);
    ASSERT_TRUE(click.has_value() && opened.has_value());
    EXPECT_LE(UpdateOf(*opened) - UpdateOf(*click), 1000u)
            << "updates from the click at row " << bottom - 1 << " to the level: it skipped nothing";
    // The first level loads behind its loading screen; a tip on it waits for a click.
    EXPECT_TRUE(e2e::ClickUntilShown(game, ShowsLevel0, 700, 150, "full_screen_level_0.ppm", from)) << game.Output();
    EXPECT_EQ(game.Quit(), 0) << game.Output();
    // The display's mode is the game's size: the renderer asked for opened.
    EXPECT_EQ(OpenedBackEnds(game.Output()), std::vector<std::string>{AreaOf(GetParam())}) << game.Output();
}

// The game starts full screen with scaling off (the options' scaling is off at every start), so a
// back end asks the display for a mode of the game's size. The display tests' screen (1280 x 1024)
// offers only its own: the Direct3D back ends refuse to open, as Direct3D refuses a full-screen
// device in a mode the display lacks, and OpenGL, which goes on in a window where it cannot switch,
// opens in a framed window of the game's size.
TEST_P(FullScreenDisplay, WithoutAModeOfTheGameSizeTheStartOpensOpenGLInAWindow) {
    const std::string asked = GetParam();
    const EnvironmentScope renderer("VELLMARSH_RENDERER", asked.c_str());
    const EnvironmentScope log("VELLMARSH_LOG", "stderr");
    e2e::GameInstall install;
    e2e::GameProcess game(install);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    const std::optional<Geometry> placed = GeometryOf(game.window());
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->width, 1024);
    EXPECT_EQ(placed->height, 768);
    EXPECT_TRUE(placed->x > 0 || placed->y > 0) << placed->x << "," << placed->y;
    EXPECT_EQ(game.Quit(), 0) << game.Output();

    const std::string output = game.Output();
    EXPECT_EQ(OpenedBackEnds(output), std::vector<std::string>{"OpenGL"}) << output;
    // The Direct3D back end asked for refuses the mode; the other one counts as not installed.
    for (const auto& [area, library] : {std::pair{"D3D9", "d3d9"}, std::pair{"D3D8", "d3d8"}}) {
        const std::string line =
                std::string(area) + (asked == library ? ": display mode 1024x768 refused, ERROR"
                                                      : ": couldn't open " + std::string(library) + ".dll, ERROR");
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    EXPECT_NE(output.find("OpenGL: failed to switch to fullscreen, continuing in windowed mode"), std::string::npos)
            << output;
}

// A game scaled onto a screen of another shape: the window covers the screen from its origin, the
// picture lies in the middle with bars on two sides. An 800 x 800 game on a 1024 x 768 screen is
// 768 x 768 from column 128; a 1024 x 768 game on a 1280 x 1024 screen is 1280 x 960 from row 32.
TEST_P(FullScreenDisplay, AScaledGameLiesInTheMiddleOfTheScreen) {
    struct Case {
        int32_t screenWidth;
        int32_t screenHeight;
        int32_t gameWidth;
        int32_t gameHeight;
        // The picture's first and last column and row on the screen.
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
    };
    for (const Case& scaled :
         {Case{1024, 768, 800, 800, 128, 0, 895, 767}, Case{1280, 1024, 1024, 768, 0, 32, 1279, 991}}) {
        SCOPED_TRACE(std::to_string(scaled.gameWidth) + "x" + std::to_string(scaled.gameHeight) + " on " +
                     std::to_string(scaled.screenWidth) + "x" + std::to_string(scaled.screenHeight));
        const PrivateXServer screen(scaled.screenWidth, scaled.screenHeight);
        ASSERT_TRUE(screen.isRunning());
        const EnvironmentScope display("DISPLAY", screen.display().c_str());
        // SDL connects to the display of the test's own server, and lets go of it before it goes.
        // Mesa's driver stays loaded past that, so that the leak check still knows the few blocks
        // it never frees by the driver's name.
        struct VideoScope {
            VideoScope() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
            ~VideoScope() {
                platform::keepGraphicsDriversLoaded();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        } video;
        const RendererChoiceScope choice(GetParam(), false);
        const RendererMakersScope makers(KEngineRender::getDefaultMakers());
        const std::string name = GetParam();
        const int32_t type = name == "d3d9" ? 3 : (name == "d3d8" ? 0 : 1);
        std::unique_ptr<KWindow> window(KEngineRender::createWindow(type, false));
        ASSERT_NE(window, nullptr);
        window->setMaxFrameRate(-1);
        window->setFullScreenScaling(true);
        ASSERT_TRUE(window->openGameWindow(scaled.gameWidth, scaled.gameHeight, 32, false, "Vellmarsh full-screen test",
                                           0));
        const int32_t middleX = (scaled.left + scaled.right) / 2;
        const int32_t middleY = (scaled.top + scaled.bottom) / 2;
        {
            const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
            std::optional<e2e::Screenshot> shot;
            for (int32_t frame = 0; frame < 20 && !(shot.has_value() && shot->Pixel(middleX, middleY) == 0xFFFFFF);
                 ++frame) {
                window->setClearColor(0, 0, 0, 1);
                window->set2DView(0, 0, 0, 1, true);
                painter->drawRect(0, 0, static_cast<float>(scaled.gameWidth), static_cast<float>(scaled.gameHeight), 1,
                                  1, 1, 1);
                window->flipBackBuffer(false);
                SDL_PumpEvents();
                std::this_thread::sleep_for(100ms);
                shot = e2e::Screenshot::Take("root");
            }
            ASSERT_TRUE(shot.has_value());
            // Two pixels in from each edge of the picture is white, two pixels out black (where the
            // screen goes on): the edge itself may be blended by the scaling.
            const auto expectAt = [&](int32_t x, int32_t y, uint32_t expected) {
                if (x >= 0 && y >= 0 && x < scaled.screenWidth && y < scaled.screenHeight) {
                    EXPECT_EQ(shot->Pixel(x, y), expected) << x << "," << y;
                }
            };
            for (const int32_t y : {scaled.top + 2, middleY, scaled.bottom - 2}) {
                expectAt(scaled.left - 2, y, 0);
                expectAt(scaled.left + 2, y, 0xFFFFFF);
                expectAt(middleX, y, 0xFFFFFF);
                expectAt(scaled.right - 2, y, 0xFFFFFF);
                expectAt(scaled.right + 2, y, 0);
            }
            for (const int32_t x : {scaled.left + 2, middleX, scaled.right - 2}) {
                expectAt(x, scaled.top - 2, 0);
                expectAt(x, scaled.bottom + 2, 0);
            }
        }
        const std::optional<Geometry> placed = WindowGeometry("Vellmarsh full-screen test");
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(placed->x, 0);
        EXPECT_EQ(placed->y, 0);
        EXPECT_EQ(placed->width, scaled.screenWidth);
        EXPECT_EQ(placed->height, scaled.screenHeight);
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRenderer, FullScreenDisplay, testing::Values("d3d9", "d3d8", "opengl"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace full_screen_display_test
