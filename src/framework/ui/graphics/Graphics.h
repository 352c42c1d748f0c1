#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/KMatrix.h"
#include "framework/ui/graphics/GraphicsState.h"
#include "framework/ui/graphics/Matrix3.h"
#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/graphics/RectD.h"
#include "framework/ui/graphics/ScanLineFill.h"
#include "framework/ui/graphics/Transform.h"
#include "framework/ui/graphics/TriVertex.h"

class KBatch;
class KGraphic;
class KTextFace;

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

    // Primitives draw on the target image's picture in the current colour; nothing is drawn
    // without a target picture or when the colour's alpha is 0 or less.
    //
    // A line from end to end, moved by the translation and cut to the clip rectangle: the pixels
    // from the one its start names to the one its end names, both included.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The outline as four lines through the corners (x, y) and (x + w, y + h): it covers w + 1 by
    // h + 1 pixels, closed, each pixel once (each side stops short of the next side's corner).
    virtual void DrawRectR(const Rect& rect);
    virtual void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The rectangle, moved by the translation truncated toward zero and cut to the clip.
    virtual void FillRectR(const Rect& rect);
    virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // FillRect in opaque black; the colour stays as it was.
    virtual void ClearRectR(const Rect& rect);
    virtual void ClearRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The polygon through the points in order, closed from the last back to the first, filled
    // row by row (even-odd) where pixel centres lie inside it.
    virtual void FillPolygon(const Point* points, int32_t count);

    // Text uses the font's face; nothing is drawn or measured without a font. Positions are the
    // top-left corner of the text.
    //
    // One line, unless it lies wholly outside the clip rectangle or is empty.
    virtual void DrawString(const std::u16string& text, int32_t x, int32_t y);
    // DrawStringJustified with colour markup on for the call: the width drawn.
    virtual int32_t DrawColorMarkupString(const std::u16string& text, int32_t x, int32_t y, uint32_t colour);
    // One line cut to the visible part of its box, which is the ascent high.
    virtual void DrawStringClipped(const std::u16string& text, int32_t x, int32_t y);
    // Draws (or only measures) length characters from start (to the end when length is negative
    // or reaches past it), left-aligned (-1), centred (0) or right-aligned (1) within width, and
    // answers the width. With colour markup on, "^RRGGBB^" switches the colour (hexadecimal red,
    // green and blue; the alpha stays), "^oldclr^" switches to the colour given (0xAARRGGBB; -1
    // for the current one), "^^" stands for '^', and a '^' with fewer than seven characters after
    // it ends the text. The last colour switched to stays set.
    virtual int32_t DrawStringJustified(const std::u16string& text, int32_t x, int32_t y, int32_t width,
                                        int32_t justification, bool draw, int32_t start, int32_t length,
                                        uint32_t colour);
    // Word-wrapped text between x and x + width, its lines lineSpacing apart (-1: the font's
    // ascent), aligned left (-1, or any value but 0 and 1), centred (0) or right (1). Answers the
    // height of the text plus the font's ascent. Drawn text starts at the top-left corner of the
    // part of its box inside the clip.
    virtual int32_t DrawWrappedText(const std::u16string& text, int32_t x, int32_t y, int32_t width,
                                    int32_t lineSpacing, int32_t justification, bool draw);
    // DrawWrappedText in the rectangle, dropping words from the end while the text is higher than
    // a rectangle of positive height. 0 for a rectangle of width 0.
    virtual int32_t DrawWrappedTextFit(const Rect& rect, const std::u16string& text, int32_t lineSpacing,
                                       int32_t justification, bool draw);
    virtual int32_t GetWrappedTextHeight(const std::u16string& text, int32_t width, int32_t lineSpacing,
                                         int32_t justification);
    virtual int32_t GetWrappedTextHeightR(const std::u16string& text, const Rect& rect, int32_t lineSpacing,
                                          int32_t justification);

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

    // Hears every draw, by any drawing context, of an image that stands in for a missing picture
    // (LarkImage::StandsInFor) when something of it shows: a draw the call makes wholly
    // transparent (tint alpha 0, or every triangle's alpha 0) or does not make at all is not heard.
    using StandInHook = std::function<void(const LarkImage& image)>;
    // Installs the hook (an empty one removes it) and returns the one it replaces.
    static StandInHook SetStandInHook(StandInHook hook);

    bool OwnsTarget() const { return ownedTarget != nullptr; }

    // The colour argument of DrawStringJustified that stands for the current colour.
    static constexpr uint32_t kCurrentColor = 0xFFFFFFFFu;

private:
    // The destination's bounds: its picture's size, or the application's screen.
    Rect DestinationBounds();
    // Tint, blend mode and filtering of the image's picture for the next draw.
    void PrepareImage(LarkImage* image, KGraphic* graphic) const;
    // The tint (the colour while tinting, else white) and blend mode of the next draw.
    void PrepareTint(KGraphic& graphic) const;
    // The rectangle moved by the translation, each part truncated toward zero.
    Rect Translated(const Rect& rect) const;
    // The picture primitives draw on, or null when nothing is to be drawn.
    KGraphic* PrimitiveGraphic();
    // The line in target pixels cut to the clip rectangle, drawn in the current colour; with
    // pointFiltering the picture's filtering is switched off first.
    void DrawClippedLine(KGraphic& graphic, float x1, float y1, float x2, float y2, bool pointFiltering) const;
    // The font's face, given the text colour and blend mode; null without a font or a face.
    KTextFace* PrepareTextFace();
    bool TranslationIsFinite() const;
    // The face, ready to draw a line of text whose box (the text's width, and the font's ascent
    // or height) meets the clip; the box's visible part goes to box. Null when nothing is drawn.
    KTextFace* PrepareLine(const std::u16string& text, int32_t x, int32_t y, bool ascentHigh, Rect& box);
    // A colour component 0-255 as the engine's 0-1.
    static float Unit(int32_t component) { return static_cast<float>(component) / 255.0f; }
    // The quad of DrawImageMatrix and DrawImageMatrixD; the source in image pixels.
    void DrawImageQuad(LarkImage* image, const Matrix3* matrix, double srcX, double srcY, double srcWidth,
                       double srcHeight, float x, float y);
    // The batch, made at the first call; null when the engine can make none.
    KBatch* GetBatch();
    // Tells the stand-in hook that the image was drawn, when it stands in for a missing picture.
    static void StandInDrawn(const LarkImage& image);
    // The tint makes images wholly transparent.
    bool TintHidesImages() const { return tintImages && color.alpha <= 0; }

    std::vector<GraphicsState> stateStack;
    std::unique_ptr<KBatch> batch;
    ScanLineFill polygonFill;
    std::unique_ptr<LarkImage> ownedTarget;
};

// The image the engine currently renders into on behalf of any drawing context; null is the window.
extern LarkImage* gCurrentTargetImage;

}  // namespace Lark
