#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/KBatch.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlTexelOutline.h"

class KGraphicGL;

// The OpenGL batch: quads and triangles collected in client arrays and drawn with one
// glDrawArrays per kind, and the static lit mesh in a vertex buffer where the driver has one
// (else drawn from memory). Quads go out as triangle fans of four corners, which a driver may fill
// as rectangles, where every quad of the run keeps clear of pixel centres
// (KGlQuadQueue::keepsClearOfPixelCentres); else as GL_QUADS. The quads of a picture with an
// outline of the texels that show (KGlTexelOutline) then go out trimmed to it where the blending
// lets them. Both are decided at the flush, which draws: under the view, and with the picture's
// texels and sampling, as they stand then. Shares the picture state cache; the context is never
// lost, so the storage lives until it is released. Needs the open OpenGL window to draw.
class KBatchGL : public KBatch {
public:
    // Every live OpenGL batch, oldest first; the window releases their storage when it goes.
    static KObjectList list;

    KBatchGL();
    ~KBatchGL() override;

    bool createBuffer(int32_t vertices, int32_t kind) override;
    void releaseBuffer() override;
    void begin(KGraphic* graphic) override;
    void flush() override;
    void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                      float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void addBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override;
    void addBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                               float alpha, bool flipX, bool flipY, float centreDx, float centreDy) override;
    void addToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                   float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    // |w| is used, so a negative weight draws as its positive twin.
    void addPerspectiveTriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1, float y1,
                                float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                                float z3, float w3) override;
    void addPerspectiveTriangleShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                      float y1, float z1, float w1, float light1, float x2, float y2, float z2,
                                      float w2, float light2, float x3, float y3, float z3, float w3,
                                      float light3) override;
    void addPerspectiveTriangleColored(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                       float y1, float z1, float w1, float r1, float g1, float b1, float x2, float y2,
                                       float z2, float w2, float r2, float g2, float b2, float x3, float y3, float z3,
                                       float w3, float r3, float g3, float b3) override;
    void lockStaticVertices() override;
    void setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                         float v) override;
    void unlockStaticVertices() override;
    // A range that leaves the mesh draws nothing.
    void drawStaticTriangles(int32_t first, int32_t count, KGraphic* graphic) override;
    bool wasReset() override { return false; }

    int32_t getCapacity() const { return capacity; }
    bool hasVertexBuffer() const { return vertexBuffer != 0; }
    bool isBegun() const { return begun; }

private:
    struct Color {
        float r;
        float g;
        float b;
        float a;
    };

    // Flushes and begins again when the primitive does not fit beside what is pending; false when
    // it cannot fit even into an empty batch, or nothing is being collected.
    bool makeRoom(bool quad);
    Color pictureColor(float alpha) const;
    void storeTextureAndColor(size_t vertex, float u, float v, const Color& color);
    void addQuadVertex(float x, float y, float u, float v, const Color& color);
    // A quad of four corners in order around, x, y pairs in OpenGL units and u, v pairs.
    void addQuad(const std::array<float, 8>& corners, const std::array<float, 8>& uvs, const Color& color);
    // Draws the quads collected as fans, trimmed where the picture has an outline and the
    // blending lets them; false when they are to go out as GL_QUADS.
    bool drawFans();
    // The four x, y (or u, v) pairs of a quad collected, in order around.
    static std::array<float, 8> quadPairs(const std::vector<float>& pairs, int32_t quad);
    // Adds the fan of the quad collected as number quad (its corners and coordinates given) cut
    // to the outline, none when nothing of it shows; true when the outline left out any of it.
    bool addTrimmedFan(KGlTexelOutline& outline, int32_t quad, const std::array<float, 8>& corners,
                       const std::array<float, 8>& uvs, float texelsPerU, float texelsPerV);
    // A quad with corners (xs, ys) clockwise from the top left, showing the source rectangle
    // (mirrored as asked).
    void addSourceQuad(const float (&xs)[4], const float (&ys)[4], float sx1, float sy1, float sx2, float sy2,
                       bool flipX, bool flipY, const Color& color);
    void addTriangleVertex(float x, float y, float z, float w, float u, float v, const Color& color);
    void addPerspective(const float (&source)[6], const float (&vertices)[3][4], const Color (&colors)[3]);

    int32_t capacity = 0;
    int32_t kind = -1;
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<float> colors;
    std::vector<float> mesh;
    bool locked = false;
    GLuint vertexBuffer = 0;
    KGraphicGL* picture = nullptr;
    float divisorX = 1;
    float divisorY = 1;
    bool begun = false;
    // A vertex of the batch so far has a colour other than white.
    bool coloured = false;
    int32_t quadVertices = 0;
    int32_t triangleVertices = 0;
    // Every quad of the arrays as a fan: the first corner and the count.
    std::vector<GLint> quadFirsts;
    std::vector<GLsizei> quadCounts;
    // The quads of the flush trimmed to the picture's outline (x, y; u, v; r, g, b, a per corner;
    // a quad of which nothing shows has no fan).
    std::vector<float> fanPositions;
    std::vector<float> fanTexCoords;
    std::vector<float> fanColors;
    std::vector<GLint> fanFirsts;
    std::vector<GLsizei> fanCounts;
    KGlTrimmedQuad trimmed;
};
