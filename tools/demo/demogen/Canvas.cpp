/*
 * Draws shapes, pictures and text into an array of 32-bit pixel words, red in the low byte and
 * alpha in the high byte, and encodes them as PNG. The outline and shape methods, draw and label
 * hand their pixels one by one to blend, which clips and mixes them, while fill and checker
 * overwrite the words directly. label and labelBounds share layOut, so measured and drawn
 * positions agree. lightened, darkened and greyed return altered copies and leave the canvas as it
 * is.
 */
#include "demo/demogen/Canvas.h"

#include <algorithm>
#include <cstring>

#include "demo/demogen/GlyphFace.h"
#include "demo/demogen/PngWriter.h"

namespace demogen {

// Channels count bytes from the low end: 0 to 2 are red, green and blue, 3 is alpha.
uint32_t channelOf(uint32_t colour, int32_t channel) {
    return (colour >> (8 * channel)) & 0xFF;
}

uint32_t makeColour(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16) | ((alpha & 0xFF) << 24);
}

// Sizes are raised to at least 1, so there is at least one pixel. words is sized from w and h,
// which therefore have to be declared before it.
Canvas::Canvas(int32_t width, int32_t height, uint32_t background)
    : w(std::max(width, 1)),
      h(std::max(height, 1)),
      words(static_cast<size_t>(w) * static_cast<size_t>(h), background) {
}

std::vector<uint8_t> Canvas::png() const {
    std::vector<uint8_t> rgba(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        for (int32_t c = 0; c < 4; ++c) {
            // Taking the bytes by shifting gives R, G, B, A order whatever the machine's byte
            // order.
            rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(channelOf(words[i], c));
        }
    }
    return encodeRgbaPng(static_cast<uint32_t>(w), static_cast<uint32_t>(h), rgba);
}

// Replaces the pixels, alpha included, instead of mixing. The loop bounds clip the rectangle, so
// it may hang over any edge.
void Canvas::fill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    for (int32_t row = std::max(y, 0); row < std::min(y + height, h); ++row) {
        for (int32_t column = std::max(x, 0); column < std::min(x + width, w); ++column) {
            words[index(column, row)] = colour;
        }
    }
}

// Mixes a colour over one pixel. Coverage, 0 to 255, scales the colour's alpha. Pixels outside the
// canvas are ignored, which is why the callers do no clipping of their own.
void Canvas::blend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return;
    }
    const uint32_t sourceAlpha = channelOf(colour, 3) * coverage / 255;
    // Leaving here also keeps the resulting alpha above zero for the division below.
    if (sourceAlpha == 0) {
        return;
    }
    uint32_t& target = words[index(x, y)];
    const uint32_t targetAlpha = channelOf(target, 3);
    // Straight alpha, in 1/255 steps: out = s * as + t * at * (1 - as).
    const uint32_t keep = targetAlpha * (255 - sourceAlpha) / 255;
    const uint32_t alpha = sourceAlpha + keep;
    uint32_t out[3];
    for (int32_t c = 0; c < 3; ++c) {
        // Adding half of alpha rounds to nearest. White with alpha 128 over opaque black: keep is
        // 127, alpha 255, and each channel (255 * 128 + 0 + 127) / 255 = 128.
        out[c] = (channelOf(colour, c) * sourceAlpha + channelOf(target, c) * keep + alpha / 2) / alpha;
    }
    target = makeColour(out[0], out[1], out[2], alpha);
}

// Unlike fill, lets what lies below show through a translucent colour.
void Canvas::rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            blend(column, row, colour);
        }
    }
}

void Canvas::frame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness, uint32_t colour,
                   bool dashed) {
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            const bool edge = row < y + thickness || row >= y + height - thickness || column < x + thickness ||
                              column >= x + width - thickness;
            // Dashes are six pixels on, six off, counted along column plus row from the top left
            // corner, so the pattern slants across the thickness.
            if (edge && (!dashed || ((column - x + row - y) / 6) % 2 == 0)) {
                blend(column, row, colour);
            }
        }
    }
}

namespace {

// Whether the pixel centre lies inside the ellipse of the rectangle (in doubled coordinates, so
// centres are whole numbers).
bool insideEllipse(int64_t x, int64_t y, int64_t left, int64_t top, int64_t width, int64_t height) {
    // ring depends on this: when the thickness uses up the whole inside, the inner ellipse is
    // empty and the ring becomes a full ellipse.
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Distance from the middle in half pixels: for width 4 the centres lie at -3, -1, 1 and 3, and
    // the ellipse reaches 4.
    const int64_t dx = 2 * (x - left) + 1 - width;
    const int64_t dy = 2 * (y - top) + 1 - height;
    // The test dx²/width² + dy²/height² <= 1 multiplied out to stay in whole numbers. The products
    // grow with the fourth power of the size, 2^32 at 256 by 256, hence the 64-bit types.
    return dx * dx * height * height + dy * dy * width * width <= width * width * height * height;
}

}  // namespace

