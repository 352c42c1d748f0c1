/*
 * Collects triangles in memory and draws them in batches from one device vertex buffer, and also
 * holds static meshes written straight into theirs. For the two collecting kinds the order is
 * createBuffer, begin, any number of draw or add calls, then flush, which copies the pending
 * vertices to the same place in the device buffer and draws them. ringStart marks where the
 * pending vertices begin, and makeRoom flushes early when the rest of the buffer is too short.
 * Device, window and scaling come from the KD3D9State given at construction, so the Direct3D 8
 * batches share this code. A device reset drops the device buffers, while kind and capacity stay
 * for making them again.
 */
#include "engine/render/d3d9/KBatchD3D9.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"

KObjectList KBatchD3D9::list;

namespace {

constexpr float kBatchDegreesToRadians = 3.1415927f / 180.0f;
constexpr int32_t kTriangleVertices = 3;
// Screen vertices (kind 0) are in back-buffer pixels with whole numbers on the edges between
// pixels; the device puts a pixel's centre on a whole number. The others go through the window's
// projection, which makes the same move.
constexpr float kBatchPixelCentre = 0.5f;

const char* kindName(int32_t kind) {
    switch (kind) {
        case KBatch::kindPreTransformed:
            return "DYNTL";
        case KBatch::kindUntransformed:
            return "DYNL";
        case KBatch::kindStaticMesh:
            return "STAT3D";
        default:
            return "?";
    }
}

uint32_t fvfOf(int32_t kind) {
    switch (kind) {
        case KBatch::kindPreTransformed:
            return KD3D9ScreenVertex::fvf;
        case KBatch::kindUntransformed:
            return KD3D9Vertex::fvf;
        default:
            return KD3D9MeshVertex::fvf;
    }
}

uint32_t strideOf(int32_t kind) {
    switch (kind) {
        case KBatch::kindPreTransformed:
            return sizeof(KD3D9ScreenVertex);
        case KBatch::kindUntransformed:
            return sizeof(KD3D9Vertex);
        default:
            return sizeof(KD3D9MeshVertex);
    }
}

bool isFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

// A corner in device space (y up) turned by the angle about the centre.
void turn(float& x, float& y, float centreX, float centreY, float cosine, float sine) {
    // Both differences are taken before x is overwritten, as the new y needs the old x. With y up,
    // (1, 0) turned by 90 degrees about the origin becomes (0, 1).
    const float dx = x - centreX;
    const float dy = y - centreY;
    x = centreX + cosine * dx - sine * dy;
    y = centreY + sine * dx + cosine * dy;
}

}  // namespace

KBatchD3D9::KBatchD3D9() : KBatchD3D9(KD3D9State::get(), list) {
}

KBatchD3D9::KBatchD3D9(KD3D9State& state, KObjectList& batches) : KBatch(batches), d3d(state) {
}

KBatchD3D9::~KBatchD3D9() {
    releaseBuffer();
}

uint32_t KBatchD3D9::stride() const {
    return strideOf(kind);
}

// The old buffer goes first, so a refused call leaves the batch empty with kind -1, not with its
// former contents.
bool KBatchD3D9::createBuffer(int32_t vertices, int32_t newKind) {
    releaseBuffer();
    if (vertices < 0 || newKind < kindPreTransformed || newKind > kindStaticMesh) {
        return false;
    }
    try {
        // A static mesh gets no copy in memory: its vertices are written through
        // lockStaticVertices.
        if (newKind == kindPreTransformed) {
            screenVertices.assign(static_cast<size_t>(vertices), KD3D9ScreenVertex{});
        } else if (newKind == kindUntransformed) {
            viewVertices.assign(static_cast<size_t>(vertices), KD3D9Vertex{});
        }
    } catch (const std::bad_alloc&) {
        releaseBuffer();
        return false;
    }
    capacity = vertices;
    kind = newKind;
    ringStart = 0;
    pending = 0;
    collecting = false;
    // The result is not needed here. Without a device the batch still keeps its size and kind,
    // begin refuses it for want of a buffer, and restoreAllDeviceBuffers can make the buffer
    // later.
    createDeviceBuffer(*this);
    return true;
}

void KBatchD3D9::dropDeviceBuffer() {
    // A mesh still being written is unlocked before its buffer is let go, and lockedMesh is
    // cleared so that setStaticVertex cannot write through a stale pointer.
    if (lockedMesh != nullptr && buffer) {
        buffer->Unlock();
    }
    lockedMesh = nullptr;
    buffer.reset();
}

