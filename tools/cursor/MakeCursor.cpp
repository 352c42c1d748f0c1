// Draws the engine's built-in cursor: our own 16 x 23 arrow with its hot spot, the tip, at pixel
// (1, 1), black outline, white body and a soft shadow down and to the right, and encodes it with
// the engine's own PNG encoder.
//
//     make_cursor <output.cpp>   writes the source file that holds the PNG bytes in the program
//     make_cursor --check        checks that the bytes in the program decode to this very picture
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KEngineImage.h"
#include "engine/core/KEngineInput.h"
#include "engine/core/KImageBuffer.h"
#include "engine/core/KImageBufferHolder.h"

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

// The picture as engine pixel words (red in the low byte).
std::vector<uint32_t> toWords(const std::vector<Pixel>& pixels) {
    std::vector<uint32_t> words;
    words.reserve(pixels.size());
    for (const Pixel& p : pixels) {
        words.push_back(static_cast<uint32_t>(p.r) | static_cast<uint32_t>(p.g) << 8 |
                        static_cast<uint32_t>(p.b) << 16 | static_cast<uint32_t>(p.a) << 24);
    }
    return words;
}

int check(const std::vector<Pixel>& pixels) {
    const std::span<const uint8_t> stored = KEngineInput::getBuiltInCursorImage();
    KImageBufferHolder decoded;
    if (!decoded.image.decode(KEngineImage::kTypePng, stored.data(), static_cast<uint32_t>(stored.size()))) {
        std::fprintf(stderr, "make_cursor: the cursor in the program does not decode\n");
        return 1;
    }
    const std::vector<uint32_t> words = toWords(pixels);
    if (decoded.image.width != kWidth || decoded.image.height != kHeight ||
        std::memcmp(decoded.image.pixels, words.data(), words.size() * sizeof(uint32_t)) != 0) {
        std::fprintf(stderr, "make_cursor: the cursor in the program differs from the art; run make_cursor\n");
        return 1;
    }
    return 0;
}

int writeSource(const std::vector<Pixel>& pixels, const char* path) {
    std::vector<uint32_t> words = toWords(pixels);
    KImageBuffer image;
    image.set(kWidth, kHeight, true, words.data());
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    const bool encoded = image.encode(KEngineImage::kTypePng, bytes, size, 100);
    image.clear();  // the words belong to the vector
    if (!encoded) {
        std::fprintf(stderr, "make_cursor: encoding failed\n");
        return 1;
    }
    std::string source =
            "#include \"engine/core/KEngineInput.h\"\n\n"
            "// The built-in cursor as PNG bytes, written by tools/cursor/MakeCursor.cpp; do not edit.\n"
            "namespace {\n\n"
            "constexpr uint8_t kCursorPng[] = {";
    for (uint32_t i = 0; i < size; ++i) {
        source += (i % 12 == 0) ? "\n        " : " ";
        char number[8];
        std::snprintf(number, sizeof number, "0x%02X,", bytes[i]);
        source += number;
    }
    delete[] bytes;
    source +=
            "\n};\n\n"
            "}  // namespace\n\n"
            "std::span<const uint8_t> KEngineInput::getBuiltInCursorImage() {\n"
            "    return kCursorPng;\n"
            "}\n";
    std::FILE* const file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_cursor: cannot write %s\n", path);
        return 1;
    }
    const size_t written = std::fwrite(source.data(), 1, source.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != source.size() || !closed) {
        std::fprintf(stderr, "make_cursor: writing %s failed\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursor <output.cpp> | --check\n");
        return 2;
    }
    const std::vector<Pixel> pixels = drawCursor();
    if (!isSound(pixels)) {
        std::fprintf(stderr, "make_cursor: the cursor art is malformed\n");
        return 1;
    }
    if (std::strcmp(argv[1], "--check") == 0) {
        return check(pixels);
    }
    return writeSource(pixels, argv[1]);
}
