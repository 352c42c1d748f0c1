/*
 * Turns the pictures' draw calls into vertices and hands them to the Direct3D 9 device. A draw
 * first binds its texture and blending through the shared KD3D9State, then sets the world matrix,
 * and last builds a few vertices on the stack for submit. Binding has to come first for textured
 * quads, because the size of the bound texture is what turns texel coordinates into 0 to 1
 * coordinates. Transformed blits build their quad around the origin and let the world matrix carry
 * it to its place.
 */
#include <array>
#include <utility>

#include "engine/render/KEngineRender.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KD3D9Vertices.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"

// Binding and the plain drawing of the Direct3D 9 pictures. Points reach the device as (x, -y),
// and the window's projection puts whole coordinates on the edges between pixels. Points and lines
// address pixels: their ends go to the centre of the pixel they name.

namespace {

constexpr float kDrawDegreesToRadians = 3.1415927f / 180.0f;
// From a pixel's corner to its centre.
constexpr float kDrawPixelCentre = 0.5f;

// The world of a transformed blit: scaling, then the turn, then the move to the pivot.
KMatrix blitWorld(float zoom, float angle, float x, float y) {
    // Zoom and turn both happen around (0, 0), so the quad must be built with its pivot there.
    // With zoom 2, angle 0 and the pivot at (100, -50), a corner at (-16, 16) lands at (68, -18).
    KMatrix scaling;
    KEngineRender::matrixScaling(scaling, zoom, zoom, 1);
    KMatrix rotation;
    KEngineRender::matrixRotationZ(rotation, angle * kDrawDegreesToRadians);
    KMatrix translation;
    KEngineRender::matrixTranslation(translation, x, y, 0);
    KMatrix world;
    KEngineRender::matrixMultiply(world, scaling, rotation);
    KEngineRender::matrixMultiply(world, world, translation);
    return world;
}

}  // namespace

// True means only that the draw was issued; the result of DrawPrimitiveUP is not looked at. The
// vertices are used up within the call, so callers may pass arrays from their own stack. The
// stride and vertex format must both describe the same vertex type.
bool KGraphicD3D9::submit(KD3D9State& d3d, platform::d3d::PrimitiveType type, uint32_t primitives, const void* vertices,
                          uint32_t stride, uint32_t fvf) {
    KD3D9State& state = d3d;
    KWindowD3D9* const window = state.getWindow();
    platform::d3d::Device* const device = state.getDevice();
    if (window == nullptr || device == nullptr) {
        return false;
    }
    // A lost device draws nothing; the window resets it at its next flip.
    if (device->TestCooperativeLevel() != platform::d3d::Result::ok || window->isDeviceLost()) {
        // Any result but ok counts, so a device that is back but still waits for its reset is
        // treated as lost too.
        window->noteDeviceLost();
        return false;
    }
    // Tested after the device, so that a loss is noticed even while the clip rectangle is empty.
    if (window->isClippedAway()) {
        return false;
    }
    d3d.setVertexFormat(fvf);
    device->DrawPrimitiveUP(type, primitives, vertices, stride);
    return true;
}

// An index out of range or an empty slot unbinds the texture instead of leaving the previous one;
// callers see this as a null getBoundTexture and draw nothing. The size goes to the cache with the
// texture, since the quads read it back from there.
void KGraphicD3D9::bindState(int32_t index) {
    KD3D9State& state = d3d;
    const auto slot = static_cast<size_t>(index);
    if (index >= 0 && index < textureCount && textures[slot]) {
        state.bindTexture(textures[slot].get(), textureWidths[slot], textureHeights[slot]);
    } else {
        state.unbindTexture();
    }
    state.setFilter(filter);
    state.setAddressMode(addressMode);
}

// The blend factors stay as they are, having no effect while blending is off.
void KGraphicD3D9::bindOpaque(int32_t index) {
    bindState(index);
    d3d.setBlending(false);
}

void KGraphicD3D9::bindBlended(int32_t index) {
    bindState(index);
    KD3D9State& state = d3d;
    state.setBlending(true);
    state.setBlendFactors(sourceBlend, destinationBlend);
}

