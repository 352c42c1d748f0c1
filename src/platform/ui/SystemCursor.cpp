/*
 * Sets the pointer shape through SDL, building each cursor the first time it is asked for and
 * caching it by enumerator. A request goes to the installed handler if there is one, and SDL is
 * then left alone. Otherwise it needs video running, finds its cache slot, fills the slot if empty
 * and makes that cursor current. The system shapes come from SDL, while the hand is drawn from
 * text art and the empty pointer from a clear bitmap.
 */
#include "platform/ui/SystemCursor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <SDL.h>

namespace platform {

namespace {

// Sizes both the art and the bitmaps; SDL_CreateCursor needs a width that is a multiple of 8.
constexpr int kHandSide = 32;
// Column 15 of row 10 falls on the white of the raised finger, so redrawing the art may mean
// moving the hot spot.
constexpr int kHandHotX = 15;
constexpr int kHandHotY = 10;

// The built-in hand: K outline, W palm and fingers, anything else clear. Rows 4 to 25 are drawn.
constexpr std::array<std::string_view, kHandSide> kHandArt = {
        "................................",  //
        "................................",  //
        "................................",  //
        "................................",  //
        "..............KK................",  //
        ".............KWWK...............",  //
        ".............KWWK...............",  //
        ".............KWWK...............",  //
        ".............KWWKKK.............",  //
        ".............KWWKWWKKK..........",  //
        ".............KWWKWWKWWKK........",  //
        "..........KK.KWWKWWKWWKWK.......",  //
        ".........KWWKKWWWWWWWWKWWK......",  //
        ".........KWWWKWWWWWWWWWWWK......",  //
        "..........KWWWWWWWWWWWWWWK......",  //
        "...........KWWWWWWWWWWWWWK......",  //
        "...........KWWWWWWWWWWWWWK......",  //
        "............KWWWWWWWWWWWK.......",  //
        "............KWWWWWWWWWWWK.......",  //
        ".............KWWWWWWWWWK........",  //
        ".............KWWWWWWWWWK........",  //
        "..............KWWWWWWWK.........",  //
        "..............KWWWWWWWK.........",  //
        "..............KWWWWWWWK.........",  //
        "..............KWWWWWWWK.........",  //
        "..............KKKKKKKKK.........",  //
        "................................",  //
        "................................",  //
        "................................",  //
        "................................",  //
        "................................",  //
        "................................",  //
};

SystemCursorHandler& cursorHandler() {
    static SystemCursorHandler installed;
    return installed;
}

// SDL's monochrome cursors: a set mask bit shows the pixel, its data bit makes it black.
SDL_Cursor* makeHand() {
    // One bit a pixel makes 32 * 32 / 8 = 128 bytes, zeroed so that pixels the loop leaves alone
    // stay clear.
    std::array<uint8_t, kHandSide * kHandSide / 8> data{};
    std::array<uint8_t, kHandSide * kHandSide / 8> mask{};
    for (size_t y = 0; y < kHandArt.size(); ++y) {
        for (size_t x = 0; x < kHandArt[y].size(); ++x) {
            const char pixel = kHandArt[y][x];
            // The leftmost pixel of a byte is its highest bit: the K at row 4, column 14 is bit
            // 142, so byte 17 and 0x80 >> 6 = 0x02.
            const size_t index = (y * kHandSide + x) / 8;
            const auto bit = static_cast<uint8_t>(0x80u >> (x % 8));
            if (pixel == 'K' || pixel == 'W') {
                mask[index] |= bit;
            }
            // W has set the mask alone and so comes out white.
            if (pixel == 'K') {
                data[index] |= bit;
            }
        }
    }
    return SDL_CreateCursor(data.data(), mask.data(), kHandSide, kHandSide, kHandHotX, kHandHotY);
}

SDL_Cursor* makeNone() {
    // One zero byte covers the whole 8 x 1 bitmap, and the clear mask leaves all eight pixels
    // transparent.
    const uint8_t clear = 0;
    return SDL_CreateCursor(&clear, &clear, 8, 1, 0, 0);
}

SDL_Cursor* make(SystemCursor cursor) {
    switch (cursor) {
        case SystemCursor::arrow:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        case SystemCursor::hand:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        case SystemCursor::builtInHand:
            return makeHand();
        case SystemCursor::textBeam:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
        case SystemCursor::notAllowed:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_NO);
        case SystemCursor::move:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
        case SystemCursor::sizeNorthEastSouthWest:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
        case SystemCursor::sizeNorthSouth:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
        case SystemCursor::sizeNorthWestSouthEast:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENWSE);
        case SystemCursor::sizeWestEast:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
        case SystemCursor::wait:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        case SystemCursor::none:
            return makeNone();
    }
    return nullptr;
}

}  // namespace

void setSystemCursor(SystemCursor cursor) {
    if (cursorHandler()) {
        cursorHandler()(cursor);
        return;
    }
    // Returns before the cache is touched, so a shape asked for too early is neither made nor
    // remembered; it has to be requested again once video runs.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // Made on first use and kept for the rest of the run, as SDL keeps the current one.
    static std::array<SDL_Cursor*, static_cast<size_t>(SystemCursor::none) + 1> made{};
    // The array is sized from none, so none must stay the last enumerator. The reference lets a
    // new cursor land in the cache.
    SDL_Cursor*& slot = made[static_cast<size_t>(cursor)];
    if (slot == nullptr) {
        slot = make(cursor);
    }
    // A shape that could not be made leaves its slot null: the current pointer stays, and the next
    // request tries again.
    if (slot != nullptr) {
        SDL_SetCursor(slot);
    }
}

SystemCursorHandler setSystemCursorHandler(SystemCursorHandler replacement) {
    SystemCursorHandler previous = std::move(cursorHandler());
    cursorHandler() = std::move(replacement);
    return previous;
}

}  // namespace platform
