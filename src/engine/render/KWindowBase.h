#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/KImageBuffer.h"
#include "engine/render/KEngineEvent.h"
#include "engine/render/KWindow.h"
#include "platform/window/WindowTypes.h"

// A rectangle the flip fills in one colour: (x1, y1)-(x2, y2).
struct KFlipRect {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    bool operator==(const KFlipRect&) const = default;
};

// How a full-screen game picture fits the desktop (the aspect correction every back end makes
// before it switches to full screen).
struct KFullScreenFit {
    enum class Shape {
        unscaled,    // scaling is off: the display switches to the game size
        widescreen,  // game aspect <= desktop aspect < 2: bars left and right
        narrow,      // 1 < desktop aspect < game aspect - 0.01: bars above and below
        standard,    // anything else: the display switches to the game size
    };
    Shape shape = Shape::unscaled;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    bool sideBars = false;
    bool scaled = false;
    float scale = 1.0f;  // screen pixels per game pixel
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
};

// What every back end's window shares: the state of the game window, the translation of window
// messages into engine events (with the Direct3D 9 variant), the emulation of touch input, the
// message pump, and the steps of a flip as helpers that each back end's flipBackBuffer calls in
// its own order (cursor clip and mouse mapping, bar geometry, dimming, inactive wait, touch tick,
// frame cap, frame timing, the return to full screen). Back ends make the window with
// windowProcedure as the procedure of its class and this object as its user data.
class KWindowBase : public KWindow {
public:
    // Forgets this window as the input window and as the current window, and detaches it from a
    // platform window that is left. A back end releases the engine-wide resources
    // (releaseEngineResources) and destroys its window itself, before its device goes.
    ~KWindowBase() override;

    void setFullScreenScaling(bool scale) override;
    void setMinimumRequirements(int32_t minTextureSide, int32_t minVideoMemory, int32_t flags) override;
    int32_t getDesktopWidth() override;
    int32_t getDesktopHeight() override;
    int32_t getDisplayFrequency() override;
    double getPresentRate() override;
    bool fitsOnDesktop(int32_t width, int32_t height) override;
    bool isFullScreen() override;
    void setTitle(const char* title) override;
    void setBrightness(float brightness) override;
    void reserved1(int32_t) override {}
    void reserved2(int32_t) override {}
    bool isQuitRequested() override;
    void setQuitRequested(bool quit) override;
    void terminate() override;
    bool hasFocus() override;
    platform::WindowHandle getWindowHandle() override;
    bool hasSideBars() override;
    void minimize() override;
    void restore() override;
    int32_t getWidth() override;
    int32_t getHeight() override;
    int32_t getViewportWidth() override;
    int32_t getViewportHeight() override;
    int32_t getDepth() override;
    char* getRendererName(char* buffer, int32_t length) override;
    bool getMaxTextureSize(int32_t& width, int32_t& height) override;
    bool hasNonSquareTextures() override;
    void reserved3(int32_t) override {}
    // Stores the rate; a back end that sets vertical sync from its sign extends this.
    void setMaxFrameRate(int32_t framesPerSecond) override;
    void resetFrameTiming() override;
    double getFrameTime() override;
    void setClearColor(float r, float g, float b, float a) override;
    void setDefault2DView() override;
    // Carries out the raise requests of later instances, then dispatches every waiting message.
    void pumpMessages() override;
    void setMessageHook(KWindowMessageHook hook) override;
    void setEventCallback(KEngineEventCallback callback) override;
    void setBuiltInCursor(bool enable) override;
    bool isCursorInWindow() override;
    bool isTouchEmulation() override;
    void setTouchEmulation(bool enable) override;
    void suspendFullScreen() override;

    // The procedure of every back end's window class: the window it belongs to handles the
    // message; a message that comes before the window's user data is set gets DefWindowProc.
    static platform::LResult windowProcedure(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                                             platform::LParam lParam);