void KGraphicD3D9::bindUntextured() {
    KD3D9State& state = d3d;
    state.unbindTexture();
    state.setBlending(true);
    state.setBlendFactors(sourceBlend, destinationBlend);
}

// Mirroring swaps the destination edges and leaves the texture coordinates alone. A single flip
// therefore reverses the winding of the triangles, so culling must not be on.
void KGraphicD3D9::emitStretchedQuad(float sx1, float sy1, float sx2, float sy2, float left, float top, float right,
                                     float bottom, bool flipX, bool flipY, float alpha) {
    const KD3D9State& state = d3d;
    if (state.getBoundTexture() == nullptr) {
        return;
    }
    if (flipX) {
        std::swap(left, right);
    }
    if (flipY) {
        std::swap(top, bottom);
    }
    // Texels become fractions of the bound texture: columns 64 to 128 of a texture 256 wide give u
    // from 0.25 to 0.5.
    const float u1 = sx1 / state.getCoordWidth();
    const float u2 = sx2 / state.getCoordWidth();
    const float v1 = sy1 / state.getCoordHeight();
    const float v2 = sy2 / state.getCoordHeight();
    const uint32_t color = getTintColor(alpha);
    const std::array<KD3D9Vertex, 4> quad{
            KD3D9Vertex{left, top, 0, color, u1, v1}, KD3D9Vertex{right, top, 0, color, u2, v1},
            KD3D9Vertex{left, bottom, 0, color, u1, v2}, KD3D9Vertex{right, bottom, 0, color, u2, v2}};
    submit(d3d, platform::d3d::PrimitiveType::triangleStrip, 2, quad.data(), sizeof(KD3D9Vertex), KD3D9Vertex::fvf);
}

void KGraphicD3D9::emitQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX, bool flipY,
                            float alpha) {
    // The y axis points up here, so the bottom is the top minus the height: a 32 by 16 source at
    // (10, -20) reaches to (42, -36).
    emitStretchedQuad(sx1, sy1, sx2, sy2, x, y, x + (sx2 - sx1), y - (sy2 - sy1), flipX, flipY, alpha);
}

// The points are x, y pairs with y down, and at most four fit the vertex array. The count must
// match what the type and the number of primitives use up.
void KGraphicD3D9::drawUntextured(platform::d3d::PrimitiveType type, uint32_t primitives, const float* points,
                                  int32_t count, float r, float g, float b, float a) {
    if (d3d.getDevice() == nullptr) {
        return;
    }
    bindUntextured();
    d3d.resetWorld();
    const uint32_t color = KD3D9Pixels::packColor(r, g, b, a);
    std::array<KD3D9Vertex, 4> vertices{};
    for (int32_t i = 0; i < count; ++i) {
        vertices[static_cast<size_t>(i)] = KD3D9Vertex{points[2 * i], -points[2 * i + 1], 0, color, 0, 0};
    }
    submit(d3d, type, primitives, vertices.data(), sizeof(KD3D9Vertex), KD3D9Vertex::fvf);
}

void KGraphicD3D9::drawPoint(float x, float y, float r, float g, float b, float a) {
    // Pixel (10, 20) is drawn at (10.5, 20.5), which reaches the device as (10.5, -20.5).
    const float points[] = {x + kDrawPixelCentre, y + kDrawPixelCentre};
    drawUntextured(platform::d3d::PrimitiveType::pointList, 1, points, 1, r, g, b, a);
}

void KGraphicD3D9::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // The device draws the end pixel too (its last-pixel state is on).
    const float points[] = {x1 + kDrawPixelCentre, y1 + kDrawPixelCentre, x2 + kDrawPixelCentre, y2 + kDrawPixelCentre};
    drawUntextured(platform::d3d::PrimitiveType::lineList, 1, points, 2, r, g, b, a);
}

void KGraphicD3D9::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // The edges get no half-pixel shift: from x 10 to 20 the rectangle covers the ten columns 10
    // to 19.
    const float points[] = {x1, y1, x2, y1, x1, y2, x2, y2};
    drawUntextured(platform::d3d::PrimitiveType::triangleStrip, 2, points, 4, r, g, b, a);
}

