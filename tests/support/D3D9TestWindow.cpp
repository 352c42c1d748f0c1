/*
 * Puts a game window on a headless device and reads its pixels back. The constructor works in a
 * fixed order: window source, device setup, renderer type, then the window, which is made and
 * opened under all of them. After drawing, read asks the window for its back buffer, while
 * presentedPixel looks at the last frame that reached the memory screen.
 */
#include "support/D3D9TestWindow.h"

#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/d3d8/KWindowD3D.h"

using namespace platform::d3d;

D3D9TestWindow::D3D9TestWindow() : D3D9TestWindow(Options{}) {
}

D3D9TestWindow::D3D9TestWindow(int32_t width, int32_t height)
    : D3D9TestWindow([&] {
          Options options;
          options.width = width;
          options.height = height;
          return options;
      }()) {
}

D3D9TestWindow::D3D9TestWindow(const Options& options)
    : choice(options.direct3D8 ? "d3d8" : "d3d9", false),
      makers(KEngineRender::getDefaultMakers()),
      memoryScreen(std::make_shared<MemoryScreen>()) {
    windowSource.desktop = options.desktop;
    windowSource.modes.push_back(options.desktop);
    DeviceSetup deviceSetup = DeviceSetup::headless(memoryScreen);
    // The lambda asks the scripted source at each call, so a later change of its display settings
    // is seen. The pointer stays valid because windowSource is declared before setupScope and is
    // destroyed after it.
    ScriptedWindowSource* const scripted = &windowSource;
    deviceSetup.desktopMode = [scripted] {
        platform::DisplayMode mode;
        scripted->system().enumDisplaySettings(platform::ENUM_CURRENT_SETTINGS, mode);
        return AdapterDisplayMode{static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height),
                                  static_cast<uint32_t>(mode.frequency), desktopFormatOfBits(mode.bitsPerPixel)};
    };
    if (options.configure) {
        options.configure(deviceSetup);
    }
    // Taken after configure, which may have replaced the object, and before the setup is moved
    // into its scope.
    faultInjection = deviceSetup.faults;
    setupScope.emplace(std::move(deviceSetup));
    if (options.direct3D8) {
        KEngineRender::restoreRendererType(0);
        // The Direct3D 8 window derives from KWindowD3D9, so the one pointer can hold either kind.
        windowObject = std::make_unique<KWindowD3D>(options.depthBuffer);
    } else {
        KEngineRender::restoreRendererType(3);
        windowObject = std::make_unique<KWindowD3D9>(options.depthBuffer);
    }
    windowObject->setMaxFrameRate(options.maxFrameRate);
    windowObject->setFullScreenScaling(options.fullScreenScaling);
    if (options.open) {
        // Only this call sets opened; a window that a test opens itself later leaves isOpen false.
        opened = windowObject->openGameWindow(options.width, options.height, options.depth, options.windowed,
                                              "Vellmarsh Direct3D test", 0);
    }
}

D3D9TestWindow::~D3D9TestWindow() {
    // The window goes first, while the setup, memory screen and window source it was made with
    // still exist.
    windowObject.reset();
}

void D3D9TestWindow::clear(float r, float g, float b, float a) {
    windowObject->setClearColor(r, g, b, a);
    windowObject->set2DView(0, 0, 0, 1, true);
}

std::vector<uint32_t> D3D9TestWindow::read(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t gameWidth = windowObject->getWidth();
    KImageBufferHolder frame;
    // Starting from zeros gives a failed capture an all-zero area and leaves 0 at positions
    // outside the frame: a 4 x 1 read at x = -1 yields 0 and then the first three pixels of the
    // row.
    std::vector<uint32_t> area(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (!windowObject->getBackBufferAsImage(gameWidth, windowObject->getHeight(), frame.image)) {
        return area;
    }
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const int32_t fx = x + column;
            const int32_t fy = y + row;
            if (fx >= 0 && fy >= 0 && fx < frame.image.width && fy < frame.image.height) {
                area[static_cast<size_t>(row * width + column)] =
                        frame.image.pixels[static_cast<size_t>(fy) * static_cast<size_t>(gameWidth) +
                                           static_cast<size_t>(fx)];
            }
        }
    }
    return area;
}

uint32_t D3D9TestWindow::presentedPixel(int32_t x, int32_t y) const {
    const PresentedFrame* const frame = memoryScreen->lastFrame();
    // Negative positions are turned away before the casts, which would make huge unsigned numbers
    // of them.
    if (frame == nullptr || x < 0 || y < 0 || static_cast<uint32_t>(x) >= frame->width ||
        static_cast<uint32_t>(y) >= frame->height) {
        return 0;
    }
    const uint32_t word = frame->at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // The presented word has red in bits 16-23 and blue in the low byte, so 0x00FF8000 reads as
    // red 255, green 128, blue 0.
    return rgba((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}
