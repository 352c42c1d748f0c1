#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// A quad of a blit cut down to the part of it that can show a texel: its corners in order around,
// x, y pairs of positions and u, v pairs of texture coordinates.
struct KGlTrimmedQuad {
    static constexpr int32_t maxCorners = 12;

    int32_t corners = 0;
    std::array<float, maxCorners * 2> positions{};
    std::array<float, maxCorners * 2> texCoords{};
};

// A convex outline around every place of a texture where linear (or nearest) filtering reads a
// texel whose alpha is above 0: outside it, every sample is transparent. In texel units, x right
// and y down from the texture's top left corner, inside the texture. A blit whose blending leaves
// the target as it was where alpha is 0 may draw only the part of its quad inside the outline
// and show the same pixels with fewer fragments to shade. Made once when the texels are uploaded.
class KGlTexelOutline {
public:
    enum class Trim {
        // Draw the quad as it is: the outline leaves out too little of it, or the quad cannot be
        // cut (its mapping is not affine, or it reads beyond the texture).
        whole,
        // Draw the trimmed quad instead.
        part,
        // Nothing of the quad can show.
        nothing
    };

    // The outline of width x height texels (words with red in the low byte and alpha in the high
    // one, rows top first); none when it would leave out less than half of the picture, the
    // pictureWidth x pictureHeight texels at the top left, or when the sizes do not match.
    static std::optional<KGlTexelOutline> find(std::span<const uint32_t> texels, int32_t width, int32_t height,
                                               int32_t pictureWidth, int32_t pictureHeight);

    // No texel shows anywhere.
    bool isEmpty() const { return count == 0; }
    int32_t getCornerCount() const { return count; }
    // Corner i, in order around.
    std::array<float, 2> getCorner(int32_t i) const;

    // A quad with four corners in order around (positions: x, y pairs in any frame the mapping of
    // the texture onto it is affine in; texCoords: u, v pairs, texelsPerU x texelsPerV texels to
    // the unit) cut to the outline. The quad is cut only where it is a parallelogram in both, so
    // that the part drawn shows every pixel as the whole quad would, and only when it reads
    // inside the texture and the cut leaves out at least half of it.
    Trim trim(const std::array<float, 8>& positions, const std::array<float, 8>& texCoords, float texelsPerU,
              float texelsPerV, KGlTrimmedQuad& out);

private:
    struct Point {
        double x;
        double y;
    };
    struct Polygon {
        std::array<Point, KGlTrimmedQuad::maxCorners> points{};
        int32_t count = 0;
    };

    // The outline cut to a source parallelogram (texel units, corners in order around), and
    // whether it leaves out enough of it; kept for the next quad of the same source.
    struct Cut {
        std::array<Point, 4> source{};
        Trim trim = Trim::whole;
        Polygon polygon;
    };
    const Cut& cutTo(const std::array<Point, 4>& source);

    static double area(const Polygon& polygon);
    // Keeps the part of the polygon where a x + b y <= c (with c exactly on the boundary where
    // the line is one of the axes').
    static void clip(Polygon& polygon, double a, double b, double c);

    std::array<Point, KGlTrimmedQuad::maxCorners> corners{};
    int32_t count = 0;
    double textureWidth = 0;
    double textureHeight = 0;
    std::optional<Cut> lastCut;
};
