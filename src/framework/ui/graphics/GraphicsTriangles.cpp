/*
 * Draws textured triangles through the engine's batch, and stretches images in nine parts built
 * from such triangles. ToEngine turns each vertex's fractions of the image into image pixels and
 * its packed colour into floats. The context and image are prepared before the batch begins, and
 * the batch is flushed before the call returns. The triangle calls take positions as given,
 * without adding the translation, so DrawNineSliceImage adds it before handing over its triangles.
 */
#include <array>
#include <cmath>

#include "engine/render/KBatch.h"
#include "engine/render/KGraphic.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

namespace {

// A vertex as the engine takes it: the source point in image pixels, the position and colour.
struct EngineVertex {
    float sourceX;
    float sourceY;
    float x;
    float y;
    float red;
    float green;
    float blue;
    float alpha;
};

float Byte(uint32_t color, int32_t shift) {
    return static_cast<float>((color >> shift) & 0xFFu) / 255.0f;
}

// The colour is packed as alpha, red, green, blue from the highest byte down: 0x80FF0000 gives
// alpha 128/255, about 0.5, and red 1. A u of 0.5 in an image 64 wide gives source x 32.
EngineVertex ToEngine(const TriVertex& vertex, float imageWidth, float imageHeight) {
    return EngineVertex{imageWidth * vertex.u,
                        imageHeight * vertex.v,
                        vertex.x,
                        vertex.y,
                        Byte(vertex.color, 16),
                        Byte(vertex.color, 8),
                        Byte(vertex.color, 0),
                        Byte(vertex.color, 24)};
}

// The colour parts need no test, because Byte yields only values from 0 to 1.
bool IsFinite(const EngineVertex& vertex) {
    return std::isfinite(vertex.sourceX) && std::isfinite(vertex.sourceY) && std::isfinite(vertex.x) &&
           std::isfinite(vertex.y);
}

// The vertex alpha is not handed over with the colours; DrawTrianglesTex passes it through the
// graphic's tint instead.
void AddColored(KBatch& batch, const EngineVertex& a, const EngineVertex& b, const EngineVertex& c) {
    batch.addPerspectiveTriangleColored(a.sourceX, a.sourceY, b.sourceX, b.sourceY, c.sourceX, c.sourceY, a.x, a.y, 0,
                                        1, a.red, a.green, a.blue, b.x, b.y, 0, 1, b.red, b.green, b.blue, c.x, c.y, 0,
                                        1, c.red, c.green, c.blue);
}

}  // namespace

void Graphics::DrawTriangleTex(LarkImage* image, const TriVertex& a, const TriVertex& b, const TriVertex& c) {
    KGraphic* const graphic = image != nullptr ? image->GetGraphic() : nullptr;
    if (graphic == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        return;
    }
    PrepareDraw();
    PrepareImage(image, graphic);
    const auto width = static_cast<float>(image->GetWidth());
    const auto height = static_cast<float>(image->GetHeight());
    const EngineVertex vertices[3] = {ToEngine(a, width, height), ToEngine(b, width, height),
                                      ToEngine(c, width, height)};
    KBatch* const triangles = GetBatch();
    // These tests stand before begin, so that no batch is left begun without its flush.
    if (triangles == nullptr || !IsFinite(vertices[0]) || !IsFinite(vertices[1]) || !IsFinite(vertices[2])) {
        return;
    }
    if (!TintHidesImages()) {
        StandInDrawn(*image);
    }
    triangles->begin(graphic);
    AddColored(*triangles, vertices[0], vertices[1], vertices[2]);
    triangles->flush();
}

