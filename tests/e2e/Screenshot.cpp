/*
 * Gets a window's pixels through an external tool and answers questions about their colours. Take
 * has the tool write a PPM file, whose bytes ReadPpm checks and copies into a Screenshot. The size
 * and the byte buffer are set together there, so the buffer holds three bytes for each pixel, row
 * by row; Pixel, CountDifferences and Save rely on that.
 */
#include "e2e/Screenshot.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_set>

#include "e2e/ToolRun.h"
#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

namespace e2e {

namespace {

// The largest picture read: far above any screen.
constexpr int64_t kMaxPixels = int64_t{16384} * 16384;

// Reads the next header number, passing over blanks and comments; -1 when there is none.
int64_t ReadHeaderNumber(const std::string& bytes, size_t& at) {
    // Goes round again after a comment, since more blanks or another comment may follow it.
    for (;;) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') {
                ++at;
            }
            continue;
        }
        break;
    }
    int64_t value = -1;
    // Stopping once the value reaches kMaxPixels keeps it below ten times that limit, so the
    // product of width and height in ReadPpm still fits 64 bits.
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < kMaxPixels) {
        // The first digit replaces the -1: "640" goes 6, 64, 640.
        value = (value < 0 ? 0 : value * 10) + (bytes[at] - '0');
        ++at;
    }
    return value;
}

}  // namespace

std::optional<Screenshot> Screenshot::Take(const std::string& window) {
    const TempFolder folder;
    const std::string path = folder.file("shot.ppm");
    // A depth of 8 bits gives the maximum value 255, the only one ReadPpm accepts.
    if (RunTool({"import", "-window", window, "-depth", "8", "ppm:" + path}).status != 0) {
        return std::nullopt;
    }
    return ReadPpm(fixtures::readBytes(path));
}

std::optional<Screenshot> Screenshot::ReadPpm(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        return std::nullopt;
    }
    size_t at = 2;
    const int64_t width = ReadHeaderNumber(bytes, at);
    const int64_t height = ReadHeaderNumber(bytes, at);
    const int64_t maximum = ReadHeaderNumber(bytes, at);
    // One blank ends the header.
    if (width <= 0 || height <= 0 || width * height > kMaxPixels || maximum != 255 || at >= bytes.size() ||
        !std::isspace(static_cast<unsigned char>(bytes[at]))) {
        return std::nullopt;
    }
    // Exactly one blank is skipped, because a first pixel byte such as 0x20 would itself look like
    // a blank.
    ++at;
    const size_t size = static_cast<size_t>(width * height * 3);
    // Too few bytes are refused; extra ones after the pixels are ignored.
    if (bytes.size() - at < size) {
        return std::nullopt;
    }
    Screenshot shot;
    shot.pictureWidth = static_cast<int32_t>(width);
    shot.pictureHeight = static_cast<int32_t>(height);
    shot.rgb.resize(size);
    std::memcpy(shot.rgb.data(), bytes.data() + at, size);
    return shot;
}

uint32_t Screenshot::Pixel(int32_t x, int32_t y) const {
    // With a width of 1024, (2, 1) starts at byte (1024 + 2) * 3 = 3078. Nothing is checked here,
    // so the point must lie inside the picture.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(pictureWidth) + static_cast<size_t>(x)) * 3;
    return uint32_t{rgb[at]} << 16 | uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
}

bool Screenshot::Shows(int32_t x, int32_t y, uint32_t colour, int32_t tolerance) const {
    if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) {
        return false;
    }
    const uint32_t pixel = Pixel(x, y);
    for (const int32_t shift : {16, 8, 0}) {
        // Both channels become signed before the subtraction, so a darker pixel gives a negative
        // difference and does not wrap round. With tolerance 6, 0x3a accepts 0x34 to 0x40.
        const int32_t difference =
                static_cast<int32_t>((pixel >> shift) & 0xFFu) - static_cast<int32_t>((colour >> shift) & 0xFFu);
        if (std::abs(difference) > tolerance) {
            return false;
        }
    }
    return true;
}

size_t Screenshot::CountColours() const {
    std::unordered_set<uint32_t> colours;
    for (int32_t y = 0; y < pictureHeight; ++y) {
        for (int32_t x = 0; x < pictureWidth; ++x) {
            colours.insert(Pixel(x, y));
        }
    }
    return colours.size();
}

size_t Screenshot::CountDifferences(const Screenshot& other) const {
    if (pictureWidth != other.pictureWidth || pictureHeight != other.pictureHeight) {
        // The larger picture's pixel count stands for "all differ".
        return static_cast<size_t>(std::max(pictureWidth * pictureHeight, other.pictureWidth * other.pictureHeight));
    }
    size_t differences = 0;
    for (size_t at = 0; at < rgb.size(); at += 3) {
        // A pixel adds one however many of its channels differ.
        differences += !std::equal(rgb.begin() + static_cast<std::ptrdiff_t>(at),
                                   rgb.begin() + static_cast<std::ptrdiff_t>(at + 3),
                                   other.rgb.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return differences;
}

void Screenshot::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    // The newline after 255 is the single blank that ReadPpm skips before the pixels.
    out << "P6\n" << pictureWidth << ' ' << pictureHeight << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

}  // namespace e2e
