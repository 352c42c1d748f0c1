/*
 * Plays the same decoded steps through SDL, with the world matrix applied here on the processor
 * before SDL sees a coordinate. Each step ends in a texture copy, a list of triangles, a filled
 * rectangle or a change of state, and a flip moves the finished surface into the screen buffer.
 * Tint and blend mode live twice, in Picture and on its SDL texture, and the two must agree
 * between steps: code that changes the texture for one draw puts it back afterwards. Pictures and
 * batches are found by index, so they keep the order of the capture.
 */
#include "SdlFrameReplay.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"

using gameframes::FrameStep;
using gameframes::Op;

namespace {

// A colour channel from 0 to 1 as the engine packs it.
uint8_t channel(float value) {
    // A NaN fails the first comparison and becomes 0, so the cast below always gets a number from
    // 0 to 255.
    const float clamped = value > 0 ? (value < 1 ? value : 1.0f) : 0.0f;
    // Cut, not rounded: 0.5 gives 127.5 and so 127, while 1 gives exactly 255.
    return static_cast<uint8_t>(clamped * 255.0f);
}

bool flag(float value) {
    return value != 0;
}

// The engine's blend presets that SDL has.
SDL_BlendMode blendModeOf(int32_t mode) {
    // Presets 0 and 4 both add. Any mode not listed throws instead of being drawn as something
    // else, both during set-up and from a step in the middle of frame().
    switch (mode) {
        case 0:
        case 4:
            return SDL_BLENDMODE_ADD;
        case 1:
            return SDL_BLENDMODE_BLEND;
        default:
            throw std::runtime_error("a blend mode SDL's software renderer does not have: " + std::to_string(mode));
    }
}

// Engine picture words (bytes R, G, B, A) as ARGB8888 words.
std::vector<uint32_t> argbOf(const uint32_t* pixels, size_t count, bool alpha) {
    std::vector<uint32_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        // Without alpha the picture's own top byte is ignored and every pixel becomes fully
        // opaque.
        const uint32_t a = alpha ? p >> 24 : 255u;
        // Red and blue change places, green stays: 0x80332211 (R 11, G 22, B 33, A 80) becomes
        // 0x80112233, or 0xFF112233 without alpha.
        out[i] = a << 24 | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
    return out;
}

}  // namespace

// Order matters here: the renderer needs the surface, the textures need the renderer, and the
// choice of a render target at the end needs the finished textures.
SdlFrameReplay::SdlFrameReplay(const CapturedFrame& frame) : steps(gameframes::decodeSteps(frame)) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_RGB888);
    // A missing surface leaves the renderer null as well, so the one check below covers both
    // failures.
    renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        throw std::runtime_error(std::string("SDL's software renderer did not start: ") + SDL_GetError());
    }
    clearColor = {channel(frame.clear[0]), channel(frame.clear[1]), channel(frame.clear[2]), channel(frame.clear[3])};
    for (const CapturedPicture& picture : frame.pictures) {
        makePicture(picture);
    }
    // One entry for each captured batch, holding no picture and no vertices until its batchBegin.
    batches.resize(frame.batches.size());
    // The identity matrix, so positions pass through unchanged until the first setWorldMatrix
    // step.
    worldMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    screen.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
    // The set-up left a target picture being drawn into.
    for (const CapturedPicture& picture : frame.pictures) {
        // Only the last set-up call counts: a target that was begun and then ended is not
        // selected. The distance from the start of the captured pictures is the index, equal to
        // the one in our own list because both have the same order; the third picture gives 2.
        if (!picture.setup.empty() && picture.setup.back().name == "beginRenderToTarget") {
            SDL_SetRenderTarget(renderer, pictures[static_cast<size_t>(&picture - frame.pictures.data())].texture);
        }
    }
}