void KGraphicD3D9::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                            float g, float b, float a) {
    // The corners come in order around the outline, but a strip zigzags, so the fourth goes before
    // the third. The triangles are then 1-2-4 and 2-4-3.
    const float points[] = {x1, y1, x2, y2, x4, y4, x3, y3};
    drawUntextured(platform::d3d::PrimitiveType::triangleStrip, 2, points, 4, r, g, b, a);
}

void KGraphicD3D9::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    fillRect(KD3D9State::get(), x1, y1, x2, y2, r, g, b, a);
}

void KGraphicD3D9::fillRect(KD3D9State& d3d, float x1, float y1, float x2, float y2, float r, float g, float b,
                            float a) {
    KD3D9State& state = d3d;
    // Written as a negation so that a NaN alpha is turned away too.
    if (!(a > 0) || state.getDevice() == nullptr) {
        return;
    }
    state.unbindTexture();
    state.setBlending(true);
    state.setBlendFactors(static_cast<uint32_t>(platform::d3d::Blend::srcAlpha),
                          static_cast<uint32_t>(platform::d3d::Blend::invSrcAlpha));
    state.resetWorld();
    const uint32_t color = KD3D9Pixels::packColor(r, g, b, a);
    const std::array<KD3D9Vertex, 4> quad{KD3D9Vertex{x1, -y1, 0, color, 0, 0}, KD3D9Vertex{x2, -y1, 0, color, 0, 0},
                                          KD3D9Vertex{x1, -y2, 0, color, 0, 0}, KD3D9Vertex{x2, -y2, 0, color, 0, 0}};
    submit(d3d, platform::d3d::PrimitiveType::triangleStrip, 2, quad.data(), sizeof(KD3D9Vertex), KD3D9Vertex::fvf);
}

void KGraphicD3D9::drawUnsliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                bool flipX, bool flipY) {
    if (d3d.getDevice() == nullptr) {
        return;
    }
    if (blended) {
        bindBlended(0);
    } else {
        bindOpaque(0);
    }
    d3d.resetWorld();
    emitQuad(sx1, sy1, sx2, sy2, dx, -dy, flipX, flipY, 1);
}

void KGraphicD3D9::drawUnslicedTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                           float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                           float centreDy) {
    if (d3d.getDevice() == nullptr) {
        return;
    }
    // The pivot is the middle of the source plus the centre offset. For a 64 by 32 source at (100,
    // 50) without offset, hx is 32 and hy 16: the world moves to (132, -66), and the quad's corner
    // at (-32, 16) comes out at (100, -50) when zoom is 1 and angle 0.
    const float hx = (sx2 - sx1) * 0.5f + centreDx;
    const float hy = (sy2 - sy1) * 0.5f + centreDy;
    if (blended) {
        bindBlended(0);
    } else {
        bindOpaque(0);
    }
    d3d.setWorld(blitWorld(zoom, angle, dx + hx, -(dy + hy)));
    emitQuad(sx1, sy1, sx2, sy2, -hx, hy, flipX, flipY, alpha);
}

void KGraphicD3D9::drawStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                                 float alpha, float angle, bool flipX, bool flipY, float centreDx, float centreDy) {
    if (d3d.getDevice() == nullptr) {
        return;
    }
    // The destination gives the size, so the pivot is measured on it and the world keeps zoom 1.
    // With a width of 100 and centreDx 10, hx is 60 and the quad runs from -60 to 40 around the
    // pivot.
    const float w = dx2 - dx1;
    const float h = dy2 - dy1;
    const float hx = w * 0.5f + centreDx;
    const float hy = h * 0.5f + centreDy;
    bindBlended(0);
    d3d.setWorld(blitWorld(1, angle, dx1 + hx, -(dy1 + hy)));
    emitStretchedQuad(sx1, sy1, sx2, sy2, -hx, hy, w - hx, hy - h, flipX, flipY, alpha);
}
