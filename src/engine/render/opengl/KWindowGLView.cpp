/*
 * Sets a window's fixed-function OpenGL state: matrices, clip rectangle, depth, lights and
 * fragment program. Methods that change the transform, scissor test or viewport refresh a flag in
 * the shared KGlStateCache telling whether the view is a plain whole-pixel shift, and
 * getPixelPlacement gives an offset only while it holds. beginTargetView and endTargetView bracket
 * drawing into a texture: they swap the view size, viewport and vertical extent, and lay out the
 * view through set2DView.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/KEngineRender.h"
#include "engine/render/KLight.h"
#include "engine/render/opengl/KGlFunctions.h"
#include "engine/render/opengl/KGlStateCache.h"
#include "engine/render/opengl/KPixelShaderGL.h"
#include "engine/render/opengl/KWindowGL.h"

namespace {

constexpr int32_t kLightCount = 8;
// Views moved further than this many pixels are not taken as whole-pixel ones.
constexpr float kFarthestOffset = 1 << 24;

bool isWholeView(float value) {
    return std::isfinite(value) && value == std::floor(value);
}

int32_t truncateToPixels(float value) {
    // The clamped values lie within the view, so they fit.
    return static_cast<int32_t>(value);
}

}  // namespace

void KWindowGL::set2DView(float x, float y, float angle, float zoom, bool clear) {
    endClipRect();
    if (context == nullptr) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    gl.matrixMode(GL_PROJECTION);
    gl.loadIdentity();
    if (renderTargetView) {
        gl.ortho(0, viewWidth, viewHeight, 0, -100, 100);
    } else {
        gl.ortho(0, viewWidth, 0, viewHeight, -100, 100);
    }
    if (clear) {
        gl.clearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        gl.clear(GL_COLOR_BUFFER_BIT);
    }
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    if (!renderTargetView) {
        // GL applies the last call first: the view's centre moves to the origin, is scaled and
        // rotated there, then returns with the offset. Both halves divide alike, so an odd width
        // such as 801 (half 400) cancels exactly.
        gl.translatef(x + static_cast<float>(viewWidth / 2), y + static_cast<float>(viewHeight / 2), 0);
        gl.rotatef(angle, 0, 0, 1);
        gl.scalef(zoom, zoom, 1);
        gl.translatef(static_cast<float>(-(viewWidth / 2)), static_cast<float>(-(viewHeight / 2)), 0);
        // A pure whole-pixel shift is required: 3 and -2 are kept as offsets, 0.5 is not. The
        // distance limit keeps the casts within int32_t.
        pixelTransform = angle == 0 && zoom == 1 && isWholeView(x) && isWholeView(y) &&
                         std::abs(x) <= kFarthestOffset && std::abs(y) <= kFarthestOffset;
        pixelOffsetX = pixelTransform ? static_cast<int32_t>(x) : 0;
        pixelOffsetY = pixelTransform ? static_cast<int32_t>(y) : 0;
        updatePixelView();
        return;
    }
    pixelTransform = false;
    updatePixelView();
    // With no offset, angle 0 and zoom 1 the y steps add up to viewHeight: for a 256-high target
    // and a 600-high game, -344 + 300 - 300 + 600 = 256. Model y = 0 then lands on the
    // projection's bottom edge.
    gl.translatef(0, static_cast<float>(viewHeight - gameHeight), 0);
    gl.translatef(x, y, 0);
    gl.translatef(static_cast<float>(gameWidth / 2), static_cast<float>(gameHeight / 2), 0);
    gl.rotatef(angle, 0, 0, 1);
    gl.scalef(zoom, zoom, 1);
    gl.translatef(static_cast<float>(-(gameWidth / 2)), static_cast<float>(-(gameHeight / 2)), 0);
    gl.translatef(0, static_cast<float>(gameHeight), 0);
}

// Applies the matrix about y = extent instead of y = 0: with an extent of 600 and a matrix
// doubling y, 590 becomes -10, then -20, then 580. The projection is left alone.
void KWindowGL::setWorldMatrix(const KMatrix& matrix) {
    if (context == nullptr) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    const float extent = KGlStateCache::get().getVerticalExtent();
    pixelTransform = false;
    updatePixelView();
    gl.matrixMode(GL_MODELVIEW);
    gl.loadIdentity();
    if (renderTargetView) {
        gl.translatef(0, static_cast<float>(viewHeight), 0);
    }
    gl.translatef(0, extent, 0);
    gl.multMatrixf(matrix.data());
    gl.translatef(0, -extent, 0);
}

void KWindowGL::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
    if (context == nullptr) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    if (enable) {
        const KClipRect clip = KEngineRender::clampClipRect(x1, y1, x2, y2, static_cast<float>(viewWidth),
                                                            static_cast<float>(viewHeight));
        if (renderTargetView) {
            // Inside a target the rows run as the game's, in target pixels.
            const int32_t left = truncateToPixels(clip.x1);
            const int32_t top = truncateToPixels(clip.y1);
            // Truncated edges are subtracted, not the difference truncated: 10.6 to 20.4 gives 20
            // - 10 = 10. glScissor rejects negative sizes, hence the floor of 0.
            const int32_t width = clip.isEmpty() ? 0 : std::max(truncateToPixels(clip.x2) - left, 0);
            const int32_t height = clip.isEmpty() ? 0 : std::max(truncateToPixels(clip.y2) - top, 0);
            gl.scissor(left, top, width, height);
        } else {
            // Mapped rows count down from the viewport's top, but glScissor counts up from the
            // window's bottom: with viewportY 0, height 600 and mapped.bottom 150, the box starts
            // at 450.
            const KPixelRect viewport{viewportX, 0, viewportX + viewportWidth, viewportHeight};
            const KPixelRect mapped = KEngineRender::mapClipRectToViewport(clip, gameWidth, gameHeight, viewport);
            gl.scissor(mapped.left, viewportY + viewportHeight - mapped.bottom, mapped.getWidth(), mapped.getHeight());
        }
        clipActive = true;
        setScissorTest(true);
        return;
    }
    if (!clipActive) {
        return;
    }
    // glClear ignores the viewport, so a scaled window keeps the scissor box on it; without that,
    // a clear would fill the whole window.
    if (scaled) {
        gl.scissor(viewportX, viewportY, viewportWidth, viewportHeight);
        setScissorTest(true);
    } else {
        setScissorTest(false);
    }
    clipActive = false;
}

// Keeps GL's switch and its copy scissorTest in step; updatePixelView reads the copy, so switching
// the test directly would leave the pixel-view flag stale.
void KWindowGL::setScissorTest(bool on) {
    const KGlFunctions& gl = KGlFunctions::get();
    if (on) {
        gl.enable(GL_SCISSOR_TEST);
    } else {
        gl.disable(GL_SCISSOR_TEST);
    }
    scissorTest = on;
    updatePixelView();
}

// updatePixelView does not look at the shader or 3D mode, so both are tested here along with the
// cached flag.
std::optional<KGlPixelPlacement> KWindowGL::getPixelPlacement() const {
    const KGlStateCache& cache = KGlStateCache::get();
    const float extent = cache.getVerticalExtent();
    if (context == nullptr || !cache.isPixelView() || pixelShader != nullptr || threeD || !isWholeView(extent)) {
        return std::nullopt;
    }
    KGlPixelPlacement placement;
    placement.originX = viewportX + pixelOffsetX;
    placement.originTop = viewportY + static_cast<int32_t>(extent) + pixelOffsetY;
    placement.viewportX = viewportX;
    placement.viewportY = viewportY;
    placement.viewportWidth = viewportWidth;
    placement.viewportHeight = viewportHeight;
    return placement;
}

// Call after changing any field read here. Equal viewport and view sizes make one unit one pixel;
// an 800-wide view in a 1600-wide viewport would double offsets.
void KWindowGL::updatePixelView() {
    KGlStateCache::get().setPixelView(pixelTransform && !renderTargetView && !scaled && !scissorTest &&
                                      viewportWidth == viewWidth && viewportHeight == viewHeight);
}

void KWindowGL::enable3D(bool clearDepth, bool writeDepth, int32_t cullMode) {
    if (context == nullptr) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    threeD = true;
    gl.enable(GL_DEPTH_TEST);
    gl.depthMask(writeDepth ? GL_TRUE : GL_FALSE);
    KGlStateCache::get().setDepthWrites(writeDepth);
    // With GL's default of culling back faces, 1 keeps clockwise triangles and 2 counter-clockwise
    // ones; values other than 0, 1 and 2 leave culling as it was.
    if (cullMode == 1 || cullMode == 2) {
        gl.enable(GL_CULL_FACE);
        gl.frontFace(cullMode == 1 ? GL_CW : GL_CCW);
    } else if (cullMode == 0) {
        gl.disable(GL_CULL_FACE);
    }
    gl.clearDepth(1);
    if (clearDepth) {
        gl.clear(GL_DEPTH_BUFFER_BIT);
    }
    setScissorTest(false);
    gl.hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// Type 0 is projection, 1 view, 2 model. GL has no separate view matrix, so types 0 and 1 are
// stored and their product is reloaded into GL_PROJECTION when either changes.
void KWindowGL::setMatrix(int32_t type, const KMatrix& matrix) {
    if (context == nullptr || type < 0 || type > 2) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    pixelTransform = false;
    updatePixelView();
    if (type == 2) {
        gl.matrixMode(GL_MODELVIEW);
        gl.loadMatrixf(matrix.data());
        return;
    }
    (type == 0 ? projection : view) = matrix;
    gl.matrixMode(GL_PROJECTION);
    gl.loadMatrixf(projection.data());
    gl.multMatrixf(view.data());
    gl.matrixMode(GL_MODELVIEW);
}

void KWindowGL::setAmbientLight(float r, float g, float b, float a) {
    if (context == nullptr) {
        return;
    }
    const GLfloat color[4] = {r, g, b, a};
    KGlFunctions::get().lightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
}

void KWindowGL::setLight(int32_t index, const KLight* light) {
    if (context == nullptr || index < 0 || index >= kLightCount) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    const GLenum name = GL_LIGHT0 + static_cast<GLenum>(index);
    if (light == nullptr) {
        gl.disable(name);
        return;
    }
    // GL transforms a light's position by the model matrix current at the call; the identity takes
    // it as given, and the pop restores what setMatrix loaded.
    gl.matrixMode(GL_MODELVIEW);
    gl.pushMatrix();
    gl.loadIdentity();
    const GLfloat ambient[4] = {0, 0, 0, 0};
    const GLfloat diffuse[4] = {light->diffuseR, light->diffuseG, light->diffuseB, light->diffuseA};
    const GLfloat specular[4] = {1, 1, 1, 1};
    const bool directional = light->type == KLight::directional;
    // A fourth component of 0 marks a direction, for which GL ignores the attenuation below; 1
    // marks a point.
    const GLfloat position[4] = {directional ? light->directionX : light->positionX,
                                 directional ? light->directionY : light->positionY,
                                 directional ? light->directionZ : light->positionZ, directional ? 0.0f : 1.0f};
    gl.lightfv(name, GL_AMBIENT, ambient);
    gl.lightfv(name, GL_DIFFUSE, diffuse);
    gl.lightfv(name, GL_SPECULAR, specular);
    gl.lightfv(name, GL_POSITION, position);
    gl.lightf(name, GL_CONSTANT_ATTENUATION, light->attenuationConstant);
    gl.lightf(name, GL_LINEAR_ATTENUATION, light->attenuationLinear);
    gl.lightf(name, GL_QUADRATIC_ATTENUATION, light->attenuationQuadratic);
    const GLfloat white[4] = {1, 1, 1, 1};
    // Overwrites the colour from setMaterialColor, so that one must be called after setLight.
    gl.materialfv(GL_FRONT, GL_AMBIENT, white);
    gl.materialfv(GL_FRONT, GL_DIFFUSE, white);
    gl.enable(name);
    gl.enable(GL_LIGHTING);
    gl.popMatrix();
}

void KWindowGL::setMaterialColor(float r, float g, float b, float a) {
    if (context == nullptr) {
        return;
    }
    const GLfloat color[4] = {r, g, b, a};
    KGlFunctions::get().materialfv(GL_FRONT, GL_DIFFUSE, color);
}

// Each light keeps its own enable bit: idle while GL_LIGHTING is off, it shines again once a later
// setLight turns lighting on.
void KWindowGL::disable3D() {
    if (context == nullptr) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    threeD = false;
    gl.disable(GL_LIGHTING);
    gl.disable(GL_COLOR_MATERIAL);
    gl.disable(GL_DEPTH_TEST);
    gl.disable(GL_CULL_FACE);
    gl.depthMask(GL_FALSE);
    KGlStateCache::get().setDepthWrites(false);
    const GLfloat none[4] = {0, 0, 0, 0};
    gl.lightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

void KWindowGL::setPixelShader(KPixelShader* shader) {
    pixelShader = shader;
    if (context == nullptr || !capabilities.pixelShaders) {
        return;
    }
    const KGlFunctions& gl = KGlFunctions::get();
    if (shader == nullptr) {
        gl.disable(GL_FRAGMENT_PROGRAM_ARB);
        KGlStateCache::get().setFragmentProgram(false);
        return;
    }
    // A shader of another back end carries no program of this context.
    const auto* const program = dynamic_cast<const KPixelShaderGL*>(shader);
    if (program != nullptr && program->getProgram() != KPixelShaderGL::noProgram) {
        gl.bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(program->getProgram()));
        gl.enable(GL_FRAGMENT_PROGRAM_ARB);
        KGlStateCache::get().setFragmentProgram(true);
    }
}

void KWindowGL::setPixelShaderConstant(int32_t reg, const float* value) {
    if (auto* const program = dynamic_cast<KPixelShaderGL*>(pixelShader)) {
        program->setConstant(reg, value);
    }
}

void KWindowGL::clientResized() {
    KWindowBase::clientResized();
    viewportX = 0;
    viewportY = 0;
    viewportWidth = clientWidth;
    viewportHeight = clientHeight;
    updatePixelView();
    // Inside a render target the window's viewport comes back when the target ends.
    if (context != nullptr && !renderTargetView) {
        // Quads still queued belong to the old viewport, so they are drawn before it changes.
        KGlStateCache::get().drawQueuedQuads();
        KGlFunctions::get().viewport(viewportX, viewportY, viewportWidth, viewportHeight);
    }
}

// The size and renderTargetView are set before set2DView, which reads them to choose the layout.
void KWindowGL::beginTargetView(int32_t textureWidth, int32_t textureHeight, bool clear) {
    const KGlFunctions& gl = KGlFunctions::get();
    viewWidth = textureWidth;
    viewHeight = textureHeight;
    renderTargetView = true;
    const std::array<float, 4> windowClear = clearColor;
    clearColor = {0, 0, 0, 0};
    gl.viewport(0, 0, textureWidth, textureHeight);
    // The clip is dropped by hand because setClipRect, when disabling in a scaled window, would
    // turn the scissor on at the window's viewport and cut the target.
    clipActive = false;
    setScissorTest(false);
    set2DView(0, 0, 0, 1, clear);
    clearColor = windowClear;
    KGlStateCache::get().setVerticalExtent(0);
}

// Also applies a viewport that clientResized only stored while the target was active. The last
// call passes no clear, so the window keeps its picture.
void KWindowGL::endTargetView() {
    const KGlFunctions& gl = KGlFunctions::get();
    renderTargetView = false;
    viewWidth = gameWidth;
    viewHeight = gameHeight;
    KGlStateCache::get().setVerticalExtent(static_cast<float>(gameHeight));
    gl.viewport(viewportX, viewportY, viewportWidth, viewportHeight);
    clipActive = false;
    if (scaled) {
        gl.scissor(viewportX, viewportY, viewportWidth, viewportHeight);
        setScissorTest(true);
    } else {
        setScissorTest(false);
    }
    set2DView(0, 0, 0, 1, false);
}
