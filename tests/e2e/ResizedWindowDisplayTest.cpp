#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "e2e/GameInstall.h"
#include "e2e/GameProcess.h"
#include "e2e/Screenshot.h"
#include "e2e/ToolRun.h"
#include "e2e/WindowGeometry.h"
#include "e2e/WindowGrab.h"
#include "engine/render/KEngineEvent.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"
#include "platform/window/GraphicsDrivers.h"
#include "support/EnvironmentScope.h"
#include "support/PrivateXServer.h"
#include "support/RendererChoiceScope.h"
#include "support/RendererMakersScope.h"

namespace resized_window_display_test {

// A game window that the window manager sizes (a tiling manager, maximising): every renderer shows
// the whole frame stretched over the window, and a click lands on the game point the window shows
// under the pointer. The window is sized from another X client (xdotool), as a window manager
// sizes it.
namespace {

using namespace std::chrono_literals;

using Geometry = e2e::WindowGeometry;
using e2e::GeometryOf;

// The X id of the shown window whose title starts so.
std::string WindowNamed(const std::string& title) {
    std::istringstream ids(e2e::RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + title}).output);
    std::string window;
    ids >> window;
    return window;
}

// Placed and sized as a window manager does it: by requests of another client. The window stays
// on the screen (whose pixels alone can be read), from the corner given.
bool SizeWindow(const std::string& window, int32_t x, int32_t y, int32_t width, int32_t height) {
    return e2e::RunTool({"xdotool", "windowmove", window, std::to_string(x), std::to_string(y)}).status == 0 &&
           e2e::RunTool({"xdotool", "windowsize", window, std::to_string(width), std::to_string(height)}).status == 0;
}

bool ClickScreen(int32_t x, int32_t y) {
    return e2e::RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}).status == 0 &&
           e2e::RunTool({"xdotool", "click", "1"}).status == 0;
}

