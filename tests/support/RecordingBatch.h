#pragma once

#include <vector>

#include "engine/render/KBatch.h"
#include "support/CallLog.h"

// A batch without a device. Every call is recorded in `calls` with its arguments (reserveQuads
// also records the createBuffer it makes). It keeps the storage and begun state of the contract,
// so code under test sees begin succeed only with storage and a picture, but it collects nothing
// and never flushes by itself.
class RecordingBatch : public KBatch {
public:
    // Every live recording batch, oldest first.
    static KObjectList list;
    static std::vector<RecordingBatch*> live();

    RecordingBatch();

    CallLog calls{"batch"};

    bool failCreateBuffer = false;
    int32_t capacity = 0;
    int32_t kind = -1;  // -1: no storage
    bool begun = false;
    KGraphic* graphic = nullptr;
    bool locked = false;
    // Answered once by wasReset, which then clears it.
    bool reset = false;

    bool reserveQuads(int32_t quads) override;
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
    void addBlendedScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float alpha,
                          float centreDx, float centreDy) override;
    void addToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                   float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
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
    void drawStaticTriangles(int32_t first, int32_t count, KGraphic* graphic) override;
    bool wasReset() override;
};
