/*
 * Implements the batch interface by logging each call, with no drawing. A small state runs beside
 * the log: createBuffer sets capacity and kind, begin needs a picture and a kind that can batch,
 * flush ends the batch, and releaseBuffer goes back to no storage. The drawing and adding methods
 * log their arguments without checking that state, so calls made out of order still show up in the
 * log.
 */
#include "support/RecordingBatch.h"

KObjectList RecordingBatch::list;

std::vector<RecordingBatch*> RecordingBatch::live() {
    std::vector<RecordingBatch*> all;
    // The pointers are borrowed: each is good only until its batch is deleted.
    KObjectListable::forEach<RecordingBatch>(list, [&](RecordingBatch& batch) { all.push_back(&batch); });
    return all;
}

// Gives the base this class's own list. live casts its entries to RecordingBatch, so no other type
// may register there.
RecordingBatch::RecordingBatch() : KBatch(list) {
}

bool RecordingBatch::reserveQuads(int32_t quads) {
    calls.record("reserveQuads", quads);
    // The base does the work and calls back into createBuffer. Recording before this call puts the
    // reserveQuads line ahead of the createBuffer line.
    return KBatch::reserveQuads(quads);
}

bool RecordingBatch::createBuffer(int32_t vertices, int32_t newKind) {
    calls.record("createBuffer", vertices, newKind);
    // A kind out of range or a forced failure leaves the earlier storage, kind and flags as they
    // were; only the log shows the attempt.
    if (newKind < kindPreTransformed || newKind > kindStaticMesh || failCreateBuffer) {
        return false;
    }
    capacity = vertices;
    kind = newKind;
    // New storage ends an open batch and a lock, but graphic still points at the last picture.
    begun = false;
    locked = false;
    return true;
}

void RecordingBatch::releaseBuffer() {
    calls.record("releaseBuffer");
    capacity = 0;
    // At -1 neither begin nor lockStaticVertices can take effect until createBuffer succeeds
    // again.
    kind = -1;
    begun = false;
    locked = false;
}

void RecordingBatch::begin(KGraphic* newGraphic) {
    calls.record("begin", newGraphic);
    // With a null picture, no storage or static mesh storage, nothing changes after the log line:
    // a batch that was already open stays open with its old graphic.
    if (newGraphic != nullptr && (kind == kindPreTransformed || kind == kindUntransformed)) {
        graphic = newGraphic;
        begun = true;
    }
}

void RecordingBatch::flush() {
    calls.record("flush");
    // Storage survives, so begin can follow without another createBuffer.
    begun = false;
}

void RecordingBatch::drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                                  float a) {
    calls.record("drawTriangle", x1, y1, x2, y2, x3, y3, r, g, b, a);
}

void RecordingBatch::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    calls.record("drawRect", x1, y1, x2, y2, r, g, b, a);
}

void RecordingBatch::addBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                bool flipY) {
    calls.record("addBlended", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

void RecordingBatch::addBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                           float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                           float centreDy) {
    calls.record("addBlendedTransformed", sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx,
                 centreDy);
}

void RecordingBatch::addBlendedScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                      float alpha, float centreDx, float centreDy) {
    calls.record("addBlendedScaled", sx1, sy1, sx2, sy2, dx, dy, zoom, alpha, centreDx, centreDy);
}

void RecordingBatch::addToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                               float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    calls.record("addToQuad", sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
}

void RecordingBatch::addPerspectiveTriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                            float y1, float z1, float w1, float x2, float y2, float z2, float w2,
                                            float x3, float y3, float z3, float w3) {
    calls.record("addPerspectiveTriangle", sx1, sy1, sx2, sy2, sx3, sy3, x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3,
                 w3);
}

void RecordingBatch::addPerspectiveTriangleShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                                  float x1, float y1, float z1, float w1, float light1, float x2,
                                                  float y2, float z2, float w2, float light2, float x3, float y3,
                                                  float z3, float w3, float light3) {
    calls.record("addPerspectiveTriangleShaded", sx1, sy1, sx2, sy2, sx3, sy3, x1, y1, z1, w1, light1, x2, y2, z2, w2,
                 light2, x3, y3, z3, w3, light3);
}

void RecordingBatch::addPerspectiveTriangleColored(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                                   float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                                                   float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                                                   float x3, float y3, float z3, float w3, float r3, float g3,
                                                   float b3) {
    calls.record("addPerspectiveTriangleColored", sx1, sy1, sx2, sy2, sx3, sy3, x1, y1, z1, w1, r1, g1, b1, x2, y2, z2,
                 w2, r2, g2, b2, x3, y3, z3, w3, r3, g3, b3);
}

void RecordingBatch::lockStaticVertices() {
    calls.record("lockStaticVertices");
    // An assignment, not just a set: for any kind but the static mesh the call is logged and
    // locked ends up false.
    locked = kind == kindStaticMesh;
}

void RecordingBatch::setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                                     float v) {
    // Logged whatever locked says, and index is not compared with capacity.
    calls.record("setStaticVertex", index, x, y, z, nx, ny, nz, u, v);
}

void RecordingBatch::unlockStaticVertices() {
    calls.record("unlockStaticVertices");
    locked = false;
}

void RecordingBatch::drawStaticTriangles(int32_t first, int32_t count, KGraphic* newGraphic) {
    // newGraphic goes only into the log; graphic still names the picture of the last begin that
    // took effect.
    calls.record("drawStaticTriangles", first, count, newGraphic);
}

bool RecordingBatch::wasReset() {
    calls.record("wasReset");
    // Read before clearing, so a reset set once by a test gives true to the first call and false
    // to the next.
    const bool wasIt = reset;
    reset = false;
    return wasIt;
}
