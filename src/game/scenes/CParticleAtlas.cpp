/*
 * Gathers particles as textured triangles in one shared batch and draws them through the device's
 * Graphics, and builds and edits the atlas picture they are cut from. AddParticle fixes colour and
 * position when the particle is added, while Flush takes the image of the atlas it is called on
 * and the draw mode set at that moment. LoadTexture and ClearRect write straight into the image's
 * pixels, clipped to its size, and then report the change to the image.
 */
#include "game/scenes/CParticleAtlas.h"

#include <algorithm>
#include <array>

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/scenes/CParticleDevice.h"

namespace Lark {

namespace {

constexpr std::string_view kTextureFolder = "images/particles/";
// Covers the dot and three letters: "fire.png" becomes "images/particles/fire". Names of four
// characters or fewer leave just the folder.
constexpr size_t kExtensionLength = 4;

// Shared by every atlas: a run of particles is always flushed before the atlas or blend mode changes.
struct TriangleBatch {
    TriVertex triangles[CParticleAtlas::kBatchTriangles][3] = {};
    int32_t count = 0;
};

TriangleBatch gBatch;

// The part of the rectangle that lies inside a width x height picture.
struct Span {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The far edges are added in 64 bits, so a large position plus size cannot overflow, and a
// negative size counts as 0. In a picture 256 wide, x -10 with width 50 gives 0 to 40, and x 300
// gives 256 to 256, which is empty.
Span Inside(const platform::particles::AtlasChange& change, int32_t width, int32_t height) {
    const int64_t right = static_cast<int64_t>(change.x) + std::max(change.width, 0);
    const int64_t bottom = static_cast<int64_t>(change.y) + std::max(change.height, 0);
    return Span{std::clamp(change.x, 0, width), std::clamp(change.y, 0, height),
                static_cast<int32_t>(std::clamp<int64_t>(right, 0, width)),
                static_cast<int32_t>(std::clamp<int64_t>(bottom, 0, height))};
}

// Scales one 8-bit channel and puts it back in its place, cutting off fractions: 0xFF at 0.5 gives
// 0x7F. The factor must be within 0..1, or the result would spill into the neighbouring channel.
uint32_t Scaled(uint32_t color, int32_t shift, float factor) {
    const auto channel = static_cast<float>((color >> shift) & 0xFFu);
    return static_cast<uint32_t>(channel * factor) << shift;
}

}  // namespace

std::string ParticleTexturePath(std::string_view fileName) {
    const size_t kept = fileName.size() > kExtensionLength ? fileName.size() - kExtensionLength : 0;
    return std::string(kTextureFolder) + std::string(fileName.substr(0, kept));
}

CParticleAtlas::CParticleAtlas(int32_t width, int32_t height, const std::string& fileName, CParticleDevice& device)
    : ParticleAtlas(width, height, fileName), device(device) {
    if (fileName.empty()) {
        image = std::make_unique<LarkImage>();
        image->Create(width, height);
        image->Clear();
        // Textures are copied into the pixels later, so they must outlive the first upload.
        image->SetPurgeBits(false);
    } else {
        image = LoadImageNarrow(ParticleTexturePath(fileName), true);
    }
}

// Defined here because the header only declares LarkImage, and deleting the image needs its full
// type.
CParticleAtlas::~CParticleAtlas() = default;

int32_t CParticleAtlas::GetBatchedTriangles() {
    return gBatch.count;
}

void CParticleAtlas::ReleaseImage() {
    // From here on, pixel changes have no effect and Flush empties the batch without drawing.
    image.reset();
}

void CParticleAtlas::LoadTexture(const platform::particles::AtlasChange& change) {
    const std::unique_ptr<LarkImage> texture = LoadImageNarrow(ParticleTexturePath(change.fileName), true);
    uint32_t* const source = texture != nullptr ? texture->GetBits() : nullptr;
    if (source == nullptr) {
        if (gAppBase != nullptr) {
            gAppBase->ShowMessageBox(u"ERROR", u"TEXTURE WAS NOT LOADED := " + WidenString(change.fileName));
        }
        return;
    }
    uint32_t* const pixels = image != nullptr ? image->GetBits() : nullptr;
    const Span span = pixels != nullptr ? Inside(change, image->GetWidth(), image->GetHeight()) : Span{};
    // A span that is not empty implies a positive change width and height, so together with the
    // source checks the steps below are above 0 and can be divided by.
    if (span.IsEmpty() || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
        return;
    }
    const int32_t sourceWidth = texture->GetWidth();
    const int32_t sourceHeight = texture->GetHeight();
    // Source column of destination column i: truncate(i / (width / source width)), in floating point.
    const float stepX = static_cast<float>(change.width) / static_cast<float>(sourceWidth);
    const float stepY = static_cast<float>(change.height) / static_cast<float>(sourceHeight);
    for (int32_t y = span.top; y < span.bottom; ++y) {
        // Counted from the change's own edge and not from the clipped one, so a picture that is
        // partly outside keeps its scale and loses only the outer part. Halved in height, the step
        // is 0.5 and row 5 reads source row 10. The clamp catches rounding at the far edge.
        const auto row =
                std::clamp(static_cast<int32_t>(static_cast<float>(y - change.y) / stepY), 0, sourceHeight - 1);
        uint32_t* const out = pixels + static_cast<size_t>(y) * static_cast<size_t>(image->GetWidth());
        const uint32_t* const in = source + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth);
        for (int32_t x = span.left; x < span.right; ++x) {
            out[x] = in[std::clamp(static_cast<int32_t>(static_cast<float>(x - change.x) / stepX), 0, sourceWidth - 1)];
        }
    }
    // Needed after writing through the raw pointer, since the image cannot notice such writes
    // itself.
    image->BitsChanged();
}

void CParticleAtlas::ClearRect(const platform::particles::AtlasChange& change) {
    uint32_t* const pixels = image != nullptr ? image->GetBits() : nullptr;
    const Span span = pixels != nullptr ? Inside(change, image->GetWidth(), image->GetHeight()) : Span{};
    if (span.IsEmpty()) {
        return;
    }
    for (int32_t y = span.top; y < span.bottom; ++y) {
        uint32_t* const row = pixels + static_cast<size_t>(y) * static_cast<size_t>(image->GetWidth());
        std::fill(row + span.left, row + span.right, 0u);
    }
    image->BitsChanged();
}

void CParticleAtlas::AddParticle(const platform::particles::ParticleVertices& vertices, float alphaFactor) {
    Graphics* const g = device.GetGraphics();
    if (g == nullptr) {
        return;
    }
    // A factor that is not a number fails the comparison and becomes 0.
    const float factor = alphaFactor > 0 ? std::min(alphaFactor, 1.0f) : 0.0f;
    uint32_t color = vertices.color;
    if (factor < 1) {
        const uint32_t alpha = Scaled(color, 24, factor);
        // At 0.5, 0xFF804020 becomes 0x7F402010 in additive mode and 0x7F804020 otherwise.
        color = g->GetDrawMode() == Graphics::DrawModeAdditive
                        ? alpha | Scaled(color, 16, factor) | Scaled(color, 8, factor) | Scaled(color, 0, factor)
                        : alpha | (color & 0x00FFFFFFu);
    }
    const auto vertex = [&](size_t corner) {
        const platform::particles::ParticleCorner& c = vertices.corners[corner];
        // The translation is added now, so later changes to it do not move triangles that are
        // already waiting.
        return TriVertex{c.x + g->translateX, c.y + g->translateY, c.u, c.v, color};
    };
    // Triangles come in pairs and the even capacity of 500 is flushed as soon as it is reached, so
    // the count is at most 498 here and both slots exist.
    TriVertex(&first)[3] = gBatch.triangles[gBatch.count];
    TriVertex(&second)[3] = gBatch.triangles[gBatch.count + 1];
    // The four corners are split along the diagonal from 1 to 3, which both triangles share.
    first[0] = vertex(0);
    first[1] = vertex(1);
    first[2] = vertex(3);
    second[0] = vertex(1);
    second[1] = vertex(2);
    second[2] = vertex(3);
    gBatch.count += 2;
    if (gBatch.count >= kBatchTriangles) {
        Flush();
    }
}

void CParticleAtlas::Flush() {
    Graphics* const g = device.GetGraphics();
    if (g != nullptr && image != nullptr && gBatch.count > 0) {
        g->DrawTrianglesTex(image.get(), gBatch.triangles, gBatch.count);
    }
    // Emptied even when nothing could be drawn; otherwise the next pair would run past the array.
    gBatch.count = 0;
}

// Does not flush by itself: triangles still waiting would be drawn in the new mode, so Flush has
// to come first.
void CParticleAtlas::SetBlendMode(bool additive) {
    if (Graphics* const g = device.GetGraphics()) {
        g->SetDrawMode(additive ? Graphics::DrawModeAdditive : Graphics::DrawModeNormal);
    }
}

}  // namespace Lark