void Canvas::ellipse(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            if (insideEllipse(column, row, x, y, width, height)) {
                blend(column, row, colour);
            }
        }
    }
}

// Tests each pixel against the outer and the inset ellipse and blends it at most once, so a
// translucent ring has an even tone.
void Canvas::ring(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness, uint32_t colour) {
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            if (insideEllipse(column, row, x, y, width, height) &&
                !insideEllipse(column, row, x + thickness, y + thickness, width - 2 * thickness,
                               height - 2 * thickness)) {
                blend(column, row, colour);
            }
        }
    }
}

// Paints the pixels within half the thickness of the segment, which gives round ends.
void Canvas::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, uint32_t colour) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    const double radius = thickness / 2.0;
    // The extra pixel makes up for the integer division: thickness 3 has radius 1.5 and pad 2.
    const int32_t pad = thickness / 2 + 1;
    for (int32_t row = std::min(y0, y1) - pad; row <= std::max(y0, y1) + pad; ++row) {
        for (int32_t column = std::min(x0, x1) - pad; column <= std::max(x0, x1) + pad; ++column) {
            const double px = column - x0;
            const double py = row - y0;
            // Position of the nearest point on the segment, 0 at the start and 1 at the end. A
            // line of zero length becomes a dot instead of dividing by zero.
            const double t = length2 == 0 ? 0 : std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
            const double ex = px - t * dx;
            const double ey = py - t * dy;
            if (ex * ex + ey * ey <= radius * radius) {
                blend(column, row, colour);
            }
        }
    }
}

void Canvas::triangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    // The sign tells on which side of the line from a to b the point p lies; zero means on it.
    const auto side = [](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int32_t row = std::min({y0, y1, y2}); row <= std::max({y0, y1, y2}); ++row) {
        for (int32_t column = std::min({x0, x1, x2}); column <= std::max({x0, x1, x2}); ++column) {
            const int64_t a = side(x0, y0, x1, y1, column, row);
            const int64_t b = side(x1, y1, x2, y2, column, row);
            const int64_t c = side(x2, y2, x0, y0, column, row);
            // Accepting both signs lets the corners come in either winding order. Points on an
            // edge count as inside, so triangles that share an edge both blend its pixels.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) {
                blend(column, row, colour);
            }
        }
    }
}

void Canvas::checker(int32_t size, uint32_t first, uint32_t second) {
    // Keeps the divisions below from dividing by zero.
    const int32_t cell = std::max(size, 1);
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            words[index(column, row)] = ((row / cell + column / cell) % 2 == 0) ? first : second;
        }
    }
}

// Pixels with zero alpha in the other canvas leave this one unchanged.
void Canvas::draw(const Canvas& other, int32_t x, int32_t y) {
    for (int32_t row = 0; row < other.h; ++row) {
        for (int32_t column = 0; column < other.w; ++column) {
            blend(x + column, y + row, other.pixel(column, row));
        }
    }
}

namespace {

// The characters of UTF-8 text; a byte that starts no whole sequence stands for itself.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead >= 0xF0u ? 4 : lead >= 0xE0u ? 3 : lead >= 0xC0u ? 2 : 1;
        // The mask keeps the lead byte's 5, 4 or 3 payload bits for lengths 2, 3 and 4. For 0xC3
        // 0xA9 that is 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        bool whole = length > 1 && at + length <= text.size();
        for (size_t next = 1; whole && next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            whole = (byte & 0xC0u) == 0x80u;
            point = (point << 6) | (byte & 0x3Fu);
        }
        points.push_back(length == 1 || whole ? point : lead);
        // After a broken sequence only the lead byte is consumed, and the bytes behind it are read
        // again on their own.
        at += length == 1 || whole ? length : 1;
    }
    return points;
}

}  // namespace

// A rendered glyph with the canvas position of its bitmap's top left corner, which layOut fills in
// on its second pass.
struct Canvas::PlacedGlyph {
    RenderedGlyph glyph;
    int32_t left = 0;
    int32_t top = 0;
};

