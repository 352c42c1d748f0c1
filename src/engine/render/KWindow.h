#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"
#include "platform/window/WindowTypes.h"

struct KEngineEvent;
struct KMatrix;
struct KLight;
class KPixelShader;

// Receives every engine event the window procedure makes; false stops the window's own handling
// of that message.
using KEngineEventCallback = bool (*)(const KEngineEvent* event);
// Sees every window message first; false skips the making of an engine event for it.
using KWindowMessageHook = bool (*)(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                                    platform::LParam lParam);

// The game window and render device in one object; one per program. Each back end derives one
// class. Game coordinates are pixels of the game area, origin top left, y downwards.
class KWindow : public KObjectBase {
public:
    // Releases everything the window made.
    ~KWindow() override = default;

    // Read by the next switch to full screen: true keeps the desktop mode and fits the game
    // picture into it with bars; false switches the display to the game size.
    virtual void setFullScreenScaling(bool scale) = 0;
    // Stored for openGameWindow (the OpenGL back end ignores the video memory).
    virtual void setMinimumRequirements(int32_t minTextureSide, int32_t minVideoMemory, int32_t flags) = 0;
    virtual int32_t getDesktopWidth() = 0;
    virtual int32_t getDesktopHeight() = 0;
    virtual int32_t getDisplayFrequency() = 0;
    // Frames a second that this window's presents come at while they wait for vertical sync: the
    // refreshes of the display showing it, measured where that display makes them wait, else the
    // rate they are held to. 0 before the first such present, and where nothing paces them.
    virtual double getPresentRate() = 0;
    // True when a framed window around a client area of this size fits on the desktop.
    virtual bool fitsOnDesktop(int32_t width, int32_t height) = 0;
    // Creates the window, display mode and device; false (with everything released) on failure.
    // depth -1 takes the desktop's; the last argument is read by no back end.
    virtual bool openGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed, const char* title,
                                int32_t unused) = 0;
    // True when the mode now matches the request (nothing to do counts as success).
    virtual bool toggleFullScreen(bool fullScreen) = 0;
    // The mode the window is in: an opening or a switch in full screen that the display refused
    // goes on in a window.
    virtual bool isFullScreen() = 0;
    // At most 255 characters, one UTF-16 unit per byte.
    virtual void setTitle(const char* title) = 0;
    // 1 is normal; below 1 each flip darkens the picture.
    virtual void setBrightness(float brightness) = 0;
    virtual void reserved1(int32_t) = 0;
    virtual void reserved2(int32_t) = 0;
    virtual bool isQuitRequested() = 0;
    virtual void setQuitRequested(bool quit) = 0;
    virtual void terminate() = 0;
    virtual bool hasFocus() = 0;
    virtual platform::WindowHandle getWindowHandle() = 0;
    virtual bool isAccelerated() = 0;
    virtual bool hasSideBars() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual int32_t getViewportWidth() = 0;
    virtual int32_t getViewportHeight() = 0;
    virtual int32_t getDepth() = 0;
    // In KB; -1 when the back end cannot tell.
    virtual int32_t getTotalVideoMemory() = 0;
    virtual int32_t getAvailableVideoMemory() = 0;
    // Copies at most length - 1 characters and always terminates; returns the buffer.
    virtual char* getRendererName(char* buffer, int32_t length) = 0;
    virtual bool getMaxTextureSize(int32_t& width, int32_t& height) = 0;
    virtual bool hasNonSquareTextures() = 0;
    virtual void reserved3(int32_t) = 0;
    // Above 0 caps the frame rate; the sign chooses vertical sync (0 or more: synchronised).
    virtual void setMaxFrameRate(int32_t framesPerSecond) = 0;
    // Forgets the previous flip time and the frame-time history (after a pause).
    virtual void resetFrameTiming() = 0;
    // Mean of the recorded frame times in ms; 16.666666666666668 while there is none.
    virtual double getFrameTime() = 0;
    virtual void setClearColor(float r, float g, float b, float a) = 0;
    // Projection for the game area (or the current render target), optional clear, and the view:
    // translation, rotation in degrees and zoom about the centre of the game area.
    virtual void set2DView(float x, float y, float angle, float zoom, bool clear) = 0;
    virtual void setDefault2DView() = 0;
    virtual void setWorldMatrix(const KMatrix& matrix) = 0;
    // Clip rectangle in game coordinates; disabling returns to the viewport clipping.
    virtual void setClipRect(bool enable, float x1, float y1, float x2, float y2) = 0;
    virtual void enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) = 0;
    // type 0 projection, 1 view, 2 world; other types do nothing.
    virtual void setMatrix(int32_t type, const KMatrix& matrix) = 0;
    virtual void setAmbientLight(float r, float g, float b, float a) = 0;
    // Light 0-7 from the record, or off when null.
    virtual void setLight(int32_t index, const KLight* light) = 0;
    virtual void setMaterialColor(float r, float g, float b, float a) = 0;
    virtual void disable3D() = 0;
    // Dispatches every waiting message.
    virtual void pumpMessages() = 0;
    // Finishes and presents the frame, pumps messages, waits while inactive when asked, caps the
    // frame rate and records the frame time.
    virtual void flipBackBuffer(bool waitWhileInactive) = 0;
    virtual void setMessageHook(KWindowMessageHook hook) = 0;
    virtual void setEventCallback(KEngineEventCallback callback) = 0;
    virtual void setBuiltInCursor(bool enable) = 0;
    virtual bool isCursorInWindow() = 0;
    // Encodes the frame (resampled to width x height; 0 = game size) at quality 94 and writes it;
    // false, with nothing written, for a size no picture can have (negative, or above the pixel
    // cap) and when encoding fails.
    virtual bool saveBackBuffer(const char* fileName, int32_t imageType, int32_t width, int32_t height) = 0;
    virtual void setPixelShader(KPixelShader* shader) = 0;
    virtual void setPixelShaderConstant(int32_t reg, const float* value) = 0;
    virtual bool isTouchEmulation() = 0;
    // Mouse input is then reported as touch input too.
    virtual void setTouchEmulation(bool enable) = 0;
    // Full screen: drop to windowed until the next flip (around system message boxes).
    virtual void suspendFullScreen() = 0;
};