void KBatchD3D9::releaseBuffer() {
    dropDeviceBuffer();
    screenVertices = {};
    viewVertices = {};
    capacity = 0;
    kind = -1;
    collecting = false;
    picture = nullptr;
    ringStart = 0;
    pending = 0;
}

// Makes the device buffer from the kept capacity and kind, both at creation and after a reset. An
// empty batch needs none and counts as success.
bool KBatchD3D9::createDeviceBuffer(KBatchD3D9& batch) {
    if (batch.capacity == 0) {
        return true;
    }
    batch.dropDeviceBuffer();
    if (batch.kind < kindPreTransformed || batch.kind > kindStaticMesh) {
        return false;
    }
    const KD3D9State& d3d = batch.d3d;
    if (d3d.getBatchDevice() == nullptr) {
        return false;
    }
    // Multiplied in 64 bits so that a huge capacity cannot wrap to a small length. A length beyond
    // 32 bits skips the device call and is logged below as invalidCall.
    const uint64_t length = uint64_t{static_cast<uint32_t>(batch.capacity)} * batch.stride();
    // The collecting kinds are refilled all the time, and the discard and noOverwrite locks that
    // flush uses need a dynamic buffer. A mesh is written rarely and drawn often.
    const uint32_t usageFlags = batch.kind == kindStaticMesh
                                        ? platform::d3d::usage::writeOnly
                                        : platform::d3d::usage::dynamic | platform::d3d::usage::writeOnly;
    platform::d3d::Result result = platform::d3d::Result::invalidCall;
    if (length <= UINT32_MAX) {
        result =
                d3d.createBatchBuffer(static_cast<uint32_t>(length), usageFlags, fvfOf(batch.kind), batch.buffer.put());
    }
    if (platform::d3d::failed(result)) {
        d3d.log("CreateVertexBuffer returned 0x%X for %d %s vertices, error", resultCode(result), batch.capacity,
                kindName(batch.kind));
        batch.buffer.reset();
        return false;
    }
    return true;
}

void KBatchD3D9::releaseAllDeviceBuffers() {
    releaseAllDeviceBuffers(KD3D9State::get());
}

void KBatchD3D9::releaseAllDeviceBuffers(const KD3D9State& d3d) {
    KObjectListable::forEach<KBatchD3D9>(d3d.getBatches(), [](KBatchD3D9& batch) {
        // Set on each batch in the list, even one without a buffer, so that wasReset can tell its
        // owner that the device contents are gone.
        batch.reset = true;
        batch.dropDeviceBuffer();
    });
}

void KBatchD3D9::restoreAllDeviceBuffers() {
    restoreAllDeviceBuffers(KD3D9State::get());
}

void KBatchD3D9::restoreAllDeviceBuffers(const KD3D9State& d3d) {
    KObjectListable::forEach<KBatchD3D9>(d3d.getBatches(), [](KBatchD3D9& batch) { createDeviceBuffer(batch); });
}

void KBatchD3D9::attachDevice(KWindowD3D9* window) {
    // The last argument is the Direct3D 8 device, which this back end does not have.
    KD3D9State::get().attachBatches(window, window != nullptr ? window->getDevice() : nullptr, nullptr);
}

void KBatchD3D9::detachDevice(const KWindowD3D9* window) {
    detachDevice(KD3D9State::get(), window);
}

void KBatchD3D9::detachDevice(KD3D9State& d3d, const KWindowD3D9* window) {
    // A window that is no longer the attached one changes nothing, so closing an old window does
    // not cut the batches off from a newer one.
    if (d3d.getBatchWindow() == window) {
        d3d.attachBatches(nullptr, nullptr, nullptr);
    }
}

void KBatchD3D9::rewindAll() {
    rewindAll(KD3D9State::get());
}

// Vertices collected but not flushed are given up: collecting ends, and the next begin sets
// pending to 0. With ringStart at 0 the next flush takes a discarding lock.
void KBatchD3D9::rewindAll(const KD3D9State& d3d) {
    KObjectListable::forEach<KBatchD3D9>(d3d.getBatches(), [](KBatchD3D9& batch) {
        batch.ringStart = 0;
        batch.collecting = false;
    });
}

// Reading clears the flag, so one release is reported once. The owner of a static mesh can use it
// to know when to write the vertices again.
bool KBatchD3D9::wasReset() {
    const bool was = reset;
    reset = false;
    return was;
}

