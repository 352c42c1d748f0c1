#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A window of the window stand-in, known to the engine only by this opaque handle.
struct WindowRecord;
using WindowHandle = WindowRecord*;

// Message parameters are 32 bits wide, as the window procedures read them ("the high word of
// wParam").
using WParam = uint32_t;
using LParam = int32_t;
using LResult = intptr_t;

// A window procedure, called for every message dispatched or sent to a window of its class.
using WindowProcedure = LResult (*)(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// Right and bottom are exclusive, as in every Windows rectangle.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// One queued message. A message without a window belongs to the thread (WM_QUIT, WM_NULL).
struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    bool operator==(const Message&) const = default;
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t frequency = 0;
    bool operator==(const DisplayMode&) const = default;
};

// What a window draws with. The back end that creates the window chooses it.
enum class SurfaceKind {
    plain,      // nothing draws into it
    openGL,     // an OpenGL compatibility-profile context can be made for it
    presenter,  // a software renderer presents finished frames into it
};

// The pixel format an OpenGL window asks for.
struct GlSurfaceFormat {
    int32_t colorBits = 32;
    int32_t depthBits = 0;
};

struct WindowClass {
    std::u16string name;
    uint32_t style = 0;  // CS_DBLCLKS asks for double-click messages
    WindowProcedure procedure = nullptr;
};

struct WindowCreation {
    std::u16string className;
    std::u16string title;
    uint32_t style = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;  // of the whole window, frame included
    int32_t height = 0;
    SurfaceKind surface = SurfaceKind::plain;
    GlSurfaceFormat glFormat;
};

// One key of an accelerator table: with FVIRTKEY the key is a virtual-key code, and the FALT,
// FCONTROL and FSHIFT bits say which modifiers must be held (and no others).
struct AcceleratorEntry {
    uint8_t flags = 0;
    uint16_t key = 0;
    uint16_t command = 0;
};

struct AcceleratorTableRecord {
    std::vector<AcceleratorEntry> entries;
};
using AcceleratorTable = AcceleratorTableRecord*;

// An OpenGL context made by the window system for one window.
struct GlContextRecord {
    void* native = nullptr;
};
using GlContext = GlContextRecord*;

}  // namespace platform
