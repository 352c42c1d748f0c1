#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/KMatrix.h"
#include "framework/ui/graphics/GraphicsState.h"
#include "framework/ui/graphics/Matrix3.h"
#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/graphics/RectD.h"
#include "framework/ui/graphics/Transform.h"
#include "framework/ui/graphics/TriVertex.h"

class KBatch;
class KGraphic;

namespace Lark {

// The drawing context of the widgets, boards and scene objects: the drawing state with a stack of
// saved states, and the route from every drawing call to the engine. Each call first brings the
// engine in line with the state (PrepareDraw: render target, world matrix, clip); image quads are
// then drawn at once, one engine call each, and textured triangles go through the context's batch.
//
// Positions are in the context's coordinates: the float translation is added to them. The clip
// rectangle is a scissor in target pixels that neither the translation nor any matrix moves.
// Calls with an unusable input (no image, an image without a picture or of size 0 x 0, a size
// that is not positive, positions that are not finite) draw nothing and report nothing.
class Graphics : public GraphicsState {
public:
    enum DrawMode : int32_t {
        DrawModeNormal = 0,
        DrawModeAdditive = 1,
    };

    // Something that builds a 4 x 4 world matrix on request.
    class TransformSource {
    public:
        virtual ~TransformSource() = default;
        virtual void BuildMatrix() = 0;
        // Valid after BuildMatrix.
        virtual const KMatrix& GetWorldMatrix() const = 0;
    };

    // Draws into the image when it has a picture (re-creating a lost render target first), else
    // to the window. The clip starts as the application's screen, whatever the destination.
    explicit Graphics(LarkImage* targetImage);
    // The other's whole state and destination, with an empty state stack; its batch is made at the
    // first textured-triangle call.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // Saves the whole state; PopState brings back the last saved one (nothing when none is saved).
    virtual void PushState();
    virtual void PopState();
    virtual void SetFont(LarkFont* newFont) { font = newFont; }
    virtual LarkFont* GetFont() { return font; }
    virtual void SetColor(const Color& newColor) { color = newColor; }
    virtual const Color& GetColor() { return color; }
    virtual void SetDrawMode(int32_t mode) { drawMode = mode; }
    virtual int32_t GetDrawMode() { return drawMode; }
    virtual void SetTintImages(bool enabled) { tintImages = enabled; }
    virtual bool GetTintImages() { return tintImages; }
    virtual void SetColorMarkup(bool enabled) { colorMarkup = enabled; }
    virtual bool GetColorMarkup() { return colorMarkup; }
    virtual void SetLinearFiltering(bool enabled) { linearFiltering = enabled; }
    virtual bool GetLinearFiltering() { return linearFiltering; }
    // Empties the transform stack, then pushes the source's matrix.
    virtual void SetTransform(TransformSource* source);
    // Empties the transform stack and loads the identity into the window at once.
    virtual void ClearTransforms();
    // Pushes the source's matrix times the current top: the source applies first.
    virtual void PushTransform(TransformSource* source);
    virtual void PopTransform();
    virtual void Translate(int32_t dx, int32_t dy);
    virtual void TranslateF(float dx, float dy);
    // The clip becomes the whole destination.
    virtual void ClearClipRect();
    // The rectangle, moved by the translation truncated toward zero, within the destination.
    virtual void SetClipRectR(const Rect& rect);
    virtual void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The current clip narrowed to the rectangle, moved as by SetClipRect.
    virtual void ClipRectR(const Rect& rect);
    virtual void ClipRect(int32_t x, int32_t y, int32_t w, int32_t h);