// Starts collecting for one picture, whose texture size turns source pixels into texture
// coordinates. A picture of another back end, a missing device buffer or a static mesh is refused
// with nothing changed. Vertices still pending from an earlier begin are dropped, so flush first
// to keep them.
void KBatchD3D9::begin(KGraphic* graphic) {
    auto* const d3dPicture = dynamic_cast<KGraphicD3D9*>(graphic);
    if (d3dPicture == nullptr || !buffer || kind == kindStaticMesh) {
        return;
    }
    picture = d3dPicture;
    // A picture without a texture has no size to divide by.
    textureWidth = d3dPicture->getTextureCoordWidth() > 0 ? d3dPicture->getTextureCoordWidth() : 1.0f;
    textureHeight = d3dPicture->getTextureCoordHeight() > 0 ? d3dPicture->getTextureCoordHeight() : 1.0f;
    pending = 0;
    collecting = true;
}

// Sends the pending vertices to the device and ends collecting, whatever the outcome. If the
// device is lost or the lock fails, those vertices are not drawn, because the next begin sets
// pending back to 0.
void KBatchD3D9::flush() {
    if (!collecting || pending == 0) {
        collecting = false;
        return;
    }
    d3d.resetWorld();
    picture->bindBlended(0);
    KWindowD3D9* const batchWindow = d3d.getBatchWindow();
    if (buffer && batchWindow != nullptr && !batchWindow->isDeviceLost()) {
        const uint32_t size = stride();
        void* data = nullptr;
        // Past the start, the device may still be reading vertices of earlier draws, and
        // noOverwrite promises not to touch them. At the start, discard asks for fresh memory, so
        // there is no wait for the device.
        const uint32_t flags = ringStart > 0 ? platform::d3d::lock::noOverwrite : platform::d3d::lock::discard;
        if (platform::d3d::succeeded(buffer->Lock(0, 0, &data, flags)) && data != nullptr) {
            // The array in memory and the device buffer use the same index, so the copy reads and
            // writes at ringStart.
            const void* const from = kind == kindPreTransformed
                                             ? static_cast<const void*>(screenVertices.data() + ringStart)
                                             : static_cast<const void*>(viewVertices.data() + ringStart);
            std::memcpy(static_cast<uint8_t*>(data) + static_cast<size_t>(ringStart) * size, from,
                        static_cast<size_t>(pending) * size);
            buffer->Unlock();
            // The lost state is asked again after the lock. A window that is clipped away skips
            // the draw, yet the ring still moves on as if it had been made.
            if (!batchWindow->isDeviceLost() && !batchWindow->isClippedAway()) {
                d3d.setBatchVertexFormat(fvfOf(kind));
                d3d.setBatchStream(buffer.get(), size);
                d3d.getBatchDevice()->DrawPrimitive(platform::d3d::PrimitiveType::triangleList,
                                                    static_cast<uint32_t>(ringStart),
                                                    static_cast<uint32_t>(pending / kTriangleVertices));
            }
            // With capacity 600, ringStart 594 and 6 pending, this returns to 0 and the next flush
            // discards. Capacity cannot be 0 here, since createDeviceBuffer makes no buffer for an
            // empty batch.
            ringStart = (ringStart + pending) % capacity;
            pending = 0;
        }
    }
    collecting = false;
}

// Has to succeed before vertices are added, because addVertex checks no bounds. It may draw what
// is pending on the way.
bool KBatchD3D9::makeRoom(int32_t vertices) {
    // A primitive larger than the whole buffer is dropped rather than written past its end.
    if (!collecting || vertices > capacity) {
        return false;
    }
    // With capacity 600, ringStart 300 and 297 pending, only 3 places are left for a quad of 6
    // vertices. The 297 are drawn, the ring goes back to 0, and begin resumes with the same
    // picture because flush has ended collecting.
    if (capacity - ringStart - pending < vertices) {
        KGraphicD3D9* const current = picture;
        flush();
        ringStart = 0;
        begin(current);
    }
    return collecting;
}

// Reads the picture, so a batch must be collecting when this is called; the callers check that
// first, directly or through makeRoom.
uint32_t KBatchD3D9::quadColor(float alpha) const {
    return picture->getTintColor(alpha);
}