void Graphics::DrawTrianglesTex(LarkImage* image, const TriVertex triangles[][3], int32_t count) {
    KGraphic* const graphic = image != nullptr ? image->GetGraphic() : nullptr;
    if (graphic == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        return;
    }
    PrepareDraw();
    PrepareImage(image, graphic);
    KBatch* const batchOfImage = GetBatch();
    if (batchOfImage == nullptr || triangles == nullptr) {
        return;
    }
    const auto width = static_cast<float>(image->GetWidth());
    const auto height = static_cast<float>(image->GetHeight());
    const bool sliced = graphic->isSliced();
    bool shown = false;
    batchOfImage->begin(graphic);
    // A triangle that cannot be shown is skipped with continue, so the flush after the loop is
    // always reached. A count of 0 or less adds nothing.
    for (int32_t index = 0; index < count; ++index) {
        const TriVertex* const triangle = triangles[index];
        // The alphas are ORed together, so a triangle is skipped only when all three of its
        // vertices have alpha 0.
        if ((triangle[0].color | triangle[1].color | triangle[2].color) >> 24 == 0) {
            continue;
        }
        const EngineVertex a = ToEngine(triangle[0], width, height);
        const EngineVertex b = ToEngine(triangle[1], width, height);
        const EngineVertex c = ToEngine(triangle[2], width, height);
        if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) {
            continue;
        }
        shown = true;
        // A quad carries no vertex colours, so for a sliced graphic the first vertex's colour and
        // alpha go into the tint and cover the whole triangle.
        if (sliced) {
            // The batch's quads are drawn slice by slice; a triangle is a quad with its third corner twice.
            graphic->setTint(a.red, a.green, a.blue, a.alpha);
            batchOfImage->addToQuad(a.sourceX, a.sourceY, b.sourceX, b.sourceY, c.sourceX, c.sourceY, c.sourceX,
                                    c.sourceY, a.x, a.y, b.x, b.y, c.x, c.y, c.x, c.y);
        } else {
            // Here the colours go with the vertices, so the tint is white and brings only the
            // first vertex's alpha.
            graphic->setTint(1, 1, 1, a.alpha);
            AddColored(*batchOfImage, a, b, c);
        }
    }
    batchOfImage->flush();
    // Called once however many triangles were added, and not at all when every one was skipped.
    if (shown) {
        StandInDrawn(*image);
    }
}

void Graphics::DrawNineSliceImage(const Rect& src, const Rect& dest, LarkImage* image) {
    if (src.width < 1 || src.height < 1 || image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        return;
    }
    PrepareDraw();
    const float cornerWidth = static_cast<float>(src.width) / 3.0f;
    const float cornerHeight = static_cast<float>(src.height) / 3.0f;
    // Gives the four edges of three bands whose outer two have the corner's size. A source 30 wide
    // has corners of 10: source edges 0, 10, 20, 30, and for a destination at 50 that is 100 wide,
    // 50, 60, 140, 150. Only the middle band stretches.
    const auto grid = [](float start, float size, float corner) {
        return std::array<float, 4>{start, start + corner, start + size - corner, start + size};
    };
    const std::array<float, 4> columns =
            grid(static_cast<float>(dest.x) + translateX, static_cast<float>(dest.width), cornerWidth);
    const std::array<float, 4> rowsAt =
            grid(static_cast<float>(dest.y) + translateY, static_cast<float>(dest.height), cornerHeight);
    const std::array<float, 4> sourceColumns =
            grid(static_cast<float>(src.x), static_cast<float>(src.width), cornerWidth);
    const std::array<float, 4> sourceRows =
            grid(static_cast<float>(src.y), static_cast<float>(src.height), cornerHeight);
    // Without tinting the vertices are opaque white, which also keeps them from being skipped for
    // zero alpha.
    const uint32_t packed = tintImages ? static_cast<uint32_t>(color.ToPacked()) : 0xFFFFFFFFu;
    const auto width = static_cast<float>(image->GetWidth());
    const auto height = static_cast<float>(image->GetHeight());
    // The source edges are divided by the image size because ToEngine multiplies by it again:
    // pixel 16 of 64 is passed as 0.25.
    const auto vertex = [&](size_t column, size_t row) {
        return TriVertex{columns[column], rowsAt[row], sourceColumns[column] / width, sourceRows[row] / height, packed};
    };
    // Nine cells of two triangles each; the cell at row 1, column 2 fills entries 10 and 11.
    TriVertex triangles[18][3];
    size_t next = 0;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const TriVertex topLeft = vertex(column, row);
            const TriVertex topRight = vertex(column + 1, row);
            const TriVertex bottomLeft = vertex(column, row + 1);
            const TriVertex bottomRight = vertex(column + 1, row + 1);
            // Both triangles of a cell share the diagonal from top right to bottom left, so
            // together they cover it without a gap.
            triangles[next][0] = topLeft;
            triangles[next][1] = topRight;
            triangles[next][2] = bottomLeft;
            triangles[next + 1][0] = bottomLeft;
            triangles[next + 1][1] = topRight;
            triangles[next + 1][2] = bottomRight;
            next += 2;
        }
    }
    DrawTrianglesTex(image, triangles, 18);
}

void Graphics::DrawNineSliceImageFull(const Rect& dest, LarkImage* image) {
    // The test is needed here because the image's size is read before DrawNineSliceImage can make
    // its own null test.
    if (image != nullptr) {
        DrawNineSliceImage(Rect{0, 0, image->GetWidth(), image->GetHeight()}, dest, image);
    }
}

}  // namespace Lark
