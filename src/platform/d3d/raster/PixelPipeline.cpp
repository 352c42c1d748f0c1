/*
 * Shades rows of pixels in chunks, testing depth first so that hidden chunks cost no sampling,
 * then working out vertex colours and texels, combining them and writing the result. The device's
 * states are copied into members by configure, which must run before any span; refreshTextures
 * renews only the texture views, and finishDraw closes the draw. The chunk buffers are members
 * reused by every chunk, so one pipeline can shade only one span at a time.
 */
#include "platform/d3d/raster/PixelPipeline.h"

#include <algorithm>

#include "platform/d3d/DrawArea.h"
#include "platform/d3d/PixelFormat.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"

namespace platform::d3d {

namespace {

// A NaN depth fails every comparison except notEqual and always. Values outside the enumeration
// pass.
bool passes(Compare function, float z, float stored) {
    switch (function) {
        case Compare::never:
            return false;
        case Compare::less:
            return z < stored;
        case Compare::equal:
            return z == stored;
        case Compare::lessEqual:
            return z <= stored;
        case Compare::greater:
            return z > stored;
        case Compare::notEqual:
            return z != stored;
        case Compare::greaterEqual:
            return z >= stored;
        case Compare::always:
        default:
            return true;
    }
}

uint32_t toChannel(float value) {
    const float rounded = value + 0.5f;
    // Written as a negated test so that NaN also ends up as 0, as converting it to an integer
    // would be undefined. 127.5 becomes 128, and 254.5 or more becomes 255.
    if (!(rounded > 0.0f)) {
        return 0;
    }
    return rounded < 255.0f ? static_cast<uint32_t>(rounded) : 255u;
}

}  // namespace

// Takes channels on a 0 to 255 scale with alpha last and puts alpha in the top byte, blue in the
// lowest: {255, 128, 0, 255} packs to 0xFFFF8000.
uint32_t packVaryingColor(const float* color) {
    return (toChannel(color[3]) << 24) | (toChannel(color[0]) << 16) | (toChannel(color[1]) << 8) | toChannel(color[2]);
}

void PixelPipeline::configure(const DeviceState& state) {
    target = state.renderTarget;
    // The fields not set here keep their values from the previous configure, so hasTarget must be
    // asked before shading.
    if (target == nullptr) {
        targetFormat = Format::unknown;
        targetBytes = 0;
        clip = Rect{};
        return;
    }
    targetFormat = target->getFormat();
    targetBytes = findPixelFormat(targetFormat)->bytesPerPixel;
    clip = drawArea(state);
    // With the test off there is no depth surface at all, so zWriteEnable alone writes nothing.
    depth = state.get(RenderState::zEnable) == kTrue ? state.depthStencil : nullptr;
    depthTest = depth != nullptr;
    if (depthTest) {
        // Keeps the depth row pointer plus x within the depth surface when it is smaller than the
        // target.
        clip = intersect(clip, wholeOf(*depth));
    }
    depthWrite = state.get(RenderState::zWriteEnable) == kTrue;
    depthFunc = static_cast<Compare>(state.get(RenderState::zFunc));
    combiner.configure(state);
    for (uint32_t s = 0; s < kTextureStages; ++s) {
        const SamplerStates& sampler = state.samplers[s];
        textures[s] = state.textures[s];
        // The view stays empty until refreshTextures, called last because it needs the stageReads
        // and textures set in this loop.
        samplers[s].configure(TexelView{}, static_cast<TextureFilter>(sampler.get(SamplerState::magFilter)),
                              static_cast<TextureAddress>(sampler.get(SamplerState::addressU)),
                              static_cast<TextureAddress>(sampler.get(SamplerState::addressV)));
        stageReads[s] = textures[s] != nullptr && combiner.readsTexture(static_cast<int32_t>(s));
    }
    writer.configure(targetFormat, state.get(RenderState::alphaBlendEnable) == kTrue,
                     static_cast<Blend>(state.get(RenderState::srcBlend)),
                     static_cast<Blend>(state.get(RenderState::destBlend)));
    refreshTextures();
}

void PixelPipeline::refreshTextures() {
    for (uint32_t s = 0; s < kTextureStages; ++s) {
        samplers[s].setView(stageReads[s] ? textures[s]->sampleView() : TexelView{});
    }
}

uint8_t* PixelPipeline::targetRow(int32_t y) const {
    return target->drawRow(static_cast<uint32_t>(y));
}

// Like targetRow, its result is used as the start of the row, not of pixel x0: callers add x times
// targetBytes themselves.
uint8_t* PixelPipeline::targetRowReplacing(int32_t y, int32_t x0, int32_t x1) const {
    return target->drawRowReplacing(static_cast<uint32_t>(y), x0, x1);
}

void PixelPipeline::finishDraw() {
    if (target != nullptr) {
        target->touch();
    }
}

void PixelPipeline::shadeSpan(const SpanSetup& span, bool flatColor) {
    // A span of 600 pixels goes as 256, 256 and 88. The offset done is passed on so that each
    // value is computed from the span's start, without rounding errors adding up from chunk to
    // chunk.
    for (int32_t done = 0; done < span.count; done += kChunk) {
        shadeChunk(span.y, span.x + done, std::min(kChunk, span.count - done), span, done, flatColor);
    }
}

void PixelPipeline::shadeChunk(int32_t y, int32_t x, int32_t count, const SpanSetup& span, int32_t offset,
                               bool flatColor) {
    float* const w = wBuffer.data();
    if (span.perspective) {
        for (int32_t i = 0; i < count; ++i) {
            const float rhw = span.rhw + span.rhwStep * static_cast<float>(offset + i);
            // An rhw of 0 or less has no usable w; 0 turns the pixel's interpolated varyings into
            // 0 instead of dividing.
            w[i] = rhw > 0.0f ? 1.0f / rhw : 0.0f;
        }
    }
    const uint8_t* mask = nullptr;
    if (depthTest) {
        float* const stored = depth->depthRow(static_cast<uint32_t>(y)) + x;
        bool any = false;
        for (int32_t i = 0; i < count; ++i) {
            const float z = span.z + span.zStep * static_cast<float>(offset + i);
            const bool pass = passes(depthFunc, z, stored[i]);
            maskBuffer[static_cast<size_t>(i)] = pass ? 1 : 0;
            // Depth is stored before any colour is known, so a pixel that turns out fully
            // transparent still writes its z.
            if (pass && depthWrite) {
                stored[i] = z;
            }
            any = any || pass;
        }
        if (!any) {
            return;
        }
        mask = maskBuffer.data();
    }

    uint32_t* const diffuse = diffuseBuffer.data();
    if (flatColor) {
        // The flat colour is taken from start without multiplying by w, so it must come undivided
        // even in a perspective span.
        std::fill_n(diffuse, count, packVaryingColor(span.start.data() + kColorVarying));
    } else {
        for (int32_t i = 0; i < count; ++i) {
            const auto t = static_cast<float>(offset + i);
            const float scale = span.perspective ? w[i] : 1.0f;
            std::array<float, 4> color{};
            for (int32_t c = 0; c < 4; ++c) {
                const auto k = static_cast<size_t>(kColorVarying + c);
                color[static_cast<size_t>(c)] = (span.start[k] + span.step[k] * t) * scale;
            }
            diffuse[i] = packVaryingColor(color.data());
        }
    }

    std::array<const uint32_t*, kTextureStages> texels{};
    for (uint32_t s = 0; s < kTextureStages; ++s) {
        if (!stageReads[s]) {
            continue;
        }
        const auto ku = static_cast<size_t>(kTexVarying) + 2 * s;
        for (int32_t i = 0; i < count; ++i) {
            const auto t = static_cast<float>(offset + i);
            // Undoes the division by w per pixel: a stored 0.5 with rhw 0.25 gives w = 4 and the
            // coordinate 2.
            const float scale = span.perspective ? w[i] : 1.0f;
            uBuffer[static_cast<size_t>(i)] = (span.start[ku] + span.step[ku] * t) * scale;
            vBuffer[static_cast<size_t>(i)] = (span.start[ku + 1] + span.step[ku + 1] * t) * scale;
        }
        // Pixels that failed the depth test are sampled and combined too; the mask only takes
        // effect in the write.
        const TexelView& view = samplers[s].getView();
        samplers[s].sampleSpan(uBuffer.data(), vBuffer.data(), count, texelBuffers[s].data(),
                               TextureSampler::gridFor(span.texCoordSpread[2 * s], view.width),
                               TextureSampler::gridFor(span.texCoordSpread[2 * s + 1], view.height));
        texels[s] = texelBuffers[s].data();
    }
    combiner.combine(diffuse, texels, count, colorBuffer.data());
    // The mask is null when depth is not tested, and then no pixel is held back by it.
    writer.write(colorBuffer.data(), mask, count, targetRow(y) + x * targetBytes);
}

}  // namespace platform::d3d