// Takes y upwards and writes at the next free place, which makeRoom must have secured.
// Untransformed vertices are stored as given, since the window's projection places them. Screen
// vertices are turned to y downwards, scaled and moved by half a pixel: with offsetX 107, x = 0 is
// stored as 106.5.
void KBatchD3D9::addVertex(float x, float y, uint32_t color, float u, float v) {
    const auto at = static_cast<size_t>(ringStart + pending);
    if (kind == kindUntransformed) {
        viewVertices[at] = KD3D9Vertex{x, y, 0, color, u, v};
    } else {
        // Back to y downwards, in back-buffer pixels.
        const KD3D9State::BatchScaling& scaling = d3d.getBatchScaling();
        float screenX = x;
        float screenY = -y;
        if (scaling.scaled) {
            screenX = scaling.scale * screenX + scaling.offsetX;
            screenY = scaling.scale * screenY + scaling.offsetY;
        }
        screenVertices[at] =
                KD3D9ScreenVertex{screenX - kBatchPixelCentre, screenY - kBatchPixelCentre, 0, 1, color, u, v};
    }
    ++pending;
}

void KBatchD3D9::addQuad(const float (&xs)[4], const float (&ys)[4], const float (&us)[4], const float (&vs)[4],
                         uint32_t color) {
    // Corners come in the order top left, top right, bottom right, bottom left. The two triangles
    // share the edge between corners 1 and 3, and the six entries must match the verticesPerQuad
    // that callers reserve.
    static constexpr int32_t kOrder[6] = {0, 1, 3, 1, 2, 3};
    for (const int32_t corner : kOrder) {
        addVertex(xs[corner], ys[corner], color, us[corner], vs[corner]);
    }
}

void KBatchD3D9::addSourceQuad(const float (&xs)[4], const float (&ys)[4], float sx1, float sy1, float sx2, float sy2,
                               bool flipX, bool flipY, uint32_t color) {
    // A flip swaps texture edges and leaves the positions alone. In a texture 256 wide, source 32
    // to 64 gives u from 0.125 to 0.25, and flipX makes it run from 0.25 to 0.125.
    float uLeft = sx1 / textureWidth;
    float uRight = sx2 / textureWidth;
    float vTop = sy1 / textureHeight;
    float vBottom = sy2 / textureHeight;
    if (flipX) {
        std::swap(uLeft, uRight);
    }
    if (flipY) {
        std::swap(vTop, vBottom);
    }
    const float us[4] = {uLeft, uRight, uRight, uLeft};
    const float vs[4] = {vTop, vTop, vBottom, vBottom};
    addQuad(xs, ys, us, vs, color);
}

void KBatchD3D9::drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                              float a) {
    // The negated test turns away NaN as well as zero and negative alpha, and it comes first so
    // that an invisible triangle cannot cause a flush.
    if (!(a > 0) || !makeRoom(kTriangleVertices)) {
        return;
    }
    const uint32_t color = KD3D9Pixels::packColor(r, g, b, a);
    // The caller's y points down while addVertex expects it up, hence the minus signs. All three
    // corners use texture position 0, 0, so the colour is the one given, without the picture's
    // tint.
    addVertex(x1, -y1, color, 0, 0);
    addVertex(x2, -y2, color, 0, 0);
    addVertex(x3, -y3, color, 0, 0);
}

void KBatchD3D9::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0) || !makeRoom(verticesPerQuad)) {
        return;
    }
    const uint32_t color = KD3D9Pixels::packColor(r, g, b, a);
    const float xs[4] = {x1, x2, x2, x1};
    const float ys[4] = {-y1, -y1, -y2, -y2};
    const float zero[4] = {};
    addQuad(xs, ys, zero, zero, color);
}

// Copies a source rectangle at its own size, so the target's far edges follow from the source: 10
// to 42 placed at dx 100 covers 100 to 132.
void KBatchD3D9::addBlended(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) {
    if (!makeRoom(verticesPerQuad)) {
        return;
    }
    const float left = dx;
    const float right = dx + (sx2 - sx1);
    const float top = -dy;
    const float bottom = -(dy + (sy2 - sy1));
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    addSourceQuad(xs, ys, sx1, sy1, sx2, sy2, flipX, flipY, quadColor(1));
}

