// Draws the engine's built-in cursor: our own 16 x 23 arrow with its hot spot, the tip, at pixel
// (1, 1), black outline, white body and a soft shadow down and to the right. Writes the RGBA
// pixels (bytes R, G, B, A, rows top first) as a PAM image (netpbm, RGB_ALPHA).
//
//     make_cursor <output.pam>
//
// The program stores this picture as PNG bytes made with the engine's own PNG encoder
// (KEngineInputCursorImage.cpp); that step joins this tool when the encoder exists.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 23;
constexpr int kHotSpotX = 1;
constexpr int kHotSpotY = 1;
constexpr uint8_t kShadowAlpha = 80;

// K outline, W body, anything else clear.
constexpr std::array<std::string_view, kHeight> kArt = {
        "................",  //
        ".K..............",  //
        ".KK.............",  //
        ".KWK............",  //
        ".KWWK...........",  //
        ".KWWWK..........",  //
        ".KWWWWK.........",  //
        ".KWWWWWK........",  //
        ".KWWWWWWK.......",  //
        ".KWWWWWWWK......",  //
        ".KWWWWWWWWK.....",  //
        ".KWWWWWWWWWK....",  //
        ".KWWWWWWWWWWK...",  //
        ".KWWWWWWKKKKKK..",  //
        ".KWWWKWWK.......",  //
        ".KWWK.KWWK......",  //
        ".KWK..KWWK......",  //
        ".KK....KWWK.....",  //
        ".K.....KWWK.....",  //
        "........KWWK....",  //
        "........KWWK....",  //
        ".........KK.....",  //
        "................",  //
};

struct Pixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

bool opaque(int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
        return false;
    }
    const char c = kArt[static_cast<size_t>(y)][static_cast<size_t>(x)];
    return c == 'K' || c == 'W';
}

std::vector<Pixel> drawCursor() {
    std::vector<Pixel> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Pixel& pixel = pixels[static_cast<size_t>(y * kWidth + x)];
            const char c = kArt[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == 'K') {
                pixel = Pixel{0, 0, 0, 255};
            } else if (c == 'W') {
                pixel = Pixel{255, 255, 255, 255};
            } else if (opaque(x - 1, y - 1)) {
                pixel = Pixel{0, 0, 0, kShadowAlpha};
            }
        }
    }
    return pixels;
}

// The picture the engine relies on: the right size, every row complete, the tip on the hot spot
// and nothing above or left of it.
bool isSound(const std::vector<Pixel>& pixels) {
    for (const std::string_view row : kArt) {
        if (row.size() != kWidth) {
            return false;
        }
    }
    if (pixels.size() != static_cast<size_t>(kWidth * kHeight) || !opaque(kHotSpotX, kHotSpotY)) {
        return false;
    }
    for (int x = 0; x < kWidth; ++x) {
        if (opaque(x, 0)) {
            return false;
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        if (opaque(0, y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursor <output.pam>\n");
        return 2;
    }
    const std::vector<Pixel> pixels = drawCursor();
    if (!isSound(pixels)) {
        std::fprintf(stderr, "make_cursor: the cursor art is malformed\n");
        return 1;
    }
    std::FILE* const file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_cursor: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", kWidth, kHeight);
    const size_t written = std::fwrite(pixels.data(), sizeof(Pixel), pixels.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != pixels.size() || !closed) {
        std::fprintf(stderr, "make_cursor: writing %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
