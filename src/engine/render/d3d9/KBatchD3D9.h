#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/KBatch.h"
#include "engine/render/d3d9/KD3D9Vertices.h"
#include "platform/d3d/Ref.h"
#include "platform/d3d/VertexBuffer.h"

class KGraphicD3D9;
class KWindowD3D9;
class KD3D9State;

// The Direct3D 9 batch: vertices built in system memory (kind 0 pre-transformed, in back-buffer
// pixels with the full-screen scaling applied; kind 1 through the window's view) and copied into a
// dynamic device buffer used as a ring: runs of one frame follow each other, written with
// no-overwrite locks, and the buffer is discarded only when a run starts at 0 (when it is full, and
// at the first run after a flip). Kind 2 is a static lit mesh in a device buffer. The device buffers
// live in the default pool: the window releases them before every reset and makes them again
// after it; the system arrays survive. Main thread only.
class KBatchD3D9 : public KBatch {
public:
    // Every live Direct3D 9 batch, oldest first.
    static KObjectList list;

    KBatchD3D9();
    ~KBatchD3D9() override;
    KBatchD3D9(const KBatchD3D9&) = delete;
    KBatchD3D9& operator=(const KBatchD3D9&) = delete;

    // True even when the device buffer cannot be made: the batch then draws nothing.
    bool createBuffer(int32_t vertices, int32_t kind) override;
    void releaseBuffer() override;
    // Kinds 0 and 1 with a device buffer only.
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
    // Kind 0 only; a triangle with a weight of 0 or a value that is not finite is left out.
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
    // The three vertices of each triangle are stored in the other winding (index 0 at 2, 2 at 0).
    void setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                         float v) override;
    void unlockStaticVertices() override;
    void drawStaticTriangles(int32_t first, int32_t count, KGraphic* graphic) override;
    bool wasReset() override;

    int32_t getCapacity() const { return capacity; }
    int32_t getKind() const { return kind; }
    int32_t getRingStart() const { return ringStart; }
    int32_t getPending() const { return pending; }
    bool isCollecting() const { return collecting; }
    platform::d3d::VertexBuffer* getDeviceBuffer() const { return buffer.get(); }

    // Class-wide operations of the window around its device, on the Direct3D 9 batches (the
    // overloads that take the shared state work on that back end's batches).
    // Makes the batch's device buffer of its kind; true with capacity 0.
    static bool createDeviceBuffer(KBatchD3D9& batch);
    // Releases every batch's device buffer (each then reports wasReset once).
    static void releaseAllDeviceBuffers();
    static void releaseAllDeviceBuffers(const KD3D9State& d3d);
    static void restoreAllDeviceBuffers();
    static void restoreAllDeviceBuffers(const KD3D9State& d3d);
    // The window and device the batches draw with.
    static void attachDevice(KWindowD3D9* window);
    // Forgets the window when it goes.
    static void detachDevice(const KWindowD3D9* window);
    static void detachDevice(KD3D9State& d3d, const KWindowD3D9* window);
    // At every flip: each ring starts at 0 again and no batch collects.
    static void rewindAll();
    static void rewindAll(const KD3D9State& d3d);

protected:
    // For the Direct3D 8 batch: the same batch on the other back end's state and list.
    KBatchD3D9(KD3D9State& state, KObjectList& batches);

private:
    // Flushes and begins again when n more vertices do not fit; false when they cannot fit at all
    // or nothing is being collected.
    bool makeRoom(int32_t vertices);
    uint32_t quadColor(float alpha) const;
    // Writes one vertex at the end of the pending run: a game position (kind 1 through the view,
    // kind 0 in screen pixels), texture coordinates already divided.
    void addVertex(float x, float y, uint32_t color, float u, float v);
    // The quad's corners in the order top left, top right, bottom right, bottom left, written as
    // the triangles (top left, top right, bottom left) and (top right, bottom right, bottom left).
    void addQuad(const float (&xs)[4], const float (&ys)[4], const float (&us)[4], const float (&vs)[4],
                 uint32_t color);
    // The quad of a source rectangle on corners given in the same order, mirrored as asked.
    void addSourceQuad(const float (&xs)[4], const float (&ys)[4], float sx1, float sy1, float sx2, float sy2,
                       bool flipX, bool flipY, uint32_t color);
    void addPerspective(const float (&source)[6], const float (&positions)[3][4], const uint32_t (&colors)[3]);
    uint32_t stride() const;
    void dropDeviceBuffer();

    KD3D9State& d3d;
    int32_t capacity = 0;
    int32_t kind = -1;
    platform::d3d::Ref<platform::d3d::VertexBuffer> buffer;
    std::vector<KD3D9ScreenVertex> screenVertices;
    std::vector<KD3D9Vertex> viewVertices;
    KD3D9MeshVertex* lockedMesh = nullptr;
    bool collecting = false;
    KGraphicD3D9* picture = nullptr;
    float textureWidth = 1;
    float textureHeight = 1;
    int32_t ringStart = 0;
    int32_t pending = 0;
    bool reset = false;
};
