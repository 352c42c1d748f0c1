/*
 * Keeps a drawing context's state and carries it to the engine just before something is drawn.
 * Clip, translation and push or pop calls change members only; PrepareDraw then begins or ends
 * render targets and loads the world matrix and scissor into the window. The image being rendered
 * into is shared by all contexts through gCurrentTargetImage, so contexts can take turns as long
 * as each draw goes through PrepareDraw first. Saved states are copies of the GraphicsState base,
 * which leaves the batch and the owned target out of push and pop.
 */
#include "framework/ui/graphics/Graphics.h"

#include <limits>

#include "engine/render/KBatch.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

LarkImage* gCurrentTargetImage = nullptr;

namespace {

// Vertices of the textured-triangle batch, of the engine's pre-transformed kind.
constexpr int32_t kBatchVertices = 500;

const KMatrix& IdentityMatrix() {
    static const KMatrix identity = KMatrix().setIdentity();
    return identity;
}

Rect ScreenBounds() {
    return gAppBase != nullptr ? Rect{0, 0, gAppBase->GetWidth(), gAppBase->GetHeight()} : Rect{};
}

}  // namespace

// Only an image with a picture becomes the destination. Otherwise target points at an empty image
// owned by this context, and destination is left as the base set it up.
Graphics::Graphics(LarkImage* targetImage) {
    KGraphic* const picture = targetImage != nullptr ? targetImage->GetGraphic() : nullptr;
    if (picture != nullptr) {
        destination = targetImage;
        target = targetImage;
        if (picture->isRenderTargetLost()) {
            // The new render target takes the image's size, and is cleared so that drawing starts
            // from known contents.
            picture->createRenderTarget(targetImage->GetWidth(), targetImage->GetHeight(), true, false, false);
            picture->clearRenderTarget();
        }
    } else {
        ownedTarget = std::make_unique<LarkImage>();
        target = ownedTarget.get();
    }
    GetBatch();
    clipRect = ScreenBounds();
}

// Only the base part is copied. ownedTarget stays with the other context, so OwnsTarget is false
// here even when the other's is true.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {
}

// The vertex buffer is released by hand first; the unique_ptr then deletes the batch itself.
Graphics::~Graphics() {
    if (batch != nullptr) {
        batch->releaseBuffer();
    }
}

// A failed creation leaves batch null, so the next call tries again; callers have to check the
// result.
KBatch* Graphics::GetBatch() {
    if (batch == nullptr) {
        batch.reset(KEngineRender::createBatch());
        if (batch != nullptr) {
            batch->createBuffer(kBatchVertices, KBatch::kindPreTransformed);
        }
    }
    return batch.get();
}

