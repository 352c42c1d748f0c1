/*
 * Draws pictures whose pixels are spread over several textures, and two special blits: onto a free
 * quad and through a mask. A sliced picture becomes one draw per piece, and each piece binds its
 * own texture before its vertices are built, because they are divided by the bound texture's size.
 * drawToQuad sends sliced pictures to drawSlicedToQuad, which clips the mapping to each piece, and
 * draws others as a single strip. The masked blit uses texture 0 of both pictures and borrows
 * texture stage 1, which it must give back.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "engine/render/KEngineRender.h"
#include "engine/render/KMappedRectangle.h"
#include "engine/render/KMappedTriangle.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KD3D9Vertices.h"
#include "engine/render/d3d9/KGraphicD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"

// The sliced blits, the mapping onto a quad and the masked blit.

namespace {

constexpr float kSlicedDegreesToRadians = 3.1415927f / 180.0f;

// The right and bottom edges are outside, so neighbours sharing an edge do not both claim it: with
// slices 0 to 256 and 256 to 512, x 256 belongs to the second alone.
bool holds(const KTextureSlice& slice, float x, float y) {
    return slice.x1 <= x && x < slice.x2 && slice.y1 <= y && y < slice.y2;
}

}  // namespace

// Walks the source in bands from top to bottom. Within a band, the slice holding (x, y) supplies a
// piece up to its own or the source's right edge, x moves on by that width, and the next band
// starts below the shortest piece found.
void KGraphicD3D9::drawSliced(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                              float zoom, float alpha, bool flipX, bool flipY, float centreDx, float centreDy) {
    KD3D9State& state = d3d;
    // The negated test also refuses a NaN zoom.
    if (sliceCount == 0 || !(zoom > 0) || state.getDevice() == nullptr) {
        return;
    }
    const float hx = (sx2 - sx1) * 0.5f + centreDx;
    const float hy = (sy2 - sy1) * 0.5f + centreDy;
    KMatrix scaling;
    KEngineRender::matrixScaling(scaling, zoom, zoom, 1);
    KMatrix world;
    // Turning before scaling gives the same matrix as the other order, since the zoom is equal in
    // x and y. The move to the pivot has to stay last, or it would be turned and scaled as well.
    KEngineRender::matrixRotationZ(world, angle * kSlicedDegreesToRadians);
    KEngineRender::matrixMultiply(world, world, scaling);
    KMatrix translation;
    KEngineRender::matrixTranslation(translation, dx + hx, -(dy + hy), 0);
    KEngineRender::matrixMultiply(world, world, translation);
    // One world serves all the pieces; each is placed relative to the common pivot, so they turn
    // and zoom as one picture.
    state.setWorld(world);

    // Pieces are placed from the source rectangle's corner; a source starting left of or above the
    // picture starts at its edge, shifted as far.
    float originX = -2 * hx;
    float originY = -2 * hy;
    // With hx 32 and sx1 -10, originX goes from -64 to -54. Without mirroring, the first piece
    // then starts at -54 + 32 = -22, ten units right of the full blit's left edge at -32.
    if (sx1 < 0) {
        originX -= sx1;
        sx1 = 0;
    }
    if (sy1 < 0) {
        originY -= sy1;
        sy1 = 0;
    }
    // Per slice, the texel row down to which it has been drawn: overlapping slices draw each row once.
    std::array<float, KTextureSlice::maxSlices> drawnTo{};
    const auto count = static_cast<size_t>(sliceCount);
    float y = sy1;
    while (y < sy2) {
        float x = sx1;
        // One more than any piece can be high. If no slice holds the band's first point, this
        // value stays and carries y past sy2, which ends the blit.
        float bandHeight = sy2 - sy1 + 1;
        while (x < sx2) {
            bool found = false;
            // x moves on inside this loop, so a slice later in the table can continue the row in
            // the same pass; one earlier in the table is found in the next pass.
            for (size_t s = 0; s < count; ++s) {
                const KTextureSlice& slice = slices[s];
                if (!holds(slice, x, y)) {
                    continue;
                }
                // From picture to texture position: for a slice with x1 256 and offsetX 1, picture
                // column 300 is texture column 45.
                const float tx = x - slice.x1 + slice.offsetX;
                const float ty = y - slice.y1 + slice.offsetY;
                const float w = std::min(slice.x2, sx2) - x;
                const float h = std::min(slice.y2, sy2) - y;
                // Mirroring has two halves: the pieces change places here, and emitQuad mirrors
                // each one's content. In a source 512 wide, the piece covering the first 256
                // columns moves to 256.
                const float px = flipX ? (sx2 - sx1) - (x - sx1) - w : x - sx1;
                const float py = flipY ? (sy2 - sy1) - (y - sy1) - h : y - sy1;
                // A tall slice beside a shorter one is met again in the next band. If it drew rows
                // 0 to 100 and the neighbour ended at 60, the second visit has ty 60 and h 40; 100
                // is not below 100, so nothing is drawn twice.
                if (drawnTo[s] < ty + h) {
                    const float skip = drawnTo[s] <= ty ? 0 : drawnTo[s] - ty;
                    if (w > 0) {
                        if (blended) {
                            bindBlended(slice.texture);
                        } else {
                            bindOpaque(slice.texture);
                        }
                        // Mirrored, the rows already drawn lie at the piece's bottom: its top stays.
                        const float top = flipY ? py : skip + py;
                        emitQuad(tx, ty + skip, tx + w, ty + h, px + originX + hx, -(top + originY + hy), flipX, flipY,
                                 alpha);
                        drawnTo[s] = ty + h;
                    }
                }
                // Moves on even when the piece was already drawn, as the row could not continue
                // otherwise. A width of 0 arises when an earlier piece already brought x to sx2,
                // and does not count as found.
                x += w;
                found = found || w > 0;
                // The band ends with its shortest piece, so that a slice beginning right below
                // that one is not passed over.
                bandHeight = std::min(bandHeight, h);
            }
            // No slice continues the row at x, so the rest of this band stays undrawn.
            if (!found) {
                break;
            }
        }
        // Without a step down, the outer loop would never end.
        if (!(bandHeight > 0)) {
            break;
        }
        y += bandHeight;
    }
}

void KGraphicD3D9::drawToQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                              float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    KD3D9State& state = d3d;
    if (state.getDevice() == nullptr) {
        return;
    }
    // The corners are packed as x, y pairs in the order given, around the outline.
    if (sliceCount != 0) {
        drawSlicedToQuad({sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4}, {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
        return;
    }
    bindBlended(0);
    state.resetWorld();
    // Tested after binding, because the coordinates below are divided by the bound texture's size.
    if (state.getBoundTexture() == nullptr) {
        return;
    }
    const float du = state.getCoordWidth();
    const float dv = state.getCoordHeight();
    const uint32_t color = getTintColor(1);
    // Corner 4 goes before corner 3 to suit the strip. Each triangle maps its part of the texture
    // evenly, so a rectangle drawn onto a quad that is no parallelogram shows a bend along the
    // line from corner 2 to corner 4.
    const std::array<KD3D9Vertex, 4> strip{
            KD3D9Vertex{dx1, -dy1, 0, color, sx1 / du, sy1 / dv},
            KD3D9Vertex{dx2, -dy2, 0, color, sx2 / du, sy2 / dv},
            KD3D9Vertex{dx4, -dy4, 0, color, sx4 / du, sy4 / dv},
            KD3D9Vertex{dx3, -dy3, 0, color, sx3 / du, sy3 / dv},
    };
    submit(d3d, platform::d3d::PrimitiveType::triangleStrip, 2, strip.data(), sizeof(KD3D9Vertex), KD3D9Vertex::fvf);
}

void KGraphicD3D9::drawSlicedToQuad(const std::array<float, 8>& source, const std::array<float, 8>& destination) {
    KD3D9State& state = d3d;
    const KWindowD3D9* const window = state.getWindow();
    if (window == nullptr || window->isDeviceLost()) {
        return;
    }
    KSliceTable pieces{};
    const int32_t pieceCount =
            KEngineRender::splitSlicesIntoPieces(std::span(slices.data(), sliceCount), width, height, pieces);
    const uint32_t color = getTintColor(1);
    // A rectangle onto a rectangle: each piece is one rectangle, drawn as one pair of triangles.
    const bool axisAligned = KMappedRectangle::isAxisAligned(source) && KMappedRectangle::isAxisAligned(destination);
    // Sized for the most triangles one piece can give; the corner array below holds three vertices
    // for each, so the two sizes must change together.
    std::array<KMappedTriangle, 2 * KEngineRender::maxClippedTriangles> triangles;
    // Asked again for each piece, since the submit of the one before may have found the device
    // lost.
    for (int32_t i = 0; i < pieceCount && !window->isDeviceLost(); ++i) {
        const KTextureSlice& piece = pieces[static_cast<size_t>(i)];
        const int32_t count = KEngineRender::mapQuadOntoPiece(piece, source, destination, triangles);
        if (count == 0) {
            continue;
        }
        // The texture and its size change from piece to piece, so this must come before any
        // division by the coordinate size.
        bindBlended(piece.texture);
        state.resetWorld();
        if (state.getBoundTexture() == nullptr) {
            continue;
        }
        const std::span<const KMappedTriangle> mapped(triangles.data(), static_cast<size_t>(count));
        // When no rectangle is found, even an axis-aligned mapping falls through to the plain
        // triangle list.
        if (const std::optional<std::array<KMappedCorner, 4>> rectangle =
                    axisAligned ? KMappedRectangle::find(mapped) : std::nullopt) {
            submitRectangle(*rectangle, color);
            continue;
        }
        // One list per piece: the device draws a pair that makes a rectangle on its fast path.
        std::array<KD3D9Vertex, 3 * 2 * KEngineRender::maxClippedTriangles> corners;
        for (int32_t k = 0; k < count; ++k) {
            const KMappedTriangle& triangle = triangles[static_cast<size_t>(k)];
            for (size_t c = 0; c < 3; ++c) {
                corners[static_cast<size_t>(k) * 3 + c] = KD3D9Vertex{triangle.x[c],
                                                                      -triangle.y[c],
                                                                      0,
                                                                      color,
                                                                      triangle.textureX[c] / state.getCoordWidth(),
                                                                      triangle.textureY[c] / state.getCoordHeight()};
            }
        }
        // Only the first count triangles are filled in and drawn; the rest of the array is left
        // unset.
        submit(d3d, platform::d3d::PrimitiveType::triangleList, static_cast<uint32_t>(count), corners.data(),
               sizeof(KD3D9Vertex), KD3D9Vertex::fvf);
    }
}

// The piece's texture must already be bound, as its size scales the coordinates. The corners run
// around the rectangle, so 0 and 2 are opposite and appear in both triangles.
void KGraphicD3D9::submitRectangle(const std::array<KMappedCorner, 4>& rectangle, uint32_t color) {
    KD3D9State& state = d3d;
    const auto vertex = [&state, color](const KMappedCorner& corner) {
        return KD3D9Vertex{corner.x,
                           -corner.y,
                           0,
                           color,
                           corner.textureX / state.getCoordWidth(),
                           corner.textureY / state.getCoordHeight()};
    };
    // The pair shares the diagonal from the top left to the bottom right.
    const std::array<KD3D9Vertex, 6> corners{vertex(rectangle[0]), vertex(rectangle[1]), vertex(rectangle[2]),
                                             vertex(rectangle[0]), vertex(rectangle[2]), vertex(rectangle[3])};
    submit(d3d, platform::d3d::PrimitiveType::triangleList, 2, corners.data(), sizeof(KD3D9Vertex), KD3D9Vertex::fvf);
}

void KGraphicD3D9::drawOpaqueMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                                    float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                                    bool flipY) {
    KD3D9State& state = d3d;
    // The cast gives null for a null mask and for a picture of an unrelated class; nothing is
    // drawn then.
    auto* const maskPicture = dynamic_cast<KGraphicD3D9*>(mask);
    platform::d3d::Device* const device = state.getDevice();
    if (maskPicture == nullptr || device == nullptr || maskPicture->getTexture(0) == nullptr) {
        return;
    }
    bindBlended(0);
    state.resetWorld();
    if (state.getBoundTexture() == nullptr) {
        return;
    }
    float left = dx1;
    float right = dx2;
    float top = -dy1;
    float bottom = -dy2;
    // Both sets of texture coordinates stay with their corners while the destination edges swap,
    // so picture and mask are mirrored together.
    if (flipX) {
        std::swap(left, right);
    }
    if (flipY) {
        std::swap(top, bottom);
    }
    const float du = state.getCoordWidth();
    const float dv = state.getCoordHeight();
    // The mask is scaled by its own texture's size; the cache knows only that of the picture.
    const float mu = maskPicture->textureWidths[0];
    const float mv = maskPicture->textureHeights[0];
    const uint32_t color = getTintColor(1);
    const std::array<KD3D9MaskedVertex, 4> quad{
            KD3D9MaskedVertex{left, top, 0, color, sx1 / du, sy1 / dv, mx1 / mu, my1 / mv},
            KD3D9MaskedVertex{right, top, 0, color, sx2 / du, sy1 / dv, mx2 / mu, my1 / mv},
            KD3D9MaskedVertex{left, bottom, 0, color, sx1 / du, sy2 / dv, mx1 / mu, my2 / mv},
            KD3D9MaskedVertex{right, bottom, 0, color, sx2 / du, sy2 / dv, mx2 / mu, my2 / mv}};

    // Stage 1 keeps the colour so far and multiplies its alpha by the mask's.
    device->SetTexture(1, maskPicture->getTexture(0));
    // The mask is sampled with its own filter and address mode, not those of the picture being
    // drawn.
    state.setStageSampling(1, maskPicture->filter, maskPicture->addressMode);
    device->SetTextureStageState(1, platform::d3d::TextureStageState::colorArg1,
                                 static_cast<uint32_t>(platform::d3d::TextureArg::current));
    device->SetTextureStageState(1, platform::d3d::TextureStageState::colorOp,
                                 static_cast<uint32_t>(platform::d3d::TextureOp::selectArg1));
    device->SetTextureStageState(1, platform::d3d::TextureStageState::alphaArg1,
                                 static_cast<uint32_t>(platform::d3d::TextureArg::texture));
    device->SetTextureStageState(1, platform::d3d::TextureStageState::alphaArg2,
                                 static_cast<uint32_t>(platform::d3d::TextureArg::current));
    // An alpha of 0.5 so far under a mask alpha of 0.5 leaves 0.25 for the blending.
    device->SetTextureStageState(1, platform::d3d::TextureStageState::alphaOp,
                                 static_cast<uint32_t>(platform::d3d::TextureOp::modulate));
    submit(d3d, platform::d3d::PrimitiveType::triangleStrip, 2, quad.data(), sizeof(KD3D9MaskedVertex),
           KD3D9MaskedVertex::fvf);
    // Runs whether or not submit drew anything. The other draws here leave stage 1 alone, so a
    // mask still set would go on cutting into them.
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, platform::d3d::TextureStageState::colorOp,
                                 static_cast<uint32_t>(platform::d3d::TextureOp::disable));
    device->SetTextureStageState(1, platform::d3d::TextureStageState::alphaOp,
                                 static_cast<uint32_t>(platform::d3d::TextureOp::disable));
}
