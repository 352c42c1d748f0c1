#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The pixels of a window, as ImageMagick's import read them from the X server.
class Screenshot {
public:
    // Takes the window (an X window id) with `import -window`; none when import fails.
    static std::optional<Screenshot> Take(const std::string& window);
    // Reads a binary PPM picture (P6, maximum value 255, "#" comments in the header); none for
    // anything else, or when the bytes do not hold all the pixels.
    static std::optional<Screenshot> ReadPpm(const std::string& bytes);

    int32_t width() const { return pictureWidth; }
    int32_t height() const { return pictureHeight; }
    // Red in bits 16-23, green 8-15, blue 0-7.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // Whether the pixel at (x, y) is within tolerance of the colour (0xRRGGBB) in every channel;
    // false outside the picture.
    bool Shows(int32_t x, int32_t y, uint32_t colour, int32_t tolerance) const;
    // The number of distinct colours (one for a blank picture).
    size_t CountColours() const;
    // The number of pixels that differ between two pictures of the same size; every pixel when
    // the sizes differ.
    size_t CountDifferences(const Screenshot& other) const;
    // Writes the picture as a PPM file, for a person to look at after a failure.
    void Save(const std::string& path) const;

private:
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    std::vector<uint8_t> rgb;
};

}  // namespace e2e
