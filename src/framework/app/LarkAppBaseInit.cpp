/*
 * Takes the application from a bare object to one the main loop can run. Init does the work in a
 * fixed order, because later steps use what earlier ones leave behind: the settings decide the
 * window mode, the window's size feeds the widget manager, and the render target is handed to the
 * graphics object. OpenWindow tries the renderers one after another, and SetUpLog starts a fresh
 * log. Init returns false when another instance runs or no window opens; then no manager has been
 * made.
 */
#include <array>
#include <filesystem>
#include <system_error>

#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KEngineText.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KRendererChoice.h"
#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "framework/app/ResourceManager.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "framework/core/UserDataFolder.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageCache.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace Lark {

namespace {

// Appended to the title to name the single running instance.
constexpr char kInstanceId[] = "88d106b0-1fc6-11df";

// Tried in this order: Direct3D 9, Direct3D 8, OpenGL.
constexpr std::array<int32_t, 3> kRendererTypes = {3, 0, 1};

}  // namespace

bool LarkAppBase::Init() {
    // Comes before SetUpLog, so a second start returns without resetting the log of the running
    // one.
    if (KEngineSystem::findRunningInstance(Format("%s-%s", NarrowString(title), kInstanceId).c_str())) {
        return false;
    }
    LogStartStep("no other instance runs");
    KRendererChoice::startProbe();
    // The error_code overload does not throw; when the directory cannot be changed, the start goes
    // on in the old one.
    std::error_code ignored;
    std::filesystem::current_path(KEngineSystem::getDataFilePath(""), ignored);

    SetUpLog();
    ReadSettings();
    LoadGameProperties();
    LogStartStep("settings read");

    platform::WindowSystem& system = platform::WindowSystem::current();
    // Must follow ReadSettings, since it overrides the saved window mode. Equality counts as too
    // large: a game 768 high on a desktop 768 high goes full screen, as its frame would not fit.
    if (height >= system.getSystemMetrics(platform::SM_CYSCREEN) ||
        width >= system.getSystemMetrics(platform::SM_CXSCREEN)) {
        isWindowed = false;
        forcedFullScreen = true;
    }
    LogStartStep("video set up, desktop measured");

    if (window == nullptr && !OpenWindow()) {
        LogText("Error: Creating Render Device!");
        RequestShutdown();
        return false;
    }
    LogStartStep("window opened");
    SetCursor(0);
    window->setMaxFrameRate(0);
    window->setEventCallback(EngineEventCallback);

    if (gUseRenderTarget != 0) {
        gRenderTargetImage = new LarkImage();
        KGraphic* const picture = gRenderTargetImage->GetGraphic();
        // The flag goes in as a wish and comes out as the result: it drops to 0 when there is no
        // picture or the target cannot be created, and the image is then deleted so that Graphics
        // receives null.
        gUseRenderTarget = picture != nullptr && picture->createRenderTarget(width, height, true, false, false);
        if (gUseRenderTarget != 0) {
            picture->clearRenderTarget();
        } else {
            delete gRenderTargetImage;
            gRenderTargetImage = nullptr;
        }
    }

    LogStartStep("render target made");
    resourceManager = std::make_unique<ResourceManager>();
    imageCache = std::make_unique<ImageCache>();
    fontCache = std::make_unique<FontCache>();
    musicManager = std::make_unique<MusicManager>();
    soundManager = std::make_unique<SoundManager>();
    graphics = std::make_unique<Graphics>(gRenderTargetImage);
    widgetManager = std::make_unique<WidgetManager>(this);

    // ReadSettings only filled the fields. The setters pass a volume on only once the music
    // manager exists, so they are called again here with the same values.
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);

    const Rect screen{0, 0, window->getWidth(), window->getHeight()};
    widgetManager->Resize(screen, screen);

    KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
    const void* const glyphs[] = {gPrintableChars.c_str()};
    KEngineText::setGlyphList(1, glyphs, KEngineText::kEncodingUtf16);

    LogStartStep("managers made");
    AfterInit();
    return true;
}

// Leaves the first window that opens in the member. A candidate that fails is destroyed at the end
// of its turn, before the next type is tried. The type is stored before the attempt, so after a
// complete failure rendererType holds the last one tried, 1.
bool LarkAppBase::OpenWindow() {
    const std::string windowTitle = NarrowString(title);
    for (const int32_t type : kRendererTypes) {
        std::unique_ptr<KWindow> candidate(KEngineRender::createWindow(type, true));
        rendererType = type;
        if (candidate == nullptr) {
            continue;
        }
        candidate->setFullScreenScaling(fullScreenScaling);
        if (candidate->openGameWindow(width, height, colorDepth, isWindowed, windowTitle.c_str(), 0)) {
            window = std::move(candidate);
            return true;
        }
    }
    return false;
}

void LarkAppBase::SetUpLog() {
    // The name is appended directly, so the folder has to end in a separator for the log to land
    // inside it.
    const std::string logPath = NarrowString(GetUserDataFolder()) + "log.txt";
    KEngineLog::resetLog(logPath.c_str(), NarrowString(title).c_str(), NarrowString(version).c_str());
}

}  // namespace Lark