void KBatchD3D9::addBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                       float centreDy) {
    if (!(alpha > 0) || !(zoom > 0) || !makeRoom(verticesPerQuad)) {
        return;
    }
    const float width = sx2 - sx1;
    const float height = sy2 - sy1;
    // The point that stays fixed while zooming: the middle of the source rectangle, moved by
    // centreDx and centreDy.
    const float cx = width * 0.5f + centreDx;
    const float cy = height * 0.5f + centreDy;
    // With width 64, dx 100, zoom 2 and no centre offset, cx is 32, left is 100 + 32 - 64 = 68 and
    // right is 196. The middle stays at 132, where it is without zoom.
    const float left = dx + cx - zoom * cx;
    const float right = left + zoom * width;
    const float top = dy + cy - zoom * cy;
    const float bottom = top + zoom * height;
    float xs[4] = {left, right, right, left};
    float ys[4] = {-top, -top, -bottom, -bottom};
    if (angle != 0) {
        // With y up, a positive angle turns the quad counter-clockwise on the screen.
        const float a = angle * kBatchDegreesToRadians;
        const float cosine = std::cos(a);
        const float sine = std::sin(a);
        // The turn is about the middle of the zoomed quad, which differs from the fixed point of
        // the zoom when a centre offset is given.
        const float centreX = (left + right) * 0.5f;
        const float centreY = (-top - bottom) * 0.5f;
        for (int32_t i = 0; i < 4; ++i) {
            turn(xs[i], ys[i], centreX, centreY, cosine, sine);
        }
    }
    addSourceQuad(xs, ys, sx1, sy1, sx2, sy2, flipX, flipY, quadColor(alpha));
}

// Each corner has its own source point and target point, so the quad may have any shape. Corners
// must go round it in order, as addQuad splits it between the second and the fourth.
void KBatchD3D9::addToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                           float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    if (!makeRoom(verticesPerQuad)) {
        return;
    }
    const float xs[4] = {dx1, dx2, dx3, dx4};
    const float ys[4] = {-dy1, -dy2, -dy3, -dy4};
    const float us[4] = {sx1 / textureWidth, sx2 / textureWidth, sx3 / textureWidth, sx4 / textureWidth};
    const float vs[4] = {sy1 / textureHeight, sy2 / textureHeight, sy3 / textureHeight, sy4 / textureHeight};
    addQuad(xs, ys, us, vs, quadColor(1));
}

// Common end of the perspective calls. Positions are already on the screen with y down, so they
// are neither negated nor divided by w here; only the scaling and the half-pixel move are applied,
// as in addVertex. All values are checked before makeRoom, so a rejected triangle neither causes a
// flush nor leaves one or two stray vertices behind.
void KBatchD3D9::addPerspective(const float (&source)[6], const float (&positions)[3][4], const uint32_t (&colors)[3]) {
    if (kind != kindPreTransformed) {
        return;
    }
    for (const auto& p : positions) {
        // An infinite 1/w, or NaN, would reach the rasteriser as a vertex nowhere.
        if (p[3] == 0 || !isFinite({p[0], p[1], p[2], p[3]})) {
            return;
        }
    }
    if (!isFinite({source[0], source[1], source[2], source[3], source[4], source[5]}) || !makeRoom(kTriangleVertices)) {
        return;
    }
    const KD3D9State::BatchScaling& scaling = d3d.getBatchScaling();
    for (size_t i = 0; i < 3; ++i) {
        float x = positions[i][0];
        float y = positions[i][1];
        if (scaling.scaled) {
            x = scaling.scale * x + scaling.offsetX;
            y = scaling.scale * y + scaling.offsetY;
        }
        x -= kBatchPixelCentre;
        y -= kBatchPixelCentre;
        // The fourth value is 1/w, from which the device corrects the texture for perspective. Its
        // sign is dropped: w = 4 and w = -4 both give 0.25.
        screenVertices[static_cast<size_t>(ringStart + pending)] = KD3D9ScreenVertex{x,
                                                                                     y,
                                                                                     positions[i][2],
                                                                                     std::fabs(1.0f / positions[i][3]),
                                                                                     colors[i],
                                                                                     source[2 * i] / textureWidth,
                                                                                     source[2 * i + 1] / textureHeight};
        ++pending;
    }
}

void KBatchD3D9::addPerspectiveTriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                                        float y1, float z1, float w1, float x2, float y2, float z2, float w2, float x3,
                                        float y3, float z3, float w3) {
    // Checked before the tint is read, because quadColor needs the picture that begin sets.
    if (!collecting) {
        return;
    }
    const uint32_t tint = quadColor(1);
    addPerspective({sx1, sy1, sx2, sy2, sx3, sy3}, {{x1, y1, z1, w1}, {x2, y2, z2, w2}, {x3, y3, z3, w3}},
                   {tint, tint, tint});
}