    // The aspect correction: game size gw x gh on a desktop of dw x dh.
    static KFullScreenFit fitFullScreen(int32_t gameWidth, int32_t gameHeight, int32_t desktopWidth,
                                        int32_t desktopHeight, bool scaling);

    static constexpr double defaultFrameTime = 16.666666666666668;
    static constexpr int32_t frameHistoryLength = 8;

protected:
    KWindowBase();

    // The message translation and the window's own handling of it (the procedure's body).
    platform::LResult handleMessage(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                                    platform::LParam lParam);

    // Registers the game window's class under the name (unregistering a class of that name
    // first), with double clicks and windowProcedure.
    static bool registerWindowClass(const std::u16string& className);
    // Each byte of the title widened to one UTF-16 unit, at most 255.
    static std::u16string widenTitle(const char* title);

    // The size a saved back buffer gets: 0 stands for the game size. None for a size no picture can
    // have (negative, or above the pixel cap).
    std::optional<std::pair<int32_t, int32_t>> getSaveSize(int32_t width, int32_t height) const;
    // Encodes a captured frame at quality 94 and writes it over the file (a backslash counts as a slash; an
    // older file survives a failed write). False when encoding fails (logged as "<area>: failed to
    // encode image in format <type> for saveBackBuffer") or the file cannot be written.
    static bool writeImageFile(const KImageBuffer& image, const char* fileName, int32_t imageType, const char* area);

    // The fit of the game into the desktop, scaled only in full screen with scaling on; with logs,
    // the shape is logged under the area's name ("<area>: desktop dimensions are ...").
    KFullScreenFit fitIntoDesktop(const char* area, int32_t desktopWidth, int32_t desktopHeight, bool logs) const;
    // The viewport, bars and screen size of a fit; or those of the game size, in a window.
    void useFit(const KFullScreenFit& fit);
    void useGameSize();
    // The framed window around a client area of the viewport's size, centred on the desktop.
    platform::Rect windowedRect() const;
    // The game window to create: framed around the viewport and centred, or a pop-up in full
    // screen, with the text widened as its title (which it also becomes).
    platform::WindowCreation gameWindowCreation(const std::u16string& className, const char* text,
                                                platform::SurfaceKind surface);
    // The window steps of a mode switch: a pop-up over the whole screen size, or the framed window
    // again, centred, in front and focused.
    void showFullScreenWindow();
    void showFramedWindow();

    // Attaches the engine's input to this window and makes it the current window (a probe window
    // does neither).
    void attachEngineState();
    // ClipCursor(NULL) and, unless this is a probe window, the engine-wide release hooks (the
    // shared text batch, the built-in cursor picture); the input window and the current window
    // are cleared when they are this one.
    void releaseEngineResources();