bool Near(uint32_t actual, uint32_t expected, int32_t tolerance = 6) {
    for (int32_t shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int32_t>((actual >> shift) & 0xFF) -
                     static_cast<int32_t>((expected >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// Where a game point lies in a window of that size over which a game of that size is stretched:
// the window pixel whose middle falls inside the game pixel.
int32_t Scaled(int32_t game, int32_t gameSize, int32_t windowSize) {
    return static_cast<int32_t>((static_cast<int64_t>(game) * 2 + 1) * windowSize / (2 * int64_t{gameSize}));
}

// The test frame: a fill with a mark of its own colour in each corner (a quarter of the game's
// width and height), whose window corners and middles show where the frame lies.
constexpr int32_t kGameWidth = 1024;
constexpr int32_t kGameHeight = 768;
constexpr uint32_t kFill = 0x808080;
struct Mark {
    int32_t left;
    int32_t top;
    uint32_t colour;
};
constexpr int32_t kMarkWidth = kGameWidth / 4;
constexpr int32_t kMarkHeight = kGameHeight / 4;
constexpr std::array<Mark, 4> kMarks{Mark{0, 0, 0xff0000}, Mark{kGameWidth - kMarkWidth, 0, 0x00ff00},
                                     Mark{0, kGameHeight - kMarkHeight, 0x0000ff},
                                     Mark{kGameWidth - kMarkWidth, kGameHeight - kMarkHeight, 0xffff00}};

float Channel(uint32_t colour, int32_t shift) {
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

void DrawFrame(KWindow& window, KGraphic& painter) {
    window.setClearColor(0, 0, 0, 1);
    window.set2DView(0, 0, 0, 1, true);
    painter.drawRect(0, 0, kGameWidth, kGameHeight, Channel(kFill, 16), Channel(kFill, 8), Channel(kFill, 0), 1);
    for (const Mark& mark : kMarks) {
        painter.drawRect(static_cast<float>(mark.left), static_cast<float>(mark.top),
                         static_cast<float>(mark.left + kMarkWidth), static_cast<float>(mark.top + kMarkHeight),
                         Channel(mark.colour, 16), Channel(mark.colour, 8), Channel(mark.colour, 0), 1);
    }
    window.flipBackBuffer(false);
}

// What is wrong with the window's picture as a whole frame stretched over width x height (empty
// when nothing is): its four corner pixels and each mark's middle show the mark, the middle the
// fill.
std::string WholeFrameFault(const e2e::Screenshot& shot, int32_t width, int32_t height) {
    if (shot.width() != width || shot.height() != height) {
        return "the window is " + std::to_string(shot.width()) + "x" + std::to_string(shot.height());
    }
    std::ostringstream fault;
    const auto expect = [&](int32_t x, int32_t y, uint32_t colour) {
        if (!Near(shot.Pixel(x, y), colour)) {
            fault << " (" << x << "," << y << ") is " << std::hex << shot.Pixel(x, y) << " not " << colour << std::dec
                  << ";";
        }
    };
    expect(0, 0, kMarks[0].colour);
    expect(width - 1, 0, kMarks[1].colour);
    expect(0, height - 1, kMarks[2].colour);
    expect(width - 1, height - 1, kMarks[3].colour);
    for (const Mark& mark : kMarks) {
        expect(Scaled(mark.left + kMarkWidth / 2, kGameWidth, width),
               Scaled(mark.top + kMarkHeight / 2, kGameHeight, height), mark.colour);
    }
    expect(width / 2, height / 2, kFill);
    return fault.str();
}

// The left presses the window reported, in game coordinates.
std::vector<std::array<int32_t, 2>>& Presses() {
    static std::vector<std::array<int32_t, 2>> presses;
    return presses;
}

bool RecordPress(const KEngineEvent* event) {
    if (event->type == KEngineEventType::buttonDown && event->button == 1) {
        Presses().push_back({event->x, event->y});
    }
    return true;
}

class ResizedWindowDisplay : public testing::TestWithParam<const char*> {};

}  // namespace

// The renderer's own window, 1024 x 768 on a screen of 1280 x 1024 (where the game runs in a
// window), sized smaller, larger and to another shape.
TEST_P(ResizedWindowDisplay, TheWholeFrameIsStretchedOverTheWindowAndAClickLandsOnWhatItShows) {
    const PrivateXServer screen(1280, 1024);
    ASSERT_TRUE(screen.isRunning());
    const EnvironmentScope display("DISPLAY", screen.display().c_str());
    // SDL connects to the display of the test's own server, and lets go of it before it goes.
    // Mesa's driver stays loaded past that, so that the leak check still knows the few blocks it
    // never frees by the driver's name.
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
    const std::string title = "Vellmarsh resized window test";
    ASSERT_TRUE(window->openGameWindow(kGameWidth, kGameHeight, 32, true, title.c_str(), 0));
    Presses().clear();
    window->setEventCallback(RecordPress);
    {
        const std::unique_ptr<KGraphic> painter(KEngineRender::createGraphic());
        DrawFrame(*window, *painter);
        const std::string id = WindowNamed(title);
        ASSERT_FALSE(id.empty());
        const e2e::WindowGrab grab(id);

        struct Size {
            int32_t width;
            int32_t height;
        };
        // Smaller, larger and of another shape than the game.
        for (const Size size : {Size{640, 480}, Size{1200, 900}, Size{900, 500}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            ASSERT_TRUE(SizeWindow(id, 20, 20, size.width, size.height));
            // Frames until the window shows the whole frame at its new size; the limit only ends a
            // run that never gets there.
            std::optional<e2e::Screenshot> shot;
            std::string fault = "no picture";
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!fault.empty() && std::chrono::steady_clock::now() < deadline) {
                DrawFrame(*window, *painter);
                SDL_Delay(20);
                shot = grab.Take();
                fault = shot.has_value() ? WholeFrameFault(*shot, size.width, size.height) : "no picture";
            }
            EXPECT_EQ(fault, "");
            if (!fault.empty() && shot.has_value()) {
                shot->Save(testing::TempDir() + "resized-" + name + ".ppm");
            }

            // A click on a point of the fill lands on the game point shown there, within the game
            // pixels one window pixel covers.
            const std::optional<Geometry> placed = GeometryOf(id);
            ASSERT_TRUE(placed.has_value());
            const int32_t gameX = 700;
            const int32_t gameY = 500;
            Presses().clear();
            ASSERT_TRUE(ClickScreen(placed->x + Scaled(gameX, kGameWidth, size.width),
                                    placed->y + Scaled(gameY, kGameHeight, size.height)));
            const auto clickDeadline = std::chrono::steady_clock::now() + 30s;
            while (Presses().empty() && std::chrono::steady_clock::now() < clickDeadline) {
                DrawFrame(*window, *painter);
                SDL_Delay(20);
            }
            ASSERT_EQ(Presses().size(), 1u);
            const int32_t spanX = (kGameWidth + size.width - 1) / size.width;
            const int32_t spanY = (kGameHeight + size.height - 1) / size.height;
            EXPECT_LE(std::abs(Presses()[0][0] - gameX), spanX) << Presses()[0][0] << "," << Presses()[0][1];
            EXPECT_LE(std::abs(Presses()[0][1] - gameY), spanY) << Presses()[0][0] << "," << Presses()[0][1];
        }
    }
    window->setEventCallback(nullptr);
    window.reset();
}

// The game as it ships on a screen of 1280 x 1024, where it opens in a window on OpenGL, sized to
// 640 x 480: the start cut scene shows whole, and a click on its skip button where the window shows
// it skips the scene.
TEST(ResizedGameDisplay, TheStartCutSceneShowsWholeInTheSizedWindowAndItsSkipButtonTakesAClick) {
    // The cut scene's skip button at the top right, and its text band at the bottom left and under
    // the button (tools/demo/images.tsv).
    constexpr uint32_t kSkipButton = 0xb05a28;
    constexpr uint32_t kTextBack = 0x1a2230;
    constexpr int32_t kWidth = 640;
    constexpr int32_t kHeight = 480;
    const auto at = [](const e2e::Screenshot& shot, int32_t gameX, int32_t gameY) {
        return shot.Pixel(Scaled(gameX, kGameWidth, shot.width()), Scaled(gameY, kGameHeight, shot.height()));
    };
    const auto showsCutScene = [&](const e2e::Screenshot& shot) {
        return shot.width() == kWidth && shot.height() == kHeight && Near(at(shot, 910, 16), kSkipButton) &&
               Near(at(shot, 960, 51), kTextBack) && Near(at(shot, 20, 700), kTextBack);
    };
    const EnvironmentScope renderer("VELLMARSH_RENDERER", "opengl");
    e2e::GameInstall install;
    e2e::GameOptions options;
    options.limit = std::chrono::seconds(240);
    e2e::GameProcess game(install, {}, options);
    ASSERT_TRUE(game.WaitForWindow()) << game.Output();
    ASSERT_TRUE(SizeWindow(game.window(), 20, 20, kWidth, kHeight));
    const e2e::WindowGrab grab(game.window());
    // The splashes end by themselves; the limit only ends a run that never shows the scene.
    std::optional<e2e::Screenshot> shot;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    do {
        SDL_Delay(100);
        shot = grab.Take();
    } while (!(shot.has_value() && showsCutScene(*shot)) && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(shot.has_value());
    if (!showsCutScene(*shot)) {
        shot->Save(testing::TempDir() + "resized-game.ppm");
    }
    ASSERT_TRUE(showsCutScene(*shot)) << "saved as " << testing::TempDir() << "resized-game.ppm\n" << game.Output();

    // The skip button's lowest row the window shows, under the game's column 935: a click half way
    // down the button skips the scene.
    const int32_t column = Scaled(935, kGameWidth, kWidth);
    const int32_t top = Scaled(16, kGameHeight, kHeight);
    int32_t bottom = top;
    while (bottom + 1 < shot->height() && Near(shot->Pixel(column, bottom + 1), kSkipButton)) {
        ++bottom;
    }
    const std::optional<Geometry> placed = GeometryOf(game.window());
    ASSERT_TRUE(placed.has_value());
    ASSERT_TRUE(ClickScreen(placed->x + column, placed->y + (top + bottom) / 2));
    const auto leaving = std::chrono::steady_clock::now() + 15s;
    do {
        SDL_Delay(100);
        shot = grab.Take();
    } while (shot.has_value() && showsCutScene(*shot) && std::chrono::steady_clock::now() < leaving);
    ASSERT_TRUE(shot.has_value());
    EXPECT_FALSE(showsCutScene(*shot)) << "the click at window row " << (top + bottom) / 2 << " skipped nothing";
    EXPECT_EQ(game.Quit(), 0) << game.Output();
}

INSTANTIATE_TEST_SUITE_P(EveryRenderer, ResizedWindowDisplay, testing::Values("d3d9", "d3d8", "opengl"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace resized_window_display_test
