/*
 * Queues, delivers and answers window messages in the manner of the Windows API, and keeps the
 * key, mouse button and cursor state that goes with them. Input enters through postInput, waits in
 * the queue, is taken by peekMessage or getMessage, may gain a WM_CHAR in translateMessage, and
 * reaches the window procedure through dispatchMessage and sendMessage. Two key tables describe
 * different moments: asyncKeys changes when input arrives, syncKeys when its message is removed
 * from the queue. The cursor methods work in screen coordinates and share one optional clip
 * rectangle, which is handed to the back end for the foreground window.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/system/SingleInstance.h"
#include "platform/window/KeyMessages.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

bool isKeyMessage(uint32_t message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Windows numbers its mouse messages consecutively, so one range test covers moves, buttons and
// both wheels.
bool isMouseMessage(uint32_t message) {
    return message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL;
}

// The common code, such as VK_SHIFT, stays down while either side is held: releasing left Shift
// with right Shift still down clears VK_LSHIFT but leaves VK_SHIFT set.
void setSide(std::array<bool, 256>& keys, int32_t common, int32_t left, int32_t right, bool isRight, bool down) {
    keys[static_cast<size_t>(isRight ? right : left)] = down;
    keys[static_cast<size_t>(common)] = keys[static_cast<size_t>(left)] || keys[static_cast<size_t>(right)];
}

void applyKey(std::array<bool, 256>& keys, const Message& message) {
    // Windows packs the key's details into lParam: bit 31 is set on a release, bits 16 to 23 hold
    // the scan code and bit 24 marks an extended key. With VK_SHIFT, 0xC0360001 reads as a release
    // with scan code 0x36, which is the right Shift.
    const uint32_t bits = static_cast<uint32_t>(message.lParam);
    const bool down = (bits & (1u << 31)) == 0;
    const uint32_t scanCode = (bits >> 16) & 0xFF;
    const bool extended = (bits & (1u << 24)) != 0;
    // The mask keeps the index inside the 256 entries whatever wParam holds.
    const int32_t virtualKey = static_cast<int32_t>(message.wParam & 0xFF);
    switch (virtualKey) {
        case VK_SHIFT:
            // The Shift keys are told apart by scan code, because the right one does not set the
            // extended bit as right Control and right Alt do.
            setSide(keys, VK_SHIFT, VK_LSHIFT, VK_RSHIFT, scanCode == 0x36, down);
            break;
        case VK_CONTROL:
            setSide(keys, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, extended, down);
            break;
        case VK_MENU:
            setSide(keys, VK_MENU, VK_LMENU, VK_RMENU, extended, down);
            break;
        default:
            keys[static_cast<size_t>(virtualKey)] = down;
            break;
    }
}

void applyButton(std::array<bool, 256>& keys, const Message& message) {
    // The high word names the button only in the X button messages. A wheel message carries its
    // turn distance there, but then no case below uses xKey.
    const uint32_t xButton = highWord(message.wParam);
    const int32_t xKey = xButton == XBUTTON2 ? VK_XBUTTON2 : VK_XBUTTON1;
    switch (message.message) {
        case WM_LBUTTONDOWN:
        // A double click arrives in place of the second press, so it has to set the button as
        // well; otherwise the button would read as up while it is held.
        case WM_LBUTTONDBLCLK:
            keys[VK_LBUTTON] = true;
            break;
        case WM_LBUTTONUP:
            keys[VK_LBUTTON] = false;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            keys[VK_RBUTTON] = true;
            break;
        case WM_RBUTTONUP:
            keys[VK_RBUTTON] = false;
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            keys[VK_MBUTTON] = true;
            break;
        case WM_MBUTTONUP:
            keys[VK_MBUTTON] = false;
            break;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
            keys[static_cast<size_t>(xKey)] = true;
            break;
        case WM_XBUTTONUP:
            keys[static_cast<size_t>(xKey)] = false;
            break;
        default:
            break;
    }
}

void applyInput(std::array<bool, 256>& keys, const Message& message) {
    if (isKeyMessage(message.message)) {
        applyKey(keys, message);
    } else if (isMouseMessage(message.message)) {
        applyButton(keys, message);
    }
}

// Makes the low word of a mouse message's wParam. Shift and Control are read from their common
// codes, so either side counts.
uint32_t mouseKeyFlags(const std::array<bool, 256>& keys) {
    uint32_t flags = 0;
    flags |= keys[VK_LBUTTON] ? MK_LBUTTON : 0;
    flags |= keys[VK_RBUTTON] ? MK_RBUTTON : 0;
    flags |= keys[VK_SHIFT] ? MK_SHIFT : 0;
    flags |= keys[VK_CONTROL] ? MK_CONTROL : 0;
    flags |= keys[VK_MBUTTON] ? MK_MBUTTON : 0;
    flags |= keys[VK_XBUTTON1] ? MK_XBUTTON1 : 0;
    flags |= keys[VK_XBUTTON2] ? MK_XBUTTON2 : 0;
    return flags;
}

// The press that a double click stands for, in a class that does not ask for double clicks.
uint32_t pressOfDoubleClick(uint32_t message) {
    switch (message) {
        case WM_LBUTTONDBLCLK:
            return WM_LBUTTONDOWN;
        case WM_RBUTTONDBLCLK:
            return WM_RBUTTONDOWN;
        case WM_MBUTTONDBLCLK:
            return WM_MBUTTONDOWN;
        case WM_XBUTTONDBLCLK:
            return WM_XBUTTONDOWN;
        default:
            return message;
    }
}

// Coordinates move by an offset without overflowing: far-off points stop at the limits.
int32_t offsetBy(int32_t value, int64_t offset) {
    const int64_t moved = static_cast<int64_t>(value) + offset;
    return static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

// A held key gives 0x8000, which is -32768 as int16_t, so callers can test for nonzero or for
// negative. The low bit, which Windows uses for toggle state, stays clear. Codes outside 0 to 255
// read as not held.
int16_t keyStateOf(const std::array<bool, 256>& keys, int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    return keys[static_cast<size_t>(virtualKey)] ? static_cast<int16_t>(0x8000) : int16_t{0};
}

}  // namespace

bool WindowSystem::postMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    // A null window is accepted and makes a message for the thread; a handle that find does not
    // know is refused.
    if (window != nullptr && find(window) == nullptr) {
        return false;
    }
    queue.push_back(Message{window, message, wParam, lParam});
    return true;
}

LResult WindowSystem::sendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    WindowRecord* const record = find(window);
    if (record == nullptr || record->procedure == nullptr) {
        return 0;
    }
    // The record is not touched again after the call, since the procedure may destroy its own
    // window.
    const WindowProcedure procedure = record->procedure;
    ++dispatchDepth;
    const LResult result = procedure(window, message, wParam, lParam);
    --dispatchDepth;
    // Procedures can send further messages, so dispatchDepth counts the nested calls. Destroyed
    // windows are freed here only when the outermost call has returned, while no procedure further
    // up the stack is still working with one.
    if (dispatchDepth == 0) {
        freeDestroyedWindows();
    }
    return result;
}

// Quitting is a flag, not a queued message, so that peekMessage can hold it back until the queue
// is empty. A second call before it is taken replaces the exit code.
void WindowSystem::postQuitMessage(int32_t exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

bool WindowSystem::peekMessage(Message& message, WindowHandle filter, uint32_t removeFlags) {
    backend.pollInput(*this);
    // A window whose messages are pumped has a loop running, which its presents are held to pace.
    for (const std::unique_ptr<WindowRecord>& window : windows) {
        if (filter == nullptr || window.get() == filter) {
            window->verticalBlank.loopRuns();
        }
    }
    const auto found = std::find_if(queue.begin(), queue.end(), [&](const Message& queued) {
        return filter == nullptr || queued.window == filter;
    });
    if (found != queue.end()) {
        // The message is copied out before the erase, which invalidates the iterator.
        message = *found;
        if ((removeFlags & PM_REMOVE) != 0) {
            queue.erase(found);
            // syncKeys moves on only when a message is really removed. A plain peek leaves it
            // alone, so getKeyState matches the messages the program has taken, not those still
            // waiting.
            noteTaken(message);
        }
        return true;
    }
    // Reached only when no queued message matched. A caller that filters by window does not see
    // WM_QUIT, and the flag stays set until an unfiltered call removes it.
    if (filter == nullptr && quitPosted) {
        message = Message{nullptr, WM_QUIT, static_cast<WParam>(quitCode), 0};
        if ((removeFlags & PM_REMOVE) != 0) {
            quitPosted = false;
        }
        return true;
    }
    return false;
}

bool WindowSystem::getMessage(Message& message, WindowHandle filter) {
    for (;;) {
        if (peekMessage(message, filter, PM_REMOVE)) {
            return message.message != WM_QUIT;
        }
        backend.waitForInput(*this);
        // The thread message gives the next unfiltered peekMessage something to return, so the
        // caller's loop runs again while raise requests are pending instead of going back to
        // waiting.
        if (pendingRaiseRequests() > 0) {
            postMessage(nullptr, WM_NULL, 0, 0);
        }
    }
}

void WindowSystem::noteTaken(const Message& message) {
    applyInput(syncKeys, message);
}

bool WindowSystem::translateMessage(const Message& message) {
    if (!isKeyMessage(message.message)) {
        return false;
    }
    if (message.message == WM_KEYDOWN) {
        const uint32_t character = controlCharacter(static_cast<int32_t>(message.wParam & 0xFF),
                                                    getKeyState(VK_CONTROL) != 0, getKeyState(VK_MENU) != 0);
        if (character != 0 && find(message.window) != nullptr) {
            // The character goes to the front of the queue, so it is taken right after its key
            // press and before input that was already waiting.
            queue.push_front(Message{message.window, WM_CHAR, character, message.lParam});
        }
    }
    // True means that it was a key message, whether or not a character came of it.
    return true;
}

LResult WindowSystem::dispatchMessage(const Message& message) {
    if (message.window == nullptr) {
        return 0;
    }
    return sendMessage(message.window, message.message, message.wParam, message.lParam);
}

LResult WindowSystem::defWindowProc(WindowHandle window, uint32_t message, WParam wParam, LParam /*lParam*/) {
    switch (message) {
        case WM_RBUTTONUP: {
            const Point cursor = getCursorPos();
            // The menu message is posted, so it is handled after the current procedure returns,
            // and it carries the cursor's screen position.
            postMessage(window, WM_CONTEXTMENU, 0, makeLParam(cursor.x, cursor.y));
            return 0;
        }
        case WM_KEYUP:
            if (wParam == VK_APPS) {
                // An lParam of -1 tells the procedure that the menu was asked for by keyboard and
                // has no cursor position.
                postMessage(window, WM_CONTEXTMENU, 0, -1);
            }
            return 0;
        case WM_SYSCOMMAND:
            // Windows keeps the low four bits of a system command for itself, so they are masked
            // off: 0xF063 still matches SC_CLOSE, 0xF060.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                // WM_CLOSE passes through the window's own procedure first, which can refuse by
                // not handing it on to the default handling that destroys the window.
                sendMessage(window, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_CLOSE:
            destroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

AcceleratorTable WindowSystem::createAcceleratorTable(std::span<const AcceleratorEntry> entries) {
    // An empty table has no handle; translateAccelerator turns a null table down.
    if (entries.empty()) {
        return nullptr;
    }
    // Each table has its own allocation, so its handle stays valid when the vector grows.
    auto table = std::make_unique<AcceleratorTableRecord>();
    table->entries.assign(entries.begin(), entries.end());
    acceleratorTables.push_back(std::move(table));
    return acceleratorTables.back().get();
}

void WindowSystem::destroyAcceleratorTable(AcceleratorTable table) {
    std::erase_if(acceleratorTables, [&](const auto& record) { return record.get() == table; });
}

bool WindowSystem::translateAccelerator(WindowHandle window, AcceleratorTable table, const Message& message) {
    if (table == nullptr || find(window) == nullptr) {
        return false;
    }
    // The handle is compared with the tables still owned before it is dereferenced, so one that
    // was already destroyed is turned down.
    const bool known = std::any_of(acceleratorTables.begin(), acceleratorTables.end(),
                                   [&](const auto& record) { return record.get() == table; });
    if (!known || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)) {
        return false;
    }
    const bool alt = getKeyState(VK_MENU) != 0;
    const bool control = getKeyState(VK_CONTROL) != 0;
    const bool shift = getKeyState(VK_SHIFT) != 0;
    for (const AcceleratorEntry& entry : table->entries) {
        if ((entry.flags & FVIRTKEY) == 0 || entry.key != message.wParam) {
            continue;
        }
        // Modifiers must match exactly: an entry for Control+S does not fire while Shift is held
        // too.
        if (((entry.flags & FALT) != 0) != alt || ((entry.flags & FCONTROL) != 0) != control ||
            ((entry.flags & FSHIFT) != 0) != shift) {
            continue;
        }
        // The 1 in the high word marks the command as coming from an accelerator. The first
        // matching entry wins, and the message counts as translated whatever the procedure
        // returned.
        sendMessage(window, WM_COMMAND, makeWParam(entry.command, 1), 0);
        return true;
    }
    return false;
}

void WindowSystem::postInput(const Message& input) {
    Message message = input;
    if (message.window != nullptr && find(message.window) == nullptr) {
        message.window = nullptr;  // its window is gone: the key state still changes
    }
    if (message.message == WM_ACTIVATE) {
        if (message.window == nullptr) {
            return;
        }
        const bool active = lowWord(message.wParam) != WA_INACTIVE;
        // Repeated news is dropped: activating the foreground window again, or deactivating a
        // window that is not in front.
        if (active == (foreground == message.window)) {
            return;
        }
        if (active) {
            if (foreground != nullptr) {
                // The old window's deactivation is queued ahead of the new window's activation.
                queue.push_back(Message{foreground, WM_ACTIVATE, makeWParam(WA_INACTIVE, 0), 0});
            }
            foreground = message.window;
            focus = message.window;
        } else {
            foreground = nullptr;
            focus = nullptr;
        }
        // The foreground has just changed, and the confinement is relative to it.
        confineToForeground();
        queue.push_back(message);
        return;
    }
    applyInput(asyncKeys, message);
    if (isMouseMessage(message.message)) {
        if (message.window != nullptr) {
            const WindowRecord* const record = find(message.window);
            if ((record->classStyle & CS_DBLCLKS) == 0) {
                message.message = pressOfDoubleClick(message.message);
            }
        }
        // The table already includes this event, so a left press carries MK_LBUTTON and its
        // release does not. The high word is kept: a wheel message 0x00780000 with only Shift held
        // becomes 0x00780004.
        message.wParam = (message.wParam & 0xFFFF0000u) | mouseKeyFlags(asyncKeys);
    }
    // Without a window there is nobody to deliver to, but asyncKeys has been updated by now.
    if (message.window == nullptr && (isKeyMessage(message.message) || isMouseMessage(message.message))) {
        return;
    }
    queue.push_back(message);
}

int16_t WindowSystem::getAsyncKeyState(int32_t virtualKey) const {
    return keyStateOf(asyncKeys, virtualKey);
}

int16_t WindowSystem::getKeyState(int32_t virtualKey) const {
    return keyStateOf(syncKeys, virtualKey);
}

// Calls are counted, and the cursor shows while the count is at least 0. Two hides from 0 give -2
// and need two shows to undo.
int32_t WindowSystem::showCursor(bool show) {
    cursorCount += show ? 1 : -1;
    backend.showCursor(cursorCount >= 0);
    return cursorCount;
}

Point WindowSystem::clampToClip(Point point) const {
    if (clip) {
        // Right and bottom are exclusive, so with a clip from 100 to 200 an x of 250 becomes 199.
        // The left edge is applied last: an empty clip from 100 to 100 gives 100, where std::clamp
        // would be undefined.
        point.x = std::max(clip->left, std::min(point.x, clip->right - 1));
        point.y = std::max(clip->top, std::min(point.y, clip->bottom - 1));
    }
    return point;
}

bool WindowSystem::clipCursor(const Rect* rect) {
    if (rect == nullptr) {
        clip.reset();
    } else {
        clip = *rect;
        const Point position = backend.cursorPosition();
        const Point inside = clampToClip(position);
        // The cursor is moved only when it lies outside the new clip.
        if (!(inside == position)) {
            backend.moveCursor(inside);
        }
    }
    confineToForeground();
    return true;
}

void WindowSystem::confineToForeground() {
    WindowRecord* const record = find(foreground);
    if (!clip || record == nullptr) {
        backend.confineCursor(nullptr, std::nullopt);
        return;
    }
    // The clip is in screen pixels and the back end gets it relative to the client area: a left
    // edge of 300 with the client origin at 100 becomes 200.
    const Point origin = backend.clientOrigin(*record);
    backend.confineCursor(
            record, Rect{clip->left - origin.x, clip->top - origin.y, clip->right - origin.x, clip->bottom - origin.y});
}

Point WindowSystem::getCursorPos() {
    return clampToClip(backend.cursorPosition());
}

bool WindowSystem::setCursorPos(int32_t x, int32_t y) {
    backend.moveCursor(clampToClip(Point{x, y}));
    return true;
}

bool WindowSystem::screenToClient(WindowHandle window, Point& point) {
    const WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    const Point origin = backend.clientOrigin(*record);
    // The origin is widened before it is negated, because the negative of INT32_MIN does not fit
    // in 32 bits.
    point.x = offsetBy(point.x, -static_cast<int64_t>(origin.x));
    point.y = offsetBy(point.y, -static_cast<int64_t>(origin.y));
    return true;
}

bool WindowSystem::clientToScreen(WindowHandle window, Point& point) {
    const WindowRecord* const record = find(window);
    if (record == nullptr) {
        return false;
    }
    const Point origin = backend.clientOrigin(*record);
    point.x = offsetBy(point.x, origin.x);
    point.y = offsetBy(point.y, origin.y);
    return true;
}

}  // namespace platform