// Textures go first, since destroying the renderer would free them and leave these pointers
// dangling. The surface goes last because the renderer draws into it. Picture is copied freely and
// holds a plain pointer, so the freeing is done here and not in Picture itself.
SdlFrameReplay::~SdlFrameReplay() {
    for (const Picture& picture : pictures) {
        if (picture.texture != nullptr) {
            SDL_DestroyTexture(picture.texture);
        }
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
}

// The creating call makes the texture at once, while filtering, blend mode and tint are only
// collected and applied after the loop. A setter may therefore stand before the creating call, and
// the last value of each wins.
void SdlFrameReplay::makePicture(const CapturedPicture& captured) {
    Picture picture;
    picture.width = captured.width;
    picture.height = captured.height;
    bool linear = false;
    bool made = false;
    for (const RecordedCall& call : captured.setup) {
        if (call.name == "loadFromMemory" || call.name == "createFromPixels") {
            KImageBufferHolder decoded;
            // These are the values for createFromPixels, whose pixels the capture holds ready. For
            // loadFromMemory they are replaced by the decoded image, which must live until argbOf
            // has copied it.
            const uint32_t* pixels = captured.pixels.data();
            int32_t width = captured.pixelWidth;
            int32_t height = captured.pixelHeight;
            bool alpha = call.flag(4);
            if (call.name == "loadFromMemory") {
                if (!decoded.image.decode(KEngineImage::getFormatFromExtension(call.string(0).c_str()),
                                          captured.bytes.data(), static_cast<uint32_t>(captured.bytes.size()))) {
                    throw std::runtime_error("a picture did not decode: " + call.string(0));
                }
                pixels = decoded.image.pixels;
                width = decoded.image.width;
                height = decoded.image.height;
            }
            const std::vector<uint32_t> words =
                    argbOf(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), alpha);
            picture.texture =
                    SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
            // The row length is given in bytes, four for each pixel. SDL answers 0 for success, so
            // a texture whose upload failed counts as not made.
            made = picture.texture != nullptr &&
                   SDL_UpdateTexture(picture.texture, nullptr, words.data(), width * 4) == 0;
        } else if (call.name == "createRenderTarget") {
            // The fourth argument decides whether the target stores alpha; the RGB888 format has
            // none.
            const uint32_t format = call.flag(3) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
            picture.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET,
                                                static_cast<int>(call.number(0)), static_cast<int>(call.number(1)));
            picture.target = true;
            made = picture.texture != nullptr;
        } else if (call.name == "setFiltering") {
            linear = call.flag(0);
        } else if (call.name == "setBlendMode") {
            picture.blend = blendModeOf(static_cast<int32_t>(call.number(0)));
        } else if (call.name == "setTint") {
            for (size_t i = 0; i < 4; ++i) {
                picture.tint[i] = channel(static_cast<float>(call.number(i)));
            }
        } else if (call.name != "setTextureWrap" && call.name != "beginRenderToTarget" &&
                   call.name != "endRenderToTarget") {
            // The three names in the condition above are let through without effect. Others, such
            // as setTransparentColor or setMipmaps, stop the replay because nothing here carries
            // them out.
            throw std::runtime_error("a picture's set-up SDL's renderer cannot make: " + call.text());
        }
    }
    // Also reached when the set-up held no creating call at all, since the flag starts as false.
    if (!made) {
        throw std::runtime_error("a picture was not made as a texture");
    }
    SDL_SetTextureScaleMode(picture.texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(picture.texture, picture.tint[0], picture.tint[1], picture.tint[2]);
    SDL_SetTextureAlphaMod(picture.texture, picture.tint[3]);
    SDL_SetTextureBlendMode(picture.texture, picture.blend);
    pictures.push_back(picture);
}

// A point as a row vector times the matrix, with the shift in elements 12 and 13; the depth and
// perspective parts are not used. With a scale of 2 and a shift of (10, 20), the point (3, 4)
// becomes (16, 28).
SDL_FPoint SdlFrameReplay::world(float x, float y) const {
    const std::array<float, 16>& m = worldMatrix;
    return SDL_FPoint{x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]};
}

// Draws one upright source rectangle. A blend mode other than the picture's own, as the opaque
// draws ask for, is set on the texture for this copy only and then taken back, so later draws and
// batch flushes find the mode stored in Picture.
void SdlFrameReplay::copy(Picture& picture, const SDL_Rect& source, const SDL_FRect& destination,
                          SDL_RendererFlip flipped, SDL_BlendMode blend, double angle, const SDL_FPoint* centre) {
    if (blend != picture.blend) {
        SDL_SetTextureBlendMode(picture.texture, blend);
    }
    if (angle == 0 && flipped == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, picture.texture, &source, &destination);
    } else {
        // With a null centre SDL turns the copy about the middle of the destination.
        SDL_RenderCopyExF(renderer, picture.texture, &source, &destination, angle, centre, flipped);
    }
    if (blend != picture.blend) {
        SDL_SetTextureBlendMode(picture.texture, picture.blend);
    }
}