void Graphics::PushState() {
    stateStack.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::PopState() {
    if (stateStack.empty()) {
        return;
    }
    // The saved state is moved out before its slot is removed. The window still holds the old
    // matrix and clip until the next PrepareDraw.
    static_cast<GraphicsState&>(*this) = std::move(stateStack.back());
    stateStack.pop_back();
}

void Graphics::SetTransform(TransformSource* source) {
    ClearTransforms();
    if (source != nullptr) {
        // BuildMatrix has to come first, as GetWorldMatrix is valid only after it. A null source
        // simply leaves the stack empty, which draws with the identity.
        source->BuildMatrix();
        transforms.push_back(source->GetWorldMatrix());
    }
}

void Graphics::ClearTransforms() {
    transforms.clear();
    KWindow* const window = gAppBase != nullptr ? gAppBase->GetWindow() : nullptr;
    if (window != nullptr) {
        window->setWorldMatrix(IdentityMatrix());
    }
}

void Graphics::PushTransform(TransformSource* source) {
    if (source == nullptr) {
        return;
    }
    source->BuildMatrix();
    KMatrix top;
    // Each level holds the finished product: with A on top, pushing B stores B times A.
    // PrepareDraw therefore needs only the last entry, and a pop restores the former matrix
    // without any calculation.
    source->GetWorldMatrix().multiply(top, transforms.empty() ? IdentityMatrix() : transforms.back());
    transforms.push_back(top);
}

void Graphics::PopTransform() {
    if (!transforms.empty()) {
        transforms.pop_back();
    }
}

void Graphics::Translate(int32_t dx, int32_t dy) {
    TranslateF(static_cast<float>(dx), static_cast<float>(dy));
}

void Graphics::TranslateF(float dx, float dy) {
    translateX += dx;
    translateY += dy;
}

// Each part is summed without wrapping.
Rect Graphics::Translated(const Rect& rect) const {
    // The translation loses its fraction before the sum: a start of 10 moved by -2.7 gives 8,
    // where truncating the sum would give 7.
    const auto moved = [](int32_t start, float translation) {
        return TruncateToInt(static_cast<double>(start) + static_cast<double>(TruncateToInt(translation)));
    };
    return Rect{moved(rect.x, translateX), moved(rect.y, translateY), rect.width, rect.height};
}

Rect Graphics::DestinationBounds() {
    KGraphic* const picture = destination != nullptr ? destination->GetGraphic() : nullptr;
    if (picture == nullptr) {
        return ScreenBounds();
    }
    return Rect{0, 0, TruncateToInt(picture->getWidth()), TruncateToInt(picture->getHeight())};
}

void Graphics::ClearClipRect() {
    clipRect = DestinationBounds();
}

void Graphics::SetClipRectR(const Rect& rect) {
    SetClipRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    clipRect = Translated(Rect{x, y, w, h}).Intersection(DestinationBounds());
}

void Graphics::ClipRectR(const Rect& rect) {
    ClipRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::ClipRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    clipRect = clipRect.Intersection(Translated(Rect{x, y, w, h}));
}

void Graphics::PrepareDraw() {
    LarkImage* const current = gCurrentTargetImage;
    // A context without a destination draws to the window, so whatever image is being rendered
    // into, by this or another context, is ended first.
    if (destination == nullptr) {
        if (current != nullptr) {
            if (KGraphic* const picture = current->GetGraphic()) {
                picture->endRenderToTarget();
            }
        }
        gCurrentTargetImage = nullptr;
    } else if (destination == current) {
        // The destination is already current, so nothing is begun again unless the engine reports
        // its render target lost.
        KGraphic* const picture = destination->GetGraphic();
        if (picture != nullptr && picture->isRenderTargetLost()) {
            picture->beginRenderToTarget();
        }
    } else {
        // The former target is ended before the new one begins, and the shared pointer moves in
        // between.
        if (current != nullptr) {
            if (KGraphic* const picture = current->GetGraphic()) {
                picture->endRenderToTarget();
            }
        }
        gCurrentTargetImage = destination;
        if (KGraphic* const picture = destination->GetGraphic()) {
            picture->beginRenderToTarget();
        }
    }
    KWindow* const window = gAppBase != nullptr ? gAppBase->GetWindow() : nullptr;
    if (window == nullptr) {
        return;
    }
    // Matrix and clip are loaded on every call, since another context may have set its own in the
    // same window.
    window->setWorldMatrix(transforms.empty() ? IdentityMatrix() : transforms.back());
    const auto left = static_cast<float>(clipRect.x);
    const auto top = static_cast<float>(clipRect.y);
    // The engine takes edges, not a size: a clip at x 10 with width 20 is passed as 10 and 30.
    window->setClipRect(true, left, top, left + static_cast<float>(clipRect.width),
                        top + static_cast<float>(clipRect.height));
}

void Graphics::EndRenderTarget() {
    if (gCurrentTargetImage == nullptr) {
        return;
    }
    if (KGraphic* const picture = gCurrentTargetImage->GetGraphic()) {
        picture->endRenderToTarget();
    }
    // With the pointer null, the next PrepareDraw of a context that has a destination begins its
    // target anew.
    gCurrentTargetImage = nullptr;
}

void Graphics::PrepareImage(LarkImage* image, KGraphic* graphic) const {
    PrepareTint(*graphic);
    // Both have to agree: an image that asks for point filtering keeps it even in a context with
    // linear filtering on.
    graphic->setFiltering(linearFiltering && !image->GetPointFilter());
}

void Graphics::PrepareTint(KGraphic& graphic) const {
    if (tintImages) {
        graphic.setTint(Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha));
    } else {
        // White is set explicitly, because the picture can be shared and may still carry the tint
        // of an earlier draw.
        graphic.setTint(1, 1, 1, 1);
    }
    // Engine presets: 1 alpha blending, 0 additive.
    graphic.setBlendMode(drawMode != DrawModeAdditive ? 1 : 0);
}

}  // namespace Lark
