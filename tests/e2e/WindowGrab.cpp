/*
 * Reads a window's pixels through Xlib and turns them into 0xRRGGBB values or a PPM picture. The
 * constructor parses the id and opens the connection once. Each later read asks for the window's
 * current size and state first, then fetches an image, checks its channel masks and converts.
 * Failures along the way come back as an empty optional.
 */
#include "e2e/WindowGrab.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// A window larger than this is not one of the game's.
constexpr unsigned int kMaxSide = 8192;
constexpr int kTrueColourDepth = 24;

// X calls on a window that went away report an error; the grab then gives no picture instead of
// the default handler ending the test.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    // Xlib ignores this value; what counts is returning at all, so that the failed call can hand
    // its 0 or null to the code below.
    return 0;
}

// The shift of a channel's lowest bit in the mask, and whether the mask holds eight bits.
bool ChannelShift(unsigned long mask, int& shift) {
    // Without this check a zero mask would keep the loop below shifting forever.
    if (mask == 0) {
        return false;
    }
    shift = 0;
    // 0xFF0000 is shifted 16 times down to 0xFF, giving shift 16 and true; a five-bit mask such as
    // 0xF800 ends as 0x1F and gives false.
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return mask == 0xFFu;
}

}  // namespace

// The header only declares this type, so its users need no Xlib; the destructor must be defined
// after this point, where the type is complete.
struct WindowGrab::Connection {
    Display* display = nullptr;
};

WindowGrab::WindowGrab(const std::string& window) : connection(std::make_unique<Connection>()) {
    char* end = nullptr;
    windowId = std::strtoul(window.c_str(), &end, 10);
    // strtoul stops at the first character that is no digit, so "123abc" leaves end at the 'a' and
    // is refused. The display then stays null and later reads give nothing.
    if (window.empty() || end == nullptr || *end != '\0') {
        windowId = 0;
        return;
    }
    connection->display = XOpenDisplay(nullptr);
    // The handler is set for the whole process, not just this connection, and stays after the
    // object is gone.
    XSetErrorHandler(IgnoreError);
}

WindowGrab::~WindowGrab() {
    // Null when the id did not parse or the server could not be reached; XCloseDisplay must not be
    // given null.
    if (connection->display != nullptr) {
        XCloseDisplay(connection->display);
    }
}

namespace {

// The shifts of an image's three channels; false unless it is true colour of 8 bits a channel.
struct ChannelShifts {
    int red = 0;
    int green = 0;
    int blue = 0;
};

bool TrueColourShifts(const XImage& image, ChannelShifts& shifts) {
    // Depth 32 passes too, as the masks pick out the colour bits. The chain stops at the first
    // channel that does not fit, so the shifts are usable only after true.
    return image.depth >= kTrueColourDepth && ChannelShift(image.red_mask, shifts.red) &&
           ChannelShift(image.green_mask, shifts.green) && ChannelShift(image.blue_mask, shifts.blue);
}

// With shifts 0, 8 and 16 for red, green and blue, pixel 0x112233 becomes 0x332211.
uint32_t Rgb(uint32_t pixel, const ChannelShifts& shifts) {
    return ((pixel >> shifts.red) & 0xFFu) << 16 | ((pixel >> shifts.green) & 0xFFu) << 8 |
           ((pixel >> shifts.blue) & 0xFFu);
}

}  // namespace

bool WindowGrab::Viewable(int32_t& width, int32_t& height) const {
    Display* const display = connection->display;
    if (display == nullptr || windowId == 0) {
        return false;
    }
    XWindowAttributes attributes{};
    // XGetImage fails on a window that is not viewable, so the state is checked here. The side
    // limit also bounds the picture's buffer, at 8192 * 8192 * 3 bytes, about 201 million.
    if (XGetWindowAttributes(display, windowId, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0 ||
        static_cast<unsigned int>(attributes.width) > kMaxSide ||
        static_cast<unsigned int>(attributes.height) > kMaxSide || attributes.map_state != IsViewable) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::optional<Screenshot> WindowGrab::Take() const {
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    if (!Viewable(windowWidth, windowHeight)) {
        return std::nullopt;
    }
    const auto width = static_cast<unsigned int>(windowWidth);
    const auto height = static_cast<unsigned int>(windowHeight);
    // The window can still vanish or shrink after the check above; the ignored error then shows up
    // as a null image.
    XImage* const image = XGetImage(connection->display, windowId, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    ChannelShifts shifts;
    std::optional<Screenshot> shot;
    if (TrueColourShifts(*image, shifts)) {
        // For 640 by 480 the header takes 15 bytes and the pixels 921600 after it; at starts at
        // the first pixel byte.
        std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(width) * height * 3);
        // Pixels of 32 bits in the machine's order are read straight from the rows.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (unsigned int y = 0; y < height; ++y) {
            // Rows may be padded, so their start comes from bytes_per_line and not from the width.
            const char* const row = image->data + static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line);
            for (unsigned int x = 0; x < width; ++x) {
                uint32_t pixel = 0;
                if (direct) {
                    std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, sizeof pixel);
                } else {
                    pixel = static_cast<uint32_t>(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
                }
                const uint32_t rgb = Rgb(pixel, shifts);
                bytes[at++] = static_cast<char>(rgb >> 16);
                bytes[at++] = static_cast<char>((rgb >> 8) & 0xFFu);
                bytes[at++] = static_cast<char>(rgb & 0xFFu);
            }
        }
        shot = Screenshot::ReadPpm(bytes);
    }
    // Frees the pixel data along with the image, so it comes after the last read, and also runs
    // when the masks did not fit.
    XDestroyImage(image);
    return shot;
}

std::optional<uint32_t> WindowGrab::Pixel(int32_t x, int32_t y) const {
    int32_t width = 0;
    int32_t height = 0;
    // Viewable has to run first, as it fills in the size that the coordinates are compared with. A
    // rectangle reaching outside the window would make XGetImage fail.
    if (!Viewable(width, height) || x < 0 || y < 0 || x >= width || y >= height) {
        return std::nullopt;
    }
    XImage* const image = XGetImage(connection->display, windowId, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    ChannelShifts shifts;
    std::optional<uint32_t> colour;
    if (TrueColourShifts(*image, shifts)) {
        // The image holds just the one pixel, so it sits at 0, 0 whatever x and y were.
        colour = Rgb(static_cast<uint32_t>(XGetPixel(image, 0, 0)), shifts);
    }
    XDestroyImage(image);
    return colour;
}

}  // namespace e2e
