#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

class GlyphFace;
struct RenderedGlyph;

// A rectangle of whole pixels.
struct PixelBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A picture being drawn: width x height pixel words, R, G, B, A bytes in memory (red lowest),
// rows from the top. Shapes are composed over what is there ("over" with straight alpha); fill
// replaces. Everything is whole-pixel and the same on every run.
class Canvas {
public:
    Canvas(int32_t width, int32_t height, uint32_t background = 0);

    int32_t width() const { return w; }
    int32_t height() const { return h; }
    uint32_t pixel(int32_t x, int32_t y) const { return words[index(x, y)]; }
    const std::vector<uint32_t>& pixels() const { return words; }
    // The picture as a PNG file.
    std::vector<uint8_t> png() const;

    // Replaces the pixels of the rectangle (clipped).
    void fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
    // Composes one pixel, its alpha scaled by coverage 0-255; outside the picture nothing happens.
    void blend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage = 255);
    void rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
    // A frame of the thickness inside the rectangle; dashed leaves every other run of 6 pixels out.
    void frame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness, uint32_t colour,
               bool dashed = false);
    // The ellipse inside the rectangle, and the band between it and the one inset by thickness.
    void ellipse(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
    void ring(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness, uint32_t colour);
    // A line of round ends, thickness pixels wide.
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, uint32_t colour);
    void triangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
    // Squares of the size in two colours, the first at the top left.
    void checker(int32_t size, uint32_t first, uint32_t second);
    // Composes the other picture with its top left at x, y.
    void draw(const Canvas& other, int32_t x, int32_t y);
    // The text in the face, centred on the point (its line box, baseline by the face's ascender).
    void label(const GlyphFace& face, const std::string& text, int32_t centreX, int32_t centreY, uint32_t colour);
    // Where label would ink the text: the bounds of its glyphs' pixels; empty for no glyph.
    static PixelBox labelBounds(const GlyphFace& face, const std::string& text, int32_t centreX, int32_t centreY);

    // Each colour moved towards white by the amount (0-255), alpha kept.
    Canvas lightened(int32_t amount) const;
    // Each colour scaled by percent and the picture moved right and down by the shift.
    Canvas darkened(int32_t percent, int32_t shift) const;
    // Grey of the same brightness at half the alpha.
    Canvas greyed() const;

private:
    // The glyphs of the text, each with the place of its bitmap's top left when the line is
    // centred on the point.
    struct PlacedGlyph;
    static std::vector<PlacedGlyph> layOut(const GlyphFace& face, const std::string& text, int32_t centreX,
                                           int32_t centreY);

    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    }

    int32_t w;
    int32_t h;
    std::vector<uint32_t> words;
};

// A colour's channels, red 0 to alpha 3, and a colour from four channels.
uint32_t channelOf(uint32_t colour, int32_t channel);
uint32_t makeColour(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 255);

}  // namespace demogen