    // The whole image stretched into the rectangle.
    virtual void DrawImageStretched(LarkImage* image, int32_t x, int32_t y, int32_t w, int32_t h);
    // The source rectangle of the image scaled into the destination rectangle.
    virtual void DrawImageRectD(LarkImage* image, const RectD& dest, const RectD& src);
    virtual void DrawImageRect(LarkImage* image, const Rect& dest, const Rect& src);
    // The source rectangle unscaled with its top-left corner at (x, y); a source of odd width or
    // height lands half a pixel up or left.
    virtual void DrawImageSrc(LarkImage* image, int32_t x, int32_t y, const Rect& src);
    virtual void DrawImage(LarkImage* image, int32_t x, int32_t y);
    virtual void DrawImageSrcF(LarkImage* image, float x, float y, const Rect& src);
    virtual void DrawImageF(LarkImage* image, float x, float y);
    // The source rectangle as a frame over dest: corners a third of the source each way, unscaled;
    // edges stretched along their length; the centre stretched both ways.
    virtual void DrawNineSliceImage(const Rect& src, const Rect& dest, LarkImage* image);
    virtual void DrawNineSliceImageFull(const Rect& dest, LarkImage* image);
    // A cel of the image's grid.
    virtual void DrawImageFrameRect(LarkImage* image, const Rect& dest, int32_t column, int32_t row);
    virtual void DrawImageFrame(LarkImage* image, int32_t x, int32_t y, int32_t column, int32_t row);
    // The cel of the image's animation at that time.
    virtual void DrawImageAnim(LarkImage* image, int32_t x, int32_t y, int32_t time);
    // As DrawImageRect, flipped left to right when mirror is set.
    virtual void DrawImageMirror(LarkImage* image, const Rect& dest, const Rect& src, bool mirror);
    virtual void DrawImageMirrorAt(LarkImage* image, int32_t x, int32_t y, const Rect& src, bool mirror);
    virtual void DrawImageMirrorFull(LarkImage* image, int32_t x, int32_t y, bool mirror);
    // The source rectangle (the whole image when null) placed with its top-left corner at (x, y)
    // and turned by the angle (counter-clockwise on the screen) about (x + centreX, y + centreY).
    virtual void DrawImageRotated(LarkImage* image, int32_t x, int32_t y, float degrees, int32_t centreX,
                                  int32_t centreY, const Rect* src);
    // Turned about the middle of the source rectangle.
    virtual void DrawImageRotatedCentered(LarkImage* image, int32_t x, int32_t y, float degrees, const Rect* src);
    virtual void DrawImageRotatedF(LarkImage* image, float x, float y, float degrees, float centreX, float centreY,
                                   const Rect* src);
    virtual void DrawImageRotatedCenteredF(LarkImage* image, float x, float y, float degrees, const Rect* src);
    // The transform's origin is the middle of the source rectangle, placed at (x, y).
    virtual void DrawImageTransform(LarkImage* image, Transform* transform, const Rect& src, float x, float y);
    virtual void DrawImageTransformFull(LarkImage* image, Transform* transform, float x, float y);
    // Positions in target pixels (the translation is not added); the vertices' colours multiply
    // the image, whose alpha comes from the tint alone.
    virtual void DrawTriangleTex(LarkImage* image, const TriVertex& a, const TriVertex& b, const TriVertex& c);
    // As DrawTriangleTex, with each triangle's alpha from its first vertex; a triangle whose three
    // vertex alphas are all 0 is skipped. One batch for all of them.
    virtual void DrawTrianglesTex(LarkImage* image, const TriVertex triangles[][3], int32_t count);
    // The matrix (the identity when null) maps the source rectangle, centred on its own middle,
    // and (x, y) is added; dest takes no part. The source is cut at the image's right and bottom
    // edges, not at its left and top.
    virtual void DrawImageMatrixD(LarkImage* image, const Matrix3* matrix, const RectD& src, const RectD& dest, float x,
                                  float y);
    virtual void DrawImageMatrix(LarkImage* image, const Matrix3* matrix, const Rect& src, const Rect& dest, float x,
                                 float y);
    virtual void DrawImageMatrixSrc(LarkImage* image, const Matrix3* matrix, const Rect& src, float x, float y);
    virtual void DrawImageMatrixFull(LarkImage* image, const Matrix3* matrix, float x, float y);
    // Switches the engine's render target to this context's destination, then loads the world
    // matrix and the clip into the window (when there is an application with a window).
    virtual void PrepareDraw();

    // Ends the render target that drawing currently goes into, if any; drawing returns to the window.
    static void EndRenderTarget();

    bool OwnsTarget() const { return ownedTarget != nullptr; }

private:
    // The destination's bounds: its picture's size, or the application's screen.
    Rect DestinationBounds();
    // Tint, blend mode and filtering of the image's picture for the next draw.
    void PrepareImage(LarkImage* image, KGraphic* graphic) const;
    // The quad of DrawImageMatrix and DrawImageMatrixD; the source in image pixels.
    void DrawImageQuad(LarkImage* image, const Matrix3* matrix, double srcX, double srcY, double srcWidth,
                       double srcHeight, float x, float y);
    // The batch, made at the first call; null when the engine can make none.
    KBatch* GetBatch();

    std::vector<GraphicsState> stateStack;
    std::unique_ptr<KBatch> batch;
    std::unique_ptr<LarkImage> ownedTarget;
};

// The image the engine currently renders into on behalf of any drawing context; null is the window.
extern LarkImage* gCurrentTargetImage;

}  // namespace Lark
