#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "AppTestSupport.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KWindow.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "platform/window/WindowSystem.h"
#include "support/RendererChoiceScope.h"

// The whole application on a real display: start-up on the first renderer that opens, frames run
// by the main loop, a screenshot of a presented frame read back, and the settings written when the
// window closes.

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// Covers its rectangle in red, drawn again in every frame as a board is (each frame starts from
// a cleared picture).
class RedWidget : public Lark::Widget {
public:
    void Update() override { MarkDirty(); }
    void Draw(Lark::Graphics* g) override {
        g->SetColor(Lark::Color(255, 0, 0));
        g->FillRect(0, 0, width, height);
    }
};

// Takes its screenshot from inside a frame's presentation, once the frame is on the back buffer.
class ScreenshotApp : public TestApp {
public:
    using TestApp::TestApp;

    bool wanted = false;
    bool taken = false;

    // Asks for a screenshot at the 20th update and quits once it is taken.
    void QuitAfterAScreenshot() {
        onUpdate = [this] {
            if (updates == 20) {
                wanted = true;
            }
            if (taken) {
                GetWindow()->setQuitRequested(true);
            }
        };
    }

    void DrawDebugOverlay() override {
        if (wanted) {
            SaveScreenshot();
            wanted = false;
            taken = true;
        }
        TestApp::DrawDebugOverlay();
    }
};

// Notes the positions the widget manager hands it while the pointer moves, with and without a
// button held.
class PointerWidget : public Lark::Widget {
public:
    void MouseMove(int32_t x, int32_t y) override { moves.emplace_back(x, y); }
    void MouseDrag(int32_t x, int32_t y) override { drags.emplace_back(x, y); }

    std::vector<std::pair<int32_t, int32_t>> moves;
    std::vector<std::pair<int32_t, int32_t>> drags;
};

// Counts the framebuffer copies of the OpenGL window open now while it lives.
class FramebufferCopies {
public:
    FramebufferCopies() {
        KGlFunctions& gl = KGlFunctions::get();
        real = gl.blitFramebuffer;
        count = 0;
        if (real != nullptr) {
            gl.blitFramebuffer = [](GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h,
                                    GLbitfield mask, GLenum filter) {
                ++count;
                real(a, b, c, d, e, f, g, h, mask, filter);
            };
        }
    }
    ~FramebufferCopies() { KGlFunctions::get().blitFramebuffer = real; }
    FramebufferCopies(const FramebufferCopies&) = delete;
    FramebufferCopies& operator=(const FramebufferCopies&) = delete;

    int32_t getCount() const { return count; }

private:
    static inline int32_t count = 0;
    static inline decltype(KGlFunctions::blitFramebuffer) real = nullptr;
};

class LarkAppBaseDisplay : public ::testing::Test {
protected:
    LarkAppBaseDisplay() : previousUserFolder(Lark::gUserDataFolder) {
        Lark::gUserDataFolder = Lark::WidenString(user.path().string() + "/");
    }
    ~LarkAppBaseDisplay() override {
        Lark::gUseRenderTarget = 1;
        Lark::gUserDataFolder = previousUserFolder;
    }

    // The first screenshot the app saved, decoded: a window-sized picture.
    void ReadTheScreenshot(KImageBufferHolder& decoded) const {
        const std::filesystem::path shot = user.path() / "_screenshots" / "image0.png";
        ASSERT_TRUE(std::filesystem::exists(shot));
        std::ifstream file(shot, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(decoded.image.decode(KEngineImage::kTypePng, bytes.data(), static_cast<uint32_t>(bytes.size())));
        ASSERT_EQ(decoded.image.width, kWidth);
        ASSERT_EQ(decoded.image.height, kHeight);
    }

    TempFolder program;
    TempFolder user;
    FileRegistryScope files{program.path().string()};
    WorkingFolderScope working{std::filesystem::current_path()};
    TextStateScope textState;
    std::u16string previousUserFolder;
};

}  // namespace

TEST_F(LarkAppBaseDisplay, StartsRunsFramesTakesAScreenshotAndWritesTheSettings) {
    user.write("settings.xml",
               "<?xml version=\"1.0\"?>\n<Properties><Boolean id=\"IsWindowed\">true</Boolean>"
               "<Boolean id=\"WaitForVSync\">false</Boolean></Properties>\n");
    RedWidget red;
    {
        ScreenshotApp app(Lark::WidenString(Lark::Format("LarkAppDisplay-%d", getpid())));
        app.SetSize(kWidth, kHeight);
        ASSERT_TRUE(app.Init());
        ASSERT_NE(app.GetWindow(), nullptr);
        EXPECT_TRUE(app.GetRendererType() == 3 || app.GetRendererType() == 0 || app.GetRendererType() == 1);
        EXPECT_TRUE(app.IsWindowed());
        red.Resize(0, 0, kWidth, kHeight);
        app.GetWidgetManager()->AddWidget(&red);
        app.QuitAfterAScreenshot();
        app.RunMainLoop();
        EXPECT_TRUE(app.taken);
        EXPECT_GT(app.draws, 1);
        app.GetWidgetManager()->RemoveWidget(&red);
    }

    EXPECT_TRUE(std::filesystem::exists(user.path() / "settings.xml"));
    KImageBufferHolder decoded;
    ASSERT_NO_FATAL_FAILURE(ReadTheScreenshot(decoded));
    const uint32_t middle = decoded.image.pixels[static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2)];
    EXPECT_EQ(middle & 0xFFFFFFu, 0x0000FFu) << std::hex << middle;
}