void KBatchD3D9::addPerspectiveTriangleShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                              float x1, float y1, float z1, float w1, float light1, float x2, float y2,
                                              float z2, float w2, float light2, float x3, float y3, float z3, float w3,
                                              float light3) {
    // One light value per corner serves as red, green and blue alike, so the light changes
    // brightness and not hue.
    addPerspectiveTriangleColored(sx1, sy1, sx2, sy2, sx3, sy3, x1, y1, z1, w1, light1, light1, light1, x2, y2, z2, w2,
                                  light2, light2, light2, x3, y3, z3, w3, light3, light3, light3);
}

void KBatchD3D9::addPerspectiveTriangleColored(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                               float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                                               float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                                               float x3, float y3, float z3, float w3, float r3, float g3, float b3) {
    if (!collecting) {
        return;
    }
    const uint32_t tint = quadColor(1);
    // The tint is packed with alpha in the top byte, then red, green and blue. Each colour channel
    // is multiplied by the corner's own: a tint red of 128 is about 0.502, and with r1 = 0.5 it
    // becomes about 0.251. Alpha stays the tint's for all three corners.
    const float red = static_cast<float>((tint >> 16) & 0xFF) / 255.0f;
    const float green = static_cast<float>((tint >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>(tint & 0xFF) / 255.0f;
    const float alpha = static_cast<float>(tint >> 24) / 255.0f;
    const auto shade = [&](float r, float g, float b) {
        return KD3D9Pixels::packColor(red * r, green * g, blue * b, alpha);
    };
    addPerspective({sx1, sy1, sx2, sy2, sx3, sy3}, {{x1, y1, z1, w1}, {x2, y2, z2, w2}, {x3, y3, z3, w3}},
                   {shade(r1, g1, b1), shade(r2, g2, b2), shade(r3, g3, b3)});
}

// Opens the whole mesh for setStaticVertex. It does nothing while the mesh is already locked, so
// locks do not nest and one unlockStaticVertices closes it.
void KBatchD3D9::lockStaticVertices() {
    if (kind != kindStaticMesh || lockedMesh != nullptr || !buffer) {
        return;
    }
    void* data = nullptr;
    if (platform::d3d::succeeded(buffer->Lock(0, 0, &data, 0))) {
        lockedMesh = static_cast<KD3D9MeshVertex*>(data);
    }
}

void KBatchD3D9::setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                                 float v) {
    if (lockedMesh == nullptr || index < 0 || index >= capacity) {
        return;
    }
    // Reverses the corners within each triangle, which turns its winding round: indexes 0, 1, 2 go
    // to places 2, 1, 0, and 3, 4, 5 go to 5, 4, 3. With capacity 4, index 3 would need place 5
    // and is left out.
    const int32_t position = 3 * (index / 3) + 2 - index % 3;
    // The last triangle of a mesh whose size is no multiple of three has no such place.
    if (position >= capacity) {
        return;
    }
    lockedMesh[position] = KD3D9MeshVertex{x, y, z, nx, ny, nz, u, v};
}

// Must follow the writing, as drawStaticTriangles refuses a mesh that is still locked.
void KBatchD3D9::unlockStaticVertices() {
    if (lockedMesh == nullptr) {
        return;
    }
    if (buffer) {
        buffer->Unlock();
    }
    lockedMesh = nullptr;
}

// Both first and count are in vertices, not triangles. A negative first becomes 0 without
// shortening count, and a range past the end is cut to what the mesh holds.
void KBatchD3D9::drawStaticTriangles(int32_t first, int32_t count, KGraphic* graphic) {
    first = std::max(first, 0);
    if (first >= capacity) {
        return;
    }
    // Added in 64 bits, so a very large count cannot overflow and slip past the limit.
    if (int64_t{first} + count >= capacity) {
        count = capacity - first;
    }
    auto* const mesh = dynamic_cast<KGraphicD3D9*>(graphic);
    const KWindowD3D9* const batchWindow = d3d.getBatchWindow();
    if (mesh == nullptr || !buffer || kind != kindStaticMesh || lockedMesh != nullptr || count < 1 ||
        batchWindow == nullptr || batchWindow->isDeviceLost()) {
        return;
    }
    // Unlike flush, this does not reset the world, so the mesh is drawn under the transform in
    // force.
    mesh->bindBlended(0);
    d3d.setBatchVertexFormat(KD3D9MeshVertex::fvf);
    d3d.setBatchStream(buffer.get(), sizeof(KD3D9MeshVertex));
    // Only whole triangles are drawn: a count of 7 gives 2, and the seventh vertex is ignored.
    d3d.getBatchDevice()->DrawPrimitive(platform::d3d::PrimitiveType::triangleList, static_cast<uint32_t>(first),
                                        static_cast<uint32_t>(count / kTriangleVertices));
}