// Appends a quad as two triangles with positions already in world space. The tint goes into the
// vertices because SDL_RenderGeometry ignores the texture's own modulation. Matrix and tint are
// thus fixed at the moment of adding: a change before the flush does not reach quads already in
// the list.
void SdlFrameReplay::addQuad(std::vector<SDL_Vertex>& vertices, const Picture& picture,
                             const std::array<float, 8>& source, const std::array<float, 8>& destination) const {
    const SDL_Color color{picture.tint[0], picture.tint[1], picture.tint[2], picture.tint[3]};
    SDL_Vertex corners[4];
    for (size_t i = 0; i < 4; ++i) {
        corners[i].position = world(destination[2 * i], destination[2 * i + 1]);
        corners[i].color = color;
        // SDL wants texture coordinates from 0 to 1, so pixel positions are divided by the
        // picture's size: 32 in a picture 128 wide gives 0.25.
        corners[i].tex_coord = SDL_FPoint{source[2 * i] / picture.width, source[2 * i + 1] / picture.height};
    }
    // Corners 0, 1, 2 and 0, 2, 3 share the diagonal from 0 to 2. The vertices are written out six
    // to a quad, as the draws pass no index list.
    for (const size_t i : {0, 1, 2, 0, 2, 3}) {
        vertices.push_back(corners[i]);
    }
}

// A quad from a picture (source corners, then destination corners, in order around both).
void SdlFrameReplay::quad(Picture& picture, const std::array<float, 16>& v) {
    const SDL_FPoint a = world(v[8], v[9]);
    const SDL_FPoint b = world(v[10], v[11]);
    const SDL_FPoint c = world(v[12], v[13]);
    const SDL_FPoint d = world(v[14], v[15]);
    // The source must be upright and unmirrored, running top left, top right, bottom right, bottom
    // left.
    const bool sourceAlong = v[1] == v[3] && v[2] == v[4] && v[5] == v[7] && v[6] == v[0] && v[0] < v[2] && v[1] < v[5];
    // The destination may be mirrored but not empty or turned, even by a quarter. The comparisons
    // are exact, so a corner off by a fraction takes the triangle path below, which accepts any
    // shape.
    const bool destinationAlong = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x && a.x != b.x && a.y != d.y;
    if (sourceAlong && destinationAlong) {
        const SDL_Rect source{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2] - v[0]),
                              static_cast<int>(v[5] - v[1])};
        // Mirrored corners are put in order for SDL and the mirroring goes into the flip flags:
        // a.x 50 and b.x 10 give a left edge of 10, a width of 40 and a horizontal flip.
        const SDL_FRect destination{std::fmin(a.x, b.x), std::fmin(a.y, d.y), std::fabs(b.x - a.x),
                                    std::fabs(d.y - a.y)};
        const int flipped = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (d.y < a.y ? SDL_FLIP_VERTICAL : 0);
        copy(picture, source, destination, static_cast<SDL_RendererFlip>(flipped), picture.blend);
        return;
    }
    // The list is a member so that its storage is reused from one quad to the next.
    quadVertices.clear();
    addQuad(quadVertices, picture, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]},
            {v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]});
    SDL_RenderGeometry(renderer, picture.texture, quadVertices.data(), static_cast<int>(quadVertices.size()), nullptr,
                       0);
}

void SdlFrameReplay::frame() {
    for (const FrameStep& each : steps) {
        step(each);
    }
}

// Presenting has to come first: SDL may hold draws back in a queue, and the surface is complete
// only once they have been carried out.
void SdlFrameReplay::flip() {
    SDL_RenderPresent(renderer);
    const auto* const rows = static_cast<const uint8_t*>(surface->pixels);
    const auto width = static_cast<size_t>(surface->w);
    for (int32_t y = 0; y < surface->h; ++y) {
        // Copied row by row because the pitch, the bytes from one surface row to the next, may be
        // larger than the visible width.
        std::memcpy(screen.data() + static_cast<size_t>(y) * width, rows + static_cast<size_t>(y) * surface->pitch,
                    width * 4);
    }
}