// On OpenGL in an unscaled window, each frame drawn into the render target reaches the back
// buffer as one framebuffer copy, and a screenshot of a presented frame shows it.
TEST_F(LarkAppBaseDisplay, OnOpenGLEachFrameReachesTheWindowByACopy) {
    user.write("settings.xml",
               "<?xml version=\"1.0\"?>\n<Properties><Boolean id=\"IsWindowed\">true</Boolean>"
               "<Boolean id=\"WaitForVSync\">false</Boolean></Properties>\n");
    const RendererChoiceScope renderer("opengl", false);
    RedWidget red;
    ScreenshotApp app(Lark::WidenString(Lark::Format("LarkAppCopy-%d", getpid())));
    app.SetSize(kWidth, kHeight);
    ASSERT_TRUE(app.Init());
    ASSERT_EQ(app.GetRendererType(), 1);
    ASSERT_EQ(Lark::gUseRenderTarget, 1);
    red.Resize(0, 0, kWidth, kHeight);
    app.GetWidgetManager()->AddWidget(&red);
    app.QuitAfterAScreenshot();
    int32_t copies = 0;
    {
        const FramebufferCopies counter;
        app.RunMainLoop();
        copies = counter.getCount();
    }
    app.GetWidgetManager()->RemoveWidget(&red);
    ASSERT_TRUE(app.taken);
    EXPECT_GT(app.draws, 1);
    EXPECT_EQ(copies, app.draws);
    KImageBufferHolder decoded;
    ASSERT_NO_FATAL_FAILURE(ReadTheScreenshot(decoded));
    for (const size_t at : {size_t{0}, static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2),
                            static_cast<size_t>(kWidth * kHeight - 1)}) {
        EXPECT_EQ(decoded.image.pixels[at] & 0xFFFFFFu, 0x0000FFu) << std::hex << decoded.image.pixels[at];
    }
}

// The pointer moved by another X client (xdotool here; a remote desktop or a tablet driver warps it
// the same way) reaches the widgets at the next pass of the main loop, at the place it went to,
// with no other input needed to carry it; with the button held it drags.
TEST_F(LarkAppBaseDisplay, PointerMovesReachTheWidgetsAtTheNextPass) {
    user.write("settings.xml",
               "<?xml version=\"1.0\"?>\n<Properties><Boolean id=\"IsWindowed\">true</Boolean>"
               "<Boolean id=\"WaitForVSync\">false</Boolean></Properties>\n");
    struct Step {
        // An xdotool command, with the point (client pixels) for a move.
        const char* command;
        int32_t x;
        int32_t y;
    };
    const std::vector<Step> steps = {{"mousemove", 40, 30}, {"mousemove", 250, 190}, {"mousemove", 251, 190},
                                     {"mousedown 1", 0, 0}, {"mousemove", 120, 60},  {"mousemove", 300, 220},
                                     {"mouseup 1", 0, 0},   {"mousemove", 10, 200}};
    PointerWidget pointer;
    TestApp app(Lark::WidenString(Lark::Format("LarkAppPointer-%d", getpid())));
    app.SetSize(kWidth, kHeight);
    ASSERT_TRUE(app.Init());
    pointer.Resize(0, 0, kWidth, kHeight);
    app.GetWidgetManager()->AddWidget(&pointer);
    platform::Point origin;
    ASSERT_TRUE(platform::WindowSystem::current().clientToScreen(app.GetWindow()->getWindowHandle(), origin));

    size_t next = 0;
    bool held = false;
    std::vector<std::string> missed;
    app.onUpdate = [&] {
        if (app.updates < 10) {
            return;  // the window settles first
        }
        if (next > 0) {
            // The update after a step: a pass that pumped the window came in between.
            const Step& done = steps[next - 1];
            const std::vector<std::pair<int32_t, int32_t>>& seen = held ? pointer.drags : pointer.moves;
            if (std::string(done.command) == "mousemove" &&
                (seen.empty() || seen.back() != std::make_pair(done.x, done.y))) {
                missed.push_back(
                        Lark::Format("%s to %d,%d (%s)", done.command, done.x, done.y, held ? "dragging" : "moving"));
            }
        }
        if (next == steps.size()) {
            app.GetWindow()->setQuitRequested(true);
            return;
        }
        const Step& step = steps[next++];
        std::string command = std::string("xdotool ") + step.command;
        if (command == "xdotool mousemove") {
            command += Lark::Format(" %d %d", origin.x + step.x, origin.y + step.y);
        }
        held = held ? command != "xdotool mouseup 1" : command == "xdotool mousedown 1";
        // Blocks this update until the X server has done it.
        ASSERT_EQ(std::system(command.c_str()), 0) << command << " (xdotool is needed)";
    };
    app.RunMainLoop();
    app.GetWidgetManager()->RemoveWidget(&pointer);
    EXPECT_EQ(next, steps.size());
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
}