    // The steps of a flip.
    // Full screen: the cursor clip and the mouse mapping (the viewport with bars while the system
    // cursor shows or the viewport is shorter than the game, else the game area 1:1); the mouse
    // keeps its game position when the mapping changes. Windowed: the mapping of the client area
    // (mapMouseToClient).
    void updateCursorClip();
    // Windowed: the whole client area, whatever size the window manager gave it, maps onto the
    // game, each axis by its own scale, as the frame is stretched over it.
    void mapMouseToClient();
    // Windowed, when the client area got a new size: the mouse mapping follows it. A back end whose
    // back buffer is the client area itself also fits its viewport to it.
    virtual void clientResized();
    // An active clip rectangle is turned off.
    void endClipRect();
    // The built-in cursor, when it is on, the cursor is not over the frame and the window has the
    // focus.
    void drawBuiltInCursor();
    struct BarGeometry {
        // Black strips just outside the game area, in game coordinates (drawn whenever bars show).
        std::array<KFlipRect, 2> gameStrips;
        // With a viewport offset: the two bars in screen pixels, y downwards, left and right when
        // the x offset is 1 or more, else above and below; drawn with the whole screen addressed.
        bool screenBars = false;
        std::array<KFlipRect, 2> screenStrips;
    };
    // None without bars.
    std::optional<BarGeometry> getBarGeometry() const;
    struct Dimming {
        KFlipRect rect;
        float alpha = 0;
    };
    // A black rectangle over the game area when the brightness is below 1.
    std::optional<Dimming> getDimming() const;
    // With wait set: after a deactivation while windowed the next call returns at once; otherwise
    // messages are taken, blocking, until the window is in front again (or is gone, or quitting),
    // and the frame timing is reset after each.
    void waitWhileInactive(bool wait);
    // Reads the clock; with touch emulation and an event callback, ticks the touch release by the
    // time since the previous flip. Returns the reading.
    int32_t tickTouch();
    // With a rate above 0 and a previous flip: sleeps 1 ms at a time until the period (with the
    // carried fraction) has passed since the previous flip. Returns the last clock reading.
    int32_t capFrameRate(int32_t now) { return capFrameRate(now, maxFrameRate); }
    // The same with another rate than the maximum frame rate.
    int32_t capFrameRate(int32_t now, int32_t rate);
    // The accelerator table of the OpenGL and Direct3D 8 windows: Alt+Enter and F10 become a
    // WM_COMMAND that nothing handles, so neither reaches the window as a key.
    void createUnhandledAccelerators();
    void destroyAccelerators();
    // The frame time (0-2000 ms, 0 without a previous flip) joins the history; now becomes the
    // previous flip.
    void recordFrameTime(int32_t now);
    // Switches back to full screen when suspendFullScreen left it.
    void returnToFullScreenIfPending();
    // Steps 9-14 of a flip in the OpenGL order: pump, inactive wait, touch tick, frame cap, timing
    // and the pending return to full screen.
    void finishFlip(bool waitWhileInactive);

    // The Direct3D 9 window: WM_SYSKEYDOWN makes key-down events (Alt+Enter the Alt+Enter event)
    // and WM_SYSKEYUP key-up events, and the pump takes every message of the thread.
    bool systemKeysAsKeys = false;
    bool pumpWholeThread = false;
    // A window made only to probe the hardware touches no engine-wide state.
    bool probe = false;

    platform::WindowHandle windowHandle = nullptr;
    platform::AcceleratorTable accelerators = nullptr;

    int32_t gameWidth = 0;
    int32_t gameHeight = 0;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // The client area's size: as the window was made or framed, then as WM_SIZE reports it.
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    bool sideBars = false;
    bool scaled = false;
    bool fullScreen = false;
    bool fullScreenScaling = false;
    int32_t depth = -1;
    int32_t refreshRate = 60;

    bool quit = false;
    bool pendingReturnToFullScreen = false;
    bool skipInactiveWait = false;
    bool cursorOverFrame = false;

    std::array<float, 4> clearColor{0, 0, 0, 0};
    float brightness = 1.0f;
    bool clipActive = false;
    bool renderTargetView = false;

    int32_t maxFrameRate = 0;
    float carriedFraction = 0;
    int32_t previousFlip = -1;
    std::array<double, frameHistoryLength> frameTimes{};
    int32_t frameTimeCount = 0;
    double meanFrameTime = 0;

    KWindowMessageHook messageHook = nullptr;
    KEngineEventCallback eventCallback = nullptr;
    bool builtInCursor = false;
    bool touchEmulation = false;

    std::string rendererName;
    std::u16string title;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    bool nonSquareTextures = false;

    int32_t minTextureSide = 512;
    int32_t minVideoMemory = 0;
    int32_t requirementFlags = 0;

private:
    void translate(KEngineEvent& event, uint32_t message, platform::WParam wParam, platform::LParam lParam);
    void translateActivation(KEngineEvent& event, platform::WParam wParam);
    // Sends the event (rewritten as touch input when emulating it); false when the callback
    // refused it.
    bool deliver(KEngineEvent& event);
    void carryOutRaiseRequests();
};
