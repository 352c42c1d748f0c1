/*
 * Gives the message numbers, flags and key codes that window code compares and combines, with
 * small helpers for the two 16-bit halves of a message parameter. makeWParam and makeLParam pack
 * the halves; xOfLParam and yOfLParam unpack them as signed coordinates, lowWord and highWord as
 * unsigned numbers. Everything is constexpr, so the values can serve as switch labels, as
 * showWindow and getSystemMetrics in WindowSystem use them.
 */
#pragma once

#include <cstdint>

// The numbers of the Windows window services that the window procedures and back ends use,
// with their Windows values, so the procedures read as they always have.
namespace platform {

// Messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
// Windows sends the SYS variants for keys pressed while Alt is held, and for F10, so code looking
// for a key whatever the modifiers has to test both families.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_XBUTTONDBLCLK = 0x020D;
constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;

// WM_ACTIVATE, low word of wParam.
constexpr uint32_t WA_INACTIVE = 0;
// WindowSystem puts this in the low word and the minimised flag in the high word, so compare
// lowWord(wParam) and not the whole wParam.
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// WM_SIZE, wParam; the low and high words of lParam are the client area's new width and height.
constexpr uint32_t SIZE_RESTORED = 0;

// WM_SYSCOMMAND, wParam with the low four bits cleared.
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_SCREENSAVE = 0xF140;
constexpr uint32_t SC_MONITORPOWER = 0xF170;

// Mouse messages, low word of wParam.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
constexpr uint32_t MK_XBUTTON1 = 0x0020;
constexpr uint32_t MK_XBUTTON2 = 0x0040;
// Names the button in the high word of the wParam of the WM_XBUTTON messages. The held-button
// flags of the low word are MK_XBUTTON1 and MK_XBUTTON2, with different values.
constexpr uint32_t XBUTTON1 = 0x0001;
constexpr uint32_t XBUTTON2 = 0x0002;
// One wheel notch. The high word of a wheel message's wParam holds the signed distance in these
// units, so it must be read as a signed 16-bit value.
constexpr int32_t WHEEL_DELTA = 120;

// peekMessage.
constexpr uint32_t PM_NOREMOVE = 0x0000;
constexpr uint32_t PM_REMOVE = 0x0001;

// Window and class styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
// WindowSystem keeps this state and WS_VISIBLE in flags of the window record: getStyle adds the
// bits and setStyle strips them from the stored style.
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
// Two bits, one of them WS_BORDER. A test for a caption must compare the whole mask, since a
// window with only a border also gives a nonzero result.
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
// A class style, held apart from the window style, so it must not be tested against the result of
// getStyle.
constexpr uint32_t CS_DBLCLKS = 0x0008;

constexpr int32_t GWL_STYLE = -16;

// showWindow.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_RESTORE = 9;

// setWindowPos.
constexpr uint32_t SWP_NOSIZE = 0x0001;
// With this flag setWindowPos ignores x and y, as it ignores width and height with SWP_NOSIZE;
// without the flags the values passed are applied, zeros included.
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOREDRAW = 0x0008;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
// setWindowPos tests this after SWP_SHOWWINDOW, so hiding wins when both are given.
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

// getSystemMetrics.
constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;

// enumDisplaySettings and changeDisplaySettings.
constexpr int32_t ENUM_CURRENT_SETTINGS = -1;
constexpr uint32_t CDS_FULLSCREEN = 0x0004;
constexpr int32_t DISP_CHANGE_SUCCESSFUL = 0;
constexpr int32_t DISP_CHANGE_FAILED = -1;
// Returned by changeDisplaySettings when no listed mode has the size asked for, or the colour
// depth is not one it accepts; the mode in use then stays.
constexpr int32_t DISP_CHANGE_BADMODE = -2;

// Accelerator entries.
constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FNOINVERT = 0x02;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

// Virtual keys. Letters and digits are their upper-case ASCII codes.
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_XBUTTON1 = 0x05;
constexpr int32_t VK_XBUTTON2 = 0x06;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;
constexpr int32_t VK_NEXT = 0x22;
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
// The keypad digits are consecutive, so digit n is VK_NUMPAD0 + n: 9 is 0x69, just below
// VK_MULTIPLY.
constexpr int32_t VK_NUMPAD0 = 0x60;
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SUBTRACT = 0x6D;
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
// Function keys are consecutive up to VK_F24, so key Fn is VK_F1 + n - 1: F12 is 0x70 + 11 = 0x7B.
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_F13 = 0x7C;
constexpr int32_t VK_F24 = 0x87;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_LSHIFT = 0xA0;
constexpr int32_t VK_RSHIFT = 0xA1;
constexpr int32_t VK_LCONTROL = 0xA2;
constexpr int32_t VK_RCONTROL = 0xA3;
constexpr int32_t VK_LMENU = 0xA4;
constexpr int32_t VK_RMENU = 0xA5;
constexpr int32_t VK_OEM_1 = 0xBA;
constexpr int32_t VK_OEM_PLUS = 0xBB;
constexpr int32_t VK_OEM_COMMA = 0xBC;
constexpr int32_t VK_OEM_MINUS = 0xBD;
constexpr int32_t VK_OEM_PERIOD = 0xBE;
constexpr int32_t VK_OEM_2 = 0xBF;
constexpr int32_t VK_OEM_3 = 0xC0;
constexpr int32_t VK_OEM_4 = 0xDB;
constexpr int32_t VK_OEM_5 = 0xDC;
constexpr int32_t VK_OEM_6 = 0xDD;
constexpr int32_t VK_OEM_7 = 0xDE;
constexpr int32_t VK_OEM_102 = 0xE2;

// Both halves are cut to 16 bits, so a large low value cannot spill into the high one.
// makeWParam(WA_INACTIVE, 1) gives 0x00010000.
constexpr uint32_t makeWParam(uint32_t low, uint32_t high) {
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}

// Works in unsigned arithmetic so that negative coordinates keep their low 16 bits and do not
// overwrite the other half: (-5, 20) becomes 0x0014FFFB.
constexpr int32_t makeLParam(int32_t low, int32_t high) {
    return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

// The signed coordinates a mouse message packs into its lParam.
constexpr int32_t xOfLParam(int32_t lParam) {
    // The cast to int16_t restores the sign: 0xFFFB comes back as -5, where lowWord would give
    // 65531. Pointers left of or above the origin depend on this.
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}

constexpr int32_t yOfLParam(int32_t lParam) {
    // Shifting as unsigned brings in zeros from the top; the sign comes only from the final 16-bit
    // cast.
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

constexpr uint32_t lowWord(uint32_t value) {
    return value & 0xFFFF;
}

constexpr uint32_t highWord(uint32_t value) {
    return (value >> 16) & 0xFFFF;
}

}  // namespace platform