// Works in two passes, because the pen's start depends on the total advance: the first renders and
// sums, the second positions. Characters for which the face gives no glyph are left out and take
// no room.
std::vector<Canvas::PlacedGlyph> Canvas::layOut(const GlyphFace& face, const std::string& text, int32_t centreX,
                                                int32_t centreY) {
    std::vector<PlacedGlyph> placed;
    int32_t advance = 0;
    for (const char32_t c : codePoints(text)) {
        std::optional<RenderedGlyph> glyph = face.render(c);
        if (glyph) {
            advance += glyph->advance;
            placed.push_back(PlacedGlyph{std::move(*glyph)});
        }
    }
    const int32_t ascender = face.ascender();
    const int32_t lineHeight = ascender + face.descender();
    int32_t pen = centreX - advance / 2;
    // The descender counts as a distance below the baseline. With ascender 16, descender 4 and
    // centreY 50 the baseline is 50 - 10 + 16 = 56, and the line spans 40 to 60.
    const int32_t baseline = centreY - lineHeight / 2 + ascender;
    for (PlacedGlyph& one : placed) {
        one.left = pen + one.glyph.left;
        one.top = baseline - one.glyph.top;
        pen += one.glyph.advance;
    }
    return placed;
}

void Canvas::label(const GlyphFace& face, const std::string& text, int32_t centreX, int32_t centreY, uint32_t colour) {
    for (const PlacedGlyph& one : layOut(face, text, centreX, centreY)) {
        const RenderedGlyph& glyph = one.glyph;
        for (int32_t row = 0; row < glyph.rows; ++row) {
            for (int32_t column = 0; column < glyph.width; ++column) {
                // Coverage holds one value per pixel, row by row, and gives the letters their soft
                // edges through blend.
                blend(one.left + column, one.top + row, colour,
                      glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) +
                                     static_cast<size_t>(column)]);
            }
        }
    }
}

// Encloses the glyph bitmaps, not the advances. Glyphs with an empty bitmap are skipped, though
// their advance has already moved the ones after them. Without any bitmap the box is all zeros.
PixelBox Canvas::labelBounds(const GlyphFace& face, const std::string& text, int32_t centreX, int32_t centreY) {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool any = false;
    for (const PlacedGlyph& one : layOut(face, text, centreX, centreY)) {
        if (one.glyph.width <= 0 || one.glyph.rows <= 0) {
            continue;
        }
        left = any ? std::min(left, one.left) : one.left;
        top = any ? std::min(top, one.top) : one.top;
        right = any ? std::max(right, one.left + one.glyph.width) : one.left + one.glyph.width;
        bottom = any ? std::max(bottom, one.top + one.glyph.rows) : one.top + one.glyph.rows;
        any = true;
    }
    return PixelBox{left, top, right - left, bottom - top};
}

Canvas Canvas::lightened(int32_t amount) const {
    Canvas out = *this;
    for (uint32_t& word : out.words) {
        uint32_t c[3];
        for (int32_t i = 0; i < 3; ++i) {
            // Moves the channel amount/255 of the way to white: 100 with amount 51 becomes 100 +
            // 155 * 51 / 255 = 131. The amount has to lie in 0 to 255 for the result to fit its
            // byte.
            c[i] = channelOf(word, i) + (255 - channelOf(word, i)) * static_cast<uint32_t>(amount) / 255;
        }
        word = makeColour(c[0], c[1], c[2], channelOf(word, 3));
    }
    return out;
}

// Scales the colours to the given percentage and moves the picture right and down by shift on a
// canvas of the same size. What passes the far edges is cut off, and the strips freed at the top
// and left keep the new canvas's background. The loops test only the far edges, so shift must not
// be negative.
Canvas Canvas::darkened(int32_t percent, int32_t shift) const {
    Canvas out(w, h);
    for (int32_t row = 0; row + shift < h; ++row) {
        for (int32_t column = 0; column + shift < w; ++column) {
            const uint32_t word = pixel(column, row);
            uint32_t c[3];
            for (int32_t i = 0; i < 3; ++i) {
                c[i] = channelOf(word, i) * static_cast<uint32_t>(percent) / 100;
            }
            out.words[out.index(column + shift, row + shift)] = makeColour(c[0], c[1], c[2], channelOf(word, 3));
        }
    }
    return out;
}

Canvas Canvas::greyed() const {
    Canvas out = *this;
    for (uint32_t& word : out.words) {
        // The weights add up to 256, so white stays 255. Alpha is halved below, 255 becoming 127.
        const uint32_t grey = (channelOf(word, 0) * 77 + channelOf(word, 1) * 150 + channelOf(word, 2) * 29) / 256;
        word = makeColour(grey, grey, grey, channelOf(word, 3) / 2);
    }
    return out;
}

}  // namespace demogen
