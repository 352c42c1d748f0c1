/*
 * Turns the game's 2D view, clip rectangle and 3D settings into device transforms, viewports and
 * render states. The 2D view is kept in baseView, centred on the game; each call that sends it to
 * the device adds the offset for the area shown, be it window, render target or clip. A clip
 * shrinks the viewport and narrows the projection to match, so whoever changes the view must end
 * the clip or allow for it. Sizes and flags are stored before the matrices are built, because the
 * matrices are worked out from them.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/KEngineRender.h"
#include "engine/render/KLight.h"
#include "engine/render/d3d9/KD3D9Pixels.h"
#include "engine/render/d3d9/KD3D9State.h"
#include "engine/render/d3d9/KPixelShaderD3D9.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "platform/d3d/Device.h"

// The 2D view, the clip rectangle, the 3D states and the pixel shaders of the Direct3D 9 window.
// Points reach the device as (x, -y): the view maps the y-up world space back onto the game area,
// game coordinates on the edges between pixels as on OpenGL. The device puts a pixel's centre on
// whole coordinates: the 2D projections move everything half a pixel of the viewport up and left,
// after the view and the world, so that texels and shapes land on pixel centres at any zoom and
// turn and in a game or render target of any size.

namespace {

constexpr float kViewDegreesToRadians = 3.1415927f / 180.0f;
constexpr int32_t kViewLightCount = 8;

platform::d3d::Matrix viewToDevice(const KMatrix& matrix) {
    platform::d3d::Matrix out;
    out.m = matrix.m;
    return out;
}

KMatrix translation(float x, float y) {
    KMatrix out;
    KEngineRender::matrixTranslation(out, x, y, 0);
    return out;
}

platform::d3d::ColorValue white() {
    return platform::d3d::ColorValue{1, 1, 1, 1};
}

// Only the diffuse colour varies. Ambient and specular stay white, so ambient light counts in full
// whatever the diffuse colour is.
platform::d3d::Material plainMaterial(const platform::d3d::ColorValue& diffuse) {
    platform::d3d::Material material;
    material.diffuse = diffuse;
    material.ambient = white();
    material.specular = white();
    return material;
}

// The game's centre, about which the view turns and zooms: whole pixels, as on every back end.
float half(int32_t size) {
    // Integer division drops the half: 801 gives 400 here and 400.5 in exactHalf. offsetView makes
    // up the difference.
    return static_cast<float>(size / 2);
}

// The centre of what the projection shows: an odd size centres it on a pixel's middle.
float exactHalf(int32_t size) {
    return static_cast<float>(size) * 0.5f;
}

}  // namespace

uint32_t KWindowD3D9::packedClearColor() const {
    return KD3D9Pixels::packColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

// Replaces all three transforms. d3d is told about the identity world, so that its record agrees
// with what the device holds.
void KWindowD3D9::setTransforms(const KMatrix& projection, const KMatrix& view) {
    const platform::d3d::Matrix deviceProjection = viewToDevice(projection);
    const platform::d3d::Matrix deviceView = viewToDevice(view);
    const platform::d3d::Matrix identity = platform::d3d::Matrix::identity();
    device->SetTransform(platform::d3d::TransformState::projection, &deviceProjection);
    device->SetTransform(platform::d3d::TransformState::view, &deviceView);
    device->SetTransform(platform::d3d::TransformState::world, &identity);
    d3d.noteWorldIdentity();
}

KMatrix KWindowD3D9::pixelProjection(float width, float height, int32_t shownWidth, int32_t shownHeight) {
    KMatrix projection;
    KEngineRender::matrixOrtho(projection, width, height, 0, 1);
    KMatrix shift;
    // Clip space is 2 units wide, so half a pixel is 1 / width: 1/800 for 800 pixels shown.
    // Multiplied in after the projection, the shift is the same at any zoom. The lower bound of 1
    // avoids dividing by zero.
    KEngineRender::matrixTranslation(shift, -1.0f / static_cast<float>(std::max(shownWidth, 1)),
                                     1.0f / static_cast<float>(std::max(shownHeight, 1)), 0);
    KEngineRender::matrixMultiply(projection, projection, shift);
    return projection;
}

KMatrix KWindowD3D9::viewProjection() const {
    // The shift needs the size in device pixels, not game units. A game 640 wide in a viewport
    // 1280 wide shifts by 1/1280, a quarter of a game unit. In a render target one unit is one
    // pixel.
    const int32_t shownWidth = renderTargetView ? viewWidth : viewportWidth;
    const int32_t shownHeight = renderTargetView ? viewHeight : viewportHeight;
    return pixelProjection(static_cast<float>(viewWidth), static_cast<float>(viewHeight), shownWidth, shownHeight);
}

KMatrix KWindowD3D9::offsetView() const {
    KMatrix view;
    KEngineRender::matrixMultiply(
            view, baseView,
            translation(half(gameWidth) - exactHalf(viewWidth), exactHalf(viewHeight) - half(gameHeight)));
    return view;
}

void KWindowD3D9::restoreUnclippedViewport() {
    // Inside a render target the whole target (its picture size), else the window's viewport.
    endScene();
    if (renderTargetView) {
        setViewportTo(0, 0, viewWidth, viewHeight);
    } else {
        setWindowViewport();
    }
    beginScene();
}

// The steps apply in the order written: centre the game on the origin, turn, zoom, then move by x
// and y. The move comes last, so it is not scaled by the zoom. baseView is stored without the
// area's offset, because a clip adds a different one.
void KWindowD3D9::set2DView(float x, float y, float angle, float zoom, bool clear) {
    if (!device) {
        return;
    }
    // A clip left on would confine both the drawing and the clear below to its own viewport.
    if (clipActive) {
        restoreUnclippedViewport();
        clipActive = false;
        clipEmpty = false;
    }
    KMatrix rotation;
    KEngineRender::matrixRotationZ(rotation, angle * kViewDegreesToRadians);
    KMatrix scaling;
    KEngineRender::matrixScaling(scaling, zoom, zoom, 1);
    KEngineRender::matrixMultiply(baseView, translation(-half(gameWidth), half(gameHeight)), rotation);
    KEngineRender::matrixMultiply(baseView, baseView, scaling);
    KEngineRender::matrixMultiply(baseView, baseView, translation(x, y));
    setTransforms(viewProjection(), offsetView());
    if (clear) {
        device->Clear(0, nullptr, platform::d3d::clear::target, packedClearColor(), 1.0f, 0);
    }
}

// The matrix goes into the view, in front of the centring, and the device's world transform is
// left alone. The projection is not sent either, so an active clip keeps its own.
void KWindowD3D9::setWorldMatrix(const KMatrix& matrix) {
    if (!device) {
        return;
    }
    KEngineRender::matrixMultiply(baseView, matrix, translation(-half(gameWidth), half(gameHeight)));
    KMatrix view = baseView;
    if (clipActive && !clipEmpty) {
        const auto tw = static_cast<float>(viewWidth);
        const auto th = static_cast<float>(viewHeight);
        // Makes up for the clip's narrower projection by the same amount as setClipRect. In a view
        // 800 wide, a clip from 100 to 300 gives (800 - 300) / 2 - 100 / 2 = 200: its middle at
        // 200 moves to the view's middle at 400.
        KEngineRender::matrixMultiply(
                view, view, translation((tw - clipX2) * 0.5f - clipX1 * 0.5f, clipY1 * 0.5f - (th - clipY2) * 0.5f));
    }
    KEngineRender::matrixMultiply(
            view, view, translation(half(gameWidth) - exactHalf(viewWidth), exactHalf(viewHeight) - half(gameHeight)));
    const platform::d3d::Matrix deviceView = viewToDevice(view);
    device->SetTransform(platform::d3d::TransformState::view, &deviceView);
}

// Clips by shrinking the viewport and fitting view and projection to it, so a game coordinate
// still lands on the same pixel. While the device is lost, the clip fields stay as they are.
void KWindowD3D9::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
    if (!device || deviceLost) {
        return;
    }
    if (!enable) {
        if (clipActive) {
            restoreUnclippedViewport();
            // Both matrices are set again because the clip had replaced both; the world transform
            // was not touched and stays.
            const platform::d3d::Matrix projection = viewToDevice(viewProjection());
            const platform::d3d::Matrix view = viewToDevice(offsetView());
            device->SetTransform(platform::d3d::TransformState::projection, &projection);
            device->SetTransform(platform::d3d::TransformState::view, &view);
        }
        clipActive = false;
        clipEmpty = false;
        return;
    }
    const KClipRect clamped =
            KEngineRender::clampClipRect(x1, y1, x2, y2, static_cast<float>(viewWidth), static_cast<float>(viewHeight));
    // Whole pixels, as the viewport takes them.
    const KClipRect clip{std::trunc(clamped.x1), std::trunc(clamped.y1), std::trunc(clamped.x2),
                         std::trunc(clamped.y2)};
    // Recorded even for an empty rectangle, where viewport and transforms stay as they were. With
    // clipActive set, ending the clip or setting a new view still puts the full viewport back.
    clipActive = true;
    clipX1 = clip.x1;
    clipY1 = clip.y1;
    clipX2 = clip.x2;
    clipY2 = clip.y2;
    // An empty rectangle has no viewport and no projection: drawing is skipped until it goes.
    clipEmpty = clip.isEmpty();
    if (clipEmpty) {
        return;
    }
    KPixelRect area{static_cast<int32_t>(clip.x1), static_cast<int32_t>(clip.y1), static_cast<int32_t>(clip.x2),
                    static_cast<int32_t>(clip.y2)};
    // In a render target the clip's units are already pixels. In the window they are scaled and
    // moved into the viewport.
    if (!renderTargetView) {
        area = KEngineRender::mapClipRectToViewport(
                clip, viewWidth, viewHeight,
                KPixelRect{viewportX, viewportY, viewportX + viewportWidth, viewportY + viewportHeight});
        // A narrow clip can shrink to no pixels when the viewport is smaller than the game, so the
        // result is tested again.
        if (area.isEmpty()) {
            clipEmpty = true;
            return;
        }
    }
    endScene();
    setViewportTo(area.left, area.top, area.getWidth(), area.getHeight());
    beginScene();
    const float clipWidth = clip.x2 - clip.x1;
    const float clipHeight = clip.y2 - clip.y1;
    KMatrix view;
    // Puts the clip's middle on the origin. With a game 800 wide and a clip from 100 to 300,
    // baseView has x = 100 at -300; adding -100 and then 400 - 100 brings it to -100, the left
    // edge of a projection 200 wide.
    KEngineRender::matrixMultiply(view, baseView, translation(-clip.x1, clip.y1));
    KEngineRender::matrixMultiply(
            view, view, translation(half(gameWidth) - clipWidth * 0.5f, clipHeight * 0.5f - half(gameHeight)));
    const platform::d3d::Matrix deviceProjection =
            viewToDevice(pixelProjection(clipWidth, clipHeight, area.getWidth(), area.getHeight()));
    const platform::d3d::Matrix deviceView = viewToDevice(view);
    device->SetTransform(platform::d3d::TransformState::projection, &deviceProjection);
    device->SetTransform(platform::d3d::TransformState::view, &deviceView);
}

void KWindowD3D9::beginTargetView(int32_t pictureWidth, int32_t pictureHeight, int32_t textureWidth,
                                  int32_t textureHeight, bool clear) {
    viewWidth = pictureWidth;
    viewHeight = pictureHeight;
    targetWidth = textureWidth;
    targetHeight = textureHeight;
    // Set before set2DView, which picks viewport and projection by this flag.
    renderTargetView = true;
    const std::array<float, 4> windowClear = clearColor;
    // The clear reads its colour from clearColor, so transparent black stands there for the length
    // of the call and the window's own colour is put back after it.
    clearColor = {0, 0, 0, 0};
    set2DView(0, 0, 0, 1, clear);
    clearColor = windowClear;
}

// The window's sizes and the flag come first: should a clip still be active, set2DView then
// restores the window's viewport and not the target's.
void KWindowD3D9::endTargetView() {
    viewWidth = targetWidth = gameWidth;
    viewHeight = targetHeight = gameHeight;
    renderTargetView = false;
    set2DView(0, 0, 0, 1, false);
}

void KWindowD3D9::enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) {
    if (!device) {
        return;
    }
    device->SetRenderState(platform::d3d::RenderState::zEnable, platform::d3d::kTrue);
    device->SetRenderState(platform::d3d::RenderState::zWriteEnable,
                           writeDepth ? platform::d3d::kTrue : platform::d3d::kFalse);
    // The value names the winding that is dropped: 1 clockwise, 2 counter-clockwise, anything else
    // draws both sides.
    const platform::d3d::Cull cull = cullMode == 1
                                             ? platform::d3d::Cull::cw
                                             : (cullMode == 2 ? platform::d3d::Cull::ccw : platform::d3d::Cull::none);
    device->SetRenderState(platform::d3d::RenderState::cullMode, static_cast<uint32_t>(cull));
    if (clearDepth) {
        // 1.0 is the farthest depth, so whatever is drawn next passes the test. The colours are
        // left alone.
        device->Clear(0, nullptr, platform::d3d::clear::zBuffer, 0, 1.0f, 0);
    }
}

// Type 0 is the projection, 1 the view, 2 the world; other values are ignored. baseView does not
// learn of these matrices, so the next set2DView replaces them.
void KWindowD3D9::setMatrix(int32_t type, const KMatrix& matrix) {
    if (!device) {
        return;
    }
    if (type == 0) {
        // The half-pixel offset goes in front of every projection given.
        KMatrix projection;
        // Applied before the given projection, so the half is in view units and not in viewport
        // pixels as in pixelProjection.
        KEngineRender::matrixMultiply(projection, translation(-0.5f, 0.5f), matrix);
        const platform::d3d::Matrix deviceProjection = viewToDevice(projection);
        device->SetTransform(platform::d3d::TransformState::projection, &deviceProjection);
    } else if (type == 1) {
        const platform::d3d::Matrix deviceView = viewToDevice(matrix);
        device->SetTransform(platform::d3d::TransformState::view, &deviceView);
    } else if (type == 2) {
        d3d.setWorld(matrix);
    }
}

void KWindowD3D9::setAmbientLight(float r, float g, float b, float a) {
    if (!device) {
        return;
    }
    device->SetRenderState(platform::d3d::RenderState::lighting, platform::d3d::kTrue);
    device->SetRenderState(platform::d3d::RenderState::ambient, KD3D9Pixels::packColor(r, g, b, a));
    // Puts a plain white material in place, so a colour from setMaterialColor lasts only when set
    // after this call.
    const platform::d3d::Material material = plainMaterial(white());
    device->SetMaterial(&material);
}

void KWindowD3D9::setLight(int32_t index, const KLight* light) {
    if (!device || index < 0 || index >= kViewLightCount) {
        return;
    }
    const auto slot = static_cast<uint32_t>(index);
    // Null switches the slot off. Lighting itself stays on for the other lights until disable3D.
    if (light == nullptr) {
        device->LightEnable(slot, false);
        return;
    }
    platform::d3d::Light record;
    record.type = light->type == KLight::directional ? platform::d3d::LightType::directional
                                                     : platform::d3d::LightType::point;
    record.diffuse = platform::d3d::ColorValue{light->diffuseR, light->diffuseG, light->diffuseB, light->diffuseA};
    record.specular = white();
    record.position = platform::d3d::Vector3{light->positionX, light->positionY, light->positionZ};
    // Direct3D takes the direction in which the light travels, the opposite of the one in KLight:
    // (0, 0, 1) is passed as (0, 0, -1).
    record.direction = platform::d3d::Vector3{-light->directionX, -light->directionY, -light->directionZ};
    // The largest range Direct3D 9 accepts, so that only the attenuation fades the light. Its
    // strength is 1 / (constant + linear * d + quadratic * d * d): with 1, 0 and 0.25 it is halved
    // at distance 2.
    record.range = std::sqrt(std::numeric_limits<float>::max());
    record.falloff = 1;
    record.attenuation0 = light->attenuationConstant;
    record.attenuation1 = light->attenuationLinear;
    record.attenuation2 = light->attenuationQuadratic;
    device->SetLight(slot, &record);
    device->LightEnable(slot, true);
    device->SetRenderState(platform::d3d::RenderState::lighting, platform::d3d::kTrue);
}

void KWindowD3D9::setMaterialColor(float r, float g, float b, float a) {
    if (!device) {
        return;
    }
    const platform::d3d::Material material = plainMaterial(platform::d3d::ColorValue{r, g, b, a});
    device->SetMaterial(&material);
}

// Takes back the states set by enable3D, the ambient light and the material. Lights stay enabled
// in their slots but have no effect while lighting is off.
void KWindowD3D9::disable3D() {
    if (!device) {
        return;
    }
    device->SetRenderState(platform::d3d::RenderState::zEnable, platform::d3d::kFalse);
    device->SetRenderState(platform::d3d::RenderState::zWriteEnable, platform::d3d::kFalse);
    device->SetRenderState(platform::d3d::RenderState::cullMode, static_cast<uint32_t>(platform::d3d::Cull::none));
    device->SetRenderState(platform::d3d::RenderState::lighting, platform::d3d::kFalse);
    device->SetRenderState(platform::d3d::RenderState::ambient, 0);
    const platform::d3d::Material material = plainMaterial(white());
    device->SetMaterial(&material);
}

void KWindowD3D9::setPixelShader(KPixelShader* shader) {
    // Stored before the checks, so the choice is remembered even when there is no device to take
    // it.
    pixelShader = shader;
    KWindowD3D9* const window = getCurrent();
    if (window == nullptr || !window->device) {
        return;
    }
    if (shader == nullptr) {
        // Null returns the device to its fixed-function pixel stage.
        window->device->SetPixelShader(nullptr);
        return;
    }
    const auto* const own = dynamic_cast<const KPixelShaderD3D9*>(shader);
    if (own != nullptr && own->getShader() != nullptr) {
        window->device->SetPixelShader(own->getShader());
    }
}

// Sets one register, which holds four floats, so value must point to at least four. The constant
// goes to the current window's device, as the shader does.
void KWindowD3D9::setPixelShaderConstant(int32_t reg, const float* value) {
    KWindowD3D9* const window = getCurrent();
    if (window == nullptr || !window->device || value == nullptr || reg < 0) {
        return;
    }
    window->device->SetPixelShaderConstantF(static_cast<uint32_t>(reg), value, 1);
}