void SdlFrameReplay::step(const FrameStep& step) {
    const std::array<float, 16>& v = step.values;
    // Picture and batch operations are told apart by their place in Op, with batchBegin as the
    // border. The cases rely on a valid target and do not check the pointer.
    Picture* const picture =
            step.target >= 0 && step.op < Op::batchBegin ? &pictures[static_cast<size_t>(step.target)] : nullptr;
    Batch* const batch =
            step.target >= 0 && step.op >= Op::batchBegin ? &batches[static_cast<size_t>(step.target)] : nullptr;
    switch (step.op) {
        case Op::set2DView:
            // Clipping from earlier steps ends here whether or not the view is cleared. Of the
            // step's values only the fifth, the clear flag, is used.
            SDL_RenderSetClipRect(renderer, nullptr);
            if (flag(v[4])) {
                SDL_SetRenderDrawColor(renderer, clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
                SDL_RenderClear(renderer);
            }
            break;
        case Op::setWorldMatrix:
            worldMatrix = v;
            break;
        case Op::setClipRect:
            if (flag(v[0])) {
                // The step gives edges, SDL wants a size: 10, 20, 110, 70 becomes a rectangle at
                // (10, 20), 100 wide and 50 high. The world matrix is not applied to it.
                const SDL_Rect clip{static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3] - v[1]),
                                    static_cast<int>(v[4] - v[2])};
                SDL_RenderSetClipRect(renderer, &clip);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
            break;
        case Op::flipBackBuffer:
            flip();
            break;
        case Op::setTint: {
            const std::array<uint8_t, 4> tint{channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3])};
            // Compared after packing to bytes, so a tint that comes out the same costs no SDL
            // call. This relies on the texture still carrying the stored tint, which is why the
            // transformed draw restores the alpha it changes.
            if (tint != picture->tint) {
                picture->tint = tint;
                SDL_SetTextureColorMod(picture->texture, tint[0], tint[1], tint[2]);
                SDL_SetTextureAlphaMod(picture->texture, tint[3]);
            }
            break;
        }
        case Op::setBlendMode:
            // An unknown mode throws before anything is stored, leaving Picture and texture in
            // agreement.
            picture->blend = blendModeOf(static_cast<int32_t>(v[0]));
            SDL_SetTextureBlendMode(picture->texture, picture->blend);
            break;
        case Op::setFiltering:
            SDL_SetTextureScaleMode(picture->texture, flag(v[0]) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            break;
        case Op::setTextureWrap:
        case Op::isRenderTargetLost:
        case Op::isSliced:
            break;
        case Op::beginRenderToTarget:
            SDL_SetRenderTarget(renderer, picture->texture);
            break;
        case Op::endRenderToTarget:
            // Ending a picture that is not the current target changes nothing; otherwise drawing
            // returns to the surface.
            if (SDL_GetRenderTarget(renderer) == picture->texture) {
                SDL_SetRenderTarget(renderer, nullptr);
            }
            break;
        case Op::drawToQuad:
            quad(*picture, v);
            break;
        case Op::drawOpaque:
        case Op::drawBlended:
        case Op::drawOpaqueF:
        case Op::drawBlendedF: {
            const bool opaque = step.op == Op::drawOpaque || step.op == Op::drawOpaqueF;
            const SDL_Rect source{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2] - v[0]),
                                  static_cast<int>(v[3] - v[1])};
            // Only the top left corner goes through the matrix. The size stays that of the source
            // rectangle, one to one.
            const SDL_FPoint at = world(v[4], v[5]);
            const SDL_FRect destination{at.x, at.y, v[2] - v[0], v[3] - v[1]};
            const int flipped = (flag(v[6]) ? SDL_FLIP_HORIZONTAL : 0) | (flag(v[7]) ? SDL_FLIP_VERTICAL : 0);
            copy(*picture, source, destination, static_cast<SDL_RendererFlip>(flipped),
                 opaque ? SDL_BLENDMODE_NONE : picture->blend);
            break;
        }
        case Op::drawBlendedTransformed:
        case Op::drawBlendedTransformedF: {
            // Zoomed about the centre of the source rectangle, moved by the centre offset, and turned.
            const float width = v[2] - v[0];
            const float height = v[3] - v[1];
            const float zoom = v[7];
            // Written as negated comparisons so that a NaN zoom or opacity also draws nothing,
            // like zero or a negative value.
            if (!(zoom > 0) || !(v[8] > 0)) {
                break;
            }
            // The point that stays in place while the picture is zoomed and turned. With an
            // identity matrix, a 100 by 50 source at (200, 100), no offset and a zoom of 2, the
            // pivot is (250, 125) and the destination starts at (150, 75), 200 wide and 100 high.
            const SDL_FPoint pivot = world(v[4] + width * 0.5f + v[11], v[5] + height * 0.5f + v[12]);
            const float left = pivot.x - (width * 0.5f + v[11]) * zoom;
            const float top = pivot.y - (height * 0.5f + v[12]) * zoom;
            const SDL_FRect destination{left, top, width * zoom, height * zoom};
            // SDL counts the turning point from the destination's own top left corner, here (100,
            // 50) in the same example.
            const SDL_FPoint centre{pivot.x - left, pivot.y - top};
            const SDL_Rect source{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(width),
                                  static_cast<int>(height)};
            // The opacity multiplies the tint's alpha: 255 with 0.5 gives 127. Above 1 the result
            // is held at 255.
            const uint8_t alpha = channel(static_cast<float>(picture->tint[3]) / 255.0f * v[8]);
            SDL_SetTextureAlphaMod(picture->texture, alpha);
            const int flipped = (flag(v[9]) ? SDL_FLIP_HORIZONTAL : 0) | (flag(v[10]) ? SDL_FLIP_VERTICAL : 0);
            // SDL turns clockwise for positive degrees, so the sign is reversed and a positive
            // v[6] turns the other way.
            copy(*picture, source, destination, static_cast<SDL_RendererFlip>(flipped), picture->blend, -v[6], &centre);
            SDL_SetTextureAlphaMod(picture->texture, picture->tint[3]);
            break;
        }
        case Op::drawRect: {
            // The two corners may come in any order; the smaller coordinates become the top left.
            // The fill is alpha blended whatever mode the step's picture has.
            const SDL_FPoint from = world(v[0], v[1]);
            const SDL_FPoint to = world(v[2], v[3]);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, channel(v[4]), channel(v[5]), channel(v[6]), channel(v[7]));
            const SDL_FRect rect{std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fabs(to.x - from.x),
                                 std::fabs(to.y - from.y)};
            SDL_RenderFillRectF(renderer, &rect);
            break;
        }
        case Op::batchBegin:
            // The index may be -1 for no picture, and the adds and the flush then do nothing.
            batch->picture = step.picture;
            batch->vertices.clear();
            break;
        case Op::batchFlush:
            if (batch->picture >= 0 && !batch->vertices.empty()) {
                // The blend and scale modes are those the texture has now, at the flush, unlike
                // the tints, which were stored with each quad.
                SDL_RenderGeometry(renderer, pictures[static_cast<size_t>(batch->picture)].texture,
                                   batch->vertices.data(), static_cast<int>(batch->vertices.size()), nullptr, 0);
            }
            batch->vertices.clear();
            // Without a picture, quads added after this are ignored until the next batchBegin.
            batch->picture = -1;
            break;
        case Op::batchAddToQuad:
            if (batch->picture >= 0) {
                addQuad(batch->vertices, pictures[static_cast<size_t>(batch->picture)],
                        {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]},
                        {v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]});
            }
            break;
        case Op::batchAddBlended:
            if (batch->picture >= 0) {
                const float width = v[2] - v[0];
                const float height = v[3] - v[1];
                float left = v[4];
                float right = v[4] + width;
                float top = v[5];
                float bottom = v[5] + height;
                // Mirroring swaps the destination edges and leaves the source corners alone: with
                // edges 10 and 42, the source's left side is drawn at 42.
                if (flag(v[6])) {
                    std::swap(left, right);
                }
                if (flag(v[7])) {
                    std::swap(top, bottom);
                }
                addQuad(batch->vertices, pictures[static_cast<size_t>(batch->picture)],
                        {v[0], v[1], v[2], v[1], v[2], v[3], v[0], v[3]},
                        {left, top, right, top, right, bottom, left, bottom});
            }
            break;
    }
}
