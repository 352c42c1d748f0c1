/*
 * Draws one scene object for one layer of the scene. Draw first decides whether the object belongs
 * to this pass, then hands it to a single path, tested in a fixed order: video, scrolling picture,
 * particle emitter, animated mesh, and last a plain image under a transform. The paths share the
 * object's alpha, tint and scale, the global scene scale, and the state of Graphics (draw mode,
 * tinting, colour, filtering), which stays set between calls, so its order relative to the draw
 * calls matters. DrawDirect enters the same path for objects that are otherwise left to their
 * owner.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/video/KVideo.h"
#include "engine/render/KGraphic.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

namespace {

// A video reads at most one frame per this many seconds of drawing.
constexpr float kVideoFrameTime = 0.04f;
// The fixed point of scene scaling: an object exactly here does not move when gSceneScale changes.
constexpr float kScreenCentreX = 512;
constexpr float kScreenCentreY = 384;

// A colour component for the drawing colour: whole, and within 0..255.
int32_t Component(float value) {
    // The fraction goes before the range is applied, so 254.9 gives 254, 300 gives 255 and -3
    // gives 0.
    return std::clamp(TruncateToInt(value), 0, 255);
}

// The given alpha replaces the colour's own, so a caller that wants the tint's alpha to count has
// to multiply it in first.
Color WithAlpha(const Color& colour, float alpha) {
    return Color(colour.red, colour.green, colour.blue, Component(alpha));
}

CFloatPoint Truncated(const CFloatPoint& point) {
    return {std::trunc(point.x), std::trunc(point.y)};
}

}  // namespace

// Cels are numbered from 0 along each row, then down. On a 400x200 sheet at (0, 0) with 4 columns
// and 2 rows, cel 5.7 becomes 5, which is column 1 of row 1: {100, 100, 100, 100}.
Rect CDrawableObject::CelRect(const CImageInfo& image, float cel) {
    // Widened to 64 bits so that the product of two large counts cannot overflow.
    const int64_t cels = int64_t{image.columns} * image.rows;
    // Also keeps zero columns or rows away from the divisions below; a picture without a real grid
    // is used whole.
    if (image.columns <= 0 || image.rows <= 0 || cels <= 1) {
        return image.sourceRect;
    }
    // A cel past the grid shows the last one.
    const int64_t c = std::clamp<int64_t>(TruncateToInt(cel), 0, cels - 1);
    // Whole division: with 4 columns, a width of 403 gives cels of 100, and the last 3 pixels
    // belong to no cel.
    const int32_t w = image.sourceRect.width / image.columns;
    const int32_t h = image.sourceRect.height / image.rows;
    return {ClampToInt(image.sourceRect.x + (c % image.columns) * w),
            ClampToInt(image.sourceRect.y + (c / image.columns) * h), w, h};
}

// Gives the extra shift that spreads objects away from the screen centre as the scene grows. At a
// scale of 1.5 an object at x = 712 is 200 from the centre and moves by 200 * 0.5 = 100 more. The
// shift is zero for objects that ignore the scene scale.
CFloatPoint CDrawableObject::SceneScaleMove() const {
    if (!scalesWithScene || (gSceneScale.x == 1 && gSceneScale.y == 1)) {
        return {};
    }
    const CFloatPoint position = GetPosition();
    return {(position.x - kScreenCentreX) * (gSceneScale.x - 1), (position.y - kScreenCentreY) * (gSceneScale.y - 1)};
}

CBaseBoard* CDrawableObject::CurrentBoard() const {
    return gGameApp != nullptr ? gGameApp->GetBoard() : nullptr;
}

// Draw refuses an object marked drawnByOwner, so the mark is lifted for this one call and then put
// back as it was. Passing the object's own renderQueue makes the layer test succeed, and the scene
// alpha is full.
bool CDrawableObject::DrawDirect(Graphics* g, CBaseBoard* drawBoard) {
    const bool ownerDrawn = drawnByOwner;
    drawnByOwner = false;
    const bool drawn = Draw(g, renderQueue, drawBoard, 1.0f);
    drawnByOwner = ownerDrawn;
    return drawn;
}

// Returns true when the object has been dealt with in this layer, even if nothing became visible,
// and false when it is hidden, delayed, on another layer or left to its owner. sceneAlpha is a
// fraction, where 1 is full, while the object's alpha runs to 255.
bool CDrawableObject::Draw(Graphics* g, int32_t layer, CBaseBoard* drawBoard, float sceneAlpha) {
    if (hidden) {
        // Hiding the object does not hide its particles: the emitter is still moved and rendered
        // in the object's layer. This comes before the delay and owner tests, so they do not hold
        // it back, and the result is still false.
        if (emitter != nullptr && layer == renderQueue) {
            const CFloatPoint place = GetDrawPosition(true);
            PlaceEmitter(place.x, place.y, true);
            emitter->render(alpha * sceneAlpha / 255);
        }
        return false;
    }
    if (showDelay > 0 || layer != renderQueue || drawnByOwner) {
        return false;
    }
    // The board may draw the object in its own way, in which case nothing below runs. Without a
    // drawBoard the object simply draws itself.
    if (askBoardFirst && drawBoard != nullptr && drawBoard->DrawObjectOverride(g, this)) {
        return true;
    }
    // LoadMedia creates no emitter for a deferred one and leaves only the placeholder in
    // mainImage, which would be drawn as a picture if this did not stop here.
    if (emitterDeferred) {
        return true;
    }
    // The application's current board, which need not be the drawBoard passed in, and is null
    // while there is no application.
    CBaseBoard* const current = CurrentBoard();
    if (needPredrawPersons && current != nullptr) {
        current->PredrawPersons(g, drawBoard);
    }
    g->SetDrawMode(blendMode);
    if (video != nullptr) {
        DrawVideo(g);
        return true;
    }
    // An offset on either axis is enough. With both at exactly 0 the picture needs no wrapping and
    // goes on to the paths below.
    if (scrollU != 0 || scrollV != 0) {
        DrawScrolling(g, sceneAlpha);
        return true;
    }

    // Scale, then rotation, then translation: the object is sized and turned about its own origin
    // before it is moved into place, so its angle does not swing it around the screen.
    Transform transform;
    const CFloatPoint objectScale = GetScale();
    const float sceneX = scalesWithScene ? gSceneScale.x : 1;
    const float sceneY = scalesWithScene ? gSceneScale.y : 1;
    transform.Scale(objectScale.x * sceneX, objectScale.y * sceneY);
    const float objectAngle = GetAngle();
    if (objectAngle != 0) {
        transform.RotateDeg(objectAngle);
        if (emitter != nullptr && emitterFollowsAngle) {
            emitter->setDirection(objectAngle);
        }
    }
    const CFloatPoint sceneMove = SceneScaleMove();
    CFloatPoint place = GetDrawPosition(true);
    place.x += sceneMove.x;
    place.y += sceneMove.y;
    bool filtering = true;
    // Decides between whole-pixel and smooth placement. A resting picture is cut to whole pixels
    // and drawn unfiltered, so x = 100.7 becomes 100 and the image stays sharp. A scaled or shaken
    // scene keeps the fraction and the filter, as whole steps would show as jitter.
    if (scalesWithScene && (gSceneScale.x != 1 || gSceneScale.y != 1 || gScreenShake.x != 0 || gScreenShake.y != 0)) {
        filtering = true;
    } else if (animation == nullptr) {
        if (!smoothPosition && objectAngle == 0 && objectScale.x == 1 && objectScale.y == 1) {
            place = Truncated(place);
            filtering = false;
        }
    } else if (!smoothAnimation && !smoothPosition) {
        place = Truncated(place);
        filtering = false;
    } else {
        // A smoothly moving animation keeps its fractional place. Filtering is dropped only once
        // it is static, or finished with finishedAnimationUnfiltered set.
        filtering = !((animation->IsFinished() && finishedAnimationUnfiltered) || animation->IsStatic());
    }
    g->SetLinearFiltering(filtering);
    transform.Translate(place.x, place.y);

    if (emitter != nullptr) {
        // Particles are filtered whatever was chosen above for the picture.
        g->SetLinearFiltering(true);
        if (emitterFollowsObject) {
            PlaceEmitter(place.x, place.y, emitterKeepsParticles);
        }
        emitter->render(alpha * sceneAlpha / 255);
        return true;
    }
    // A mesh brings its own vertices, so the transform built above is not used; the scene shift is
    // passed on separately for that reason.
    if (animation != nullptr && animation->HasMesh()) {
        DrawMesh(g, sceneAlpha, sceneMove);
        return true;
    }
    DrawImage(g, transform, sceneAlpha);
    if (tint != Color::White) {
        g->SetTintImages(false);
    }
    // Only plain images get this far; videos, scrolling pictures, emitters and meshes have already
    // returned, so the board is not told about them here.
    if (notifyBoardAfterDrawing && current != nullptr) {
        current->AfterObjectDrawn(g, this);
    }
    return true;
}

// Reads a new frame when one is due and stretches the current one around the object's centre.
void CDrawableObject::DrawVideo(Graphics* g) {
    // At most one frame is read per draw, and the surplus time is dropped: a timer of 0.1 still
    // gives one frame, so slow drawing stretches the video instead of skipping frames.
    if (videoTimer > kVideoFrameTime) {
        videoTimer = 0;
        video->readFrame();
        // The read that meets the end is followed at once by a rewind and another read, so a
        // looped video has its first frame ready for this same draw.
        if (video->isEndReached() && looped) {
            video->rewind();
            video->readFrame();
        }
    }
    g->SetLinearFiltering(false);
    // Replaces the object's blendMode that Draw has just set, so videos are blended normally.
    g->SetDrawMode(Graphics::DrawModeNormal);
    KGraphic* const picture = video->getGraphic();
    if (!video->hasFrame() || picture == nullptr) {
        return;
    }
    const CFloatPoint objectScale = GetScale();
    const float width = video->getFrameWidth();
    const float height = video->getFrameHeight();
    // center is the middle of the scaled frame. With center.x = 400, a width of 320 and a scale of
    // 0.5, the left edge is 400 - 80 = 320 and the right edge 320 + 160 = 480.
    const float x = center.x - width * objectScale.x / 2;
    const float y = center.y - height * objectScale.y / 2;
    g->PrepareDraw();
    picture->drawStretched(0, 0, width, height, x, y, x + width * objectScale.x, y + height * objectScale.y, 1.0f,
                           GetAngle(), false, false, 0, 0);
}

// Draws the same triangles in up to three passes: the picture, the hover glow from overImage, and
// the additive highlight. Colour is set on the animation as well as on g, because the vertices are
// fetched from the animation for each pass.
void CDrawableObject::DrawMesh(Graphics* g, float sceneAlpha, const CFloatPoint& sceneMove) {
    LarkImage* const picture = GetCurrentImage().image;
    const float factor = animation->GetAlpha();
    // alpha carries the 0..255 range here and the other two act as fractions: 0.5 * 200 * 1 gives
    // 100.
    const int32_t meshAlpha = Component(factor * alpha * sceneAlpha);
    const int32_t triangles = animation->GetTriangleCount();
    animation->SetColor(Color(255, 255, 255, meshAlpha));
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, meshAlpha));
    // The translation of g and the scene shift are both handed to the mesh as one offset, which
    // holds for every pass below.
    const bool offset = g->translateX != 0 || g->translateY != 0 || sceneMove.x != 0 || sceneMove.y != 0;
    if (offset) {
        animation->SetMeshOffset(g->translateX + sceneMove.x, g->translateY + sceneMove.y);
    }
    g->DrawTrianglesTex(picture, animation->GetVertices(), triangles);
    g->SetTintImages(false);
    if (overImage.image != nullptr && hoverGlow > 0) {
        // hoverGlow and alpha both run to 255, so one 255 is divided out: a glow of 128 on an
        // opaque object stays 128.
        const int32_t glowAlpha = Component(hoverGlow * sceneAlpha * alpha / 255);
        animation->SetColor(Color(255, 255, 255, glowAlpha));
        g->SetColor(Color(255, 255, 255, glowAlpha));
        g->SetTintImages(true);
        g->DrawTrianglesTex(overImage.image, animation->GetVertices(), triangles);
        g->SetTintImages(false);
    }
    if (highlight > 0) {
        g->SetDrawMode(Graphics::DrawModeAdditive);
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, Component(sceneAlpha * alpha * highlight)));
        if (highlightImage.image == nullptr) {
            animation->SetColor(Color(255, 255, 255, Component(factor * sceneAlpha * highlight * alpha / 255)));
            g->DrawTrianglesTex(picture, animation->GetVertices(), triangles);
        }
        g->SetDrawMode(Graphics::DrawModeNormal);
        g->SetTintImages(false);
    }
    // The offset lives in the animation, which outlasts this call. Left in place, it would still
    // apply on a later draw that needs none, since the setting above is then skipped.
    if (offset) {
        animation->SetMeshOffset(0, 0);
    }
}

// Stacks up to four layers under one transform: the current image, its highlight, the outgoing
// picture of a cross-fade, and the hover glow. Each later layer covers or brightens the earlier
// ones.
void CDrawableObject::DrawImage(Graphics* g, Transform& transform, float sceneAlpha) {
    const CImageInfo& image = GetCurrentImage();
    const Rect source = CelRect(image, currentCel);
    const bool crossFading = animation == nullptr && previousImage.image != nullptr;
    // The new picture gains strength as the old one loses it: at crossFadeAlpha 255 it is
    // invisible, at 51 it has 204 / 255 = 0.8 of its strength.
    const float fade = previousImage.image != nullptr ? (255 - crossFadeAlpha) / 255 : 1.0f;
    const float factor = animation != nullptr ? animation->GetAlpha() : 1.0f;
    // The tint's alpha supplies the 0..255 range and the rest are fractions: 200 with a scene
    // alpha of 0.5 and a fade of 0.8 gives 80.
    const float effectiveAlpha = static_cast<float>(tint.alpha);
    g->SetTintImages(true);
    g->SetColor(WithAlpha(tint, factor * sceneAlpha * effectiveAlpha * fade));
    g->DrawImageTransform(image.image, &transform, source, 0, 0);

    if (highlight > 0) {
        g->SetDrawMode(Graphics::DrawModeAdditive);
        g->SetTintImages(true);
        const float highlightAlpha =
                animation == nullptr ? highlight * sceneAlpha * effectiveAlpha / 255 : highlight * factor * sceneAlpha;
        g->SetColor(Color(255, 255, 255, Component(highlightAlpha)));
        // A separate highlight picture is shown whole. Without one, the same cel is added over
        // itself, which brightens it.
        if (highlightImage.image != nullptr) {
            g->DrawImageTransformFull(highlightImage.image, &transform, 0, 0);
        } else {
            g->DrawImageTransform(image.image, &transform, source, 0, 0);
        }
        g->SetDrawMode(Graphics::DrawModeNormal);
        g->SetTintImages(false);
    }
    if (crossFading) {
        // The outgoing picture may have fewer cels than currentCel has reached; it then holds its
        // last one. An empty grid gives 0 rather than -1.
        const int64_t cels = int64_t{previousImage.columns} * previousImage.rows;
        const float lastCel = static_cast<float>(std::max<int64_t>(cels - 1, 0));
        g->SetTintImages(true);
        g->SetColor(WithAlpha(tint, crossFadeAlpha * sceneAlpha));
        g->DrawImageTransform(previousImage.image, &transform, CelRect(previousImage, std::min(currentCel, lastCel)), 0,
                              0);
    }
    if (overImage.image != nullptr && hoverGlow > 0) {
        g->SetTintImages(true);
        g->SetColor(WithAlpha(tint, hoverGlow * factor * sceneAlpha * alpha / 255));
        g->DrawImageTransform(overImage.image, &transform, CelRect(overImage, currentCel), 0, 0);
    }
}

// Shows the picture wrapped around by scrollU and scrollV, as up to four pieces that together fill
// the picture's usual rectangle.
void CDrawableObject::DrawScrolling(Graphics* g, float sceneAlpha) {
    LarkImage* const picture = mainImage.image;
    if (picture == nullptr) {
        return;
    }
    const float width = static_cast<float>(mainImage.sourceRect.width);
    const float height = static_cast<float>(mainImage.sourceRect.height);
    const float sx = scalesWithScene ? gSceneScale.x : 1;
    const float sy = scalesWithScene ? gSceneScale.y : 1;
    const CFloatPoint sceneMove = SceneScaleMove();
    CFloatPoint place = GetDrawPosition(true);
    const float left = place.x + sceneMove.x - width * gSceneScale.x / 2;
    const float top = place.y + sceneMove.y - height * gSceneScale.y / 2;
    g->SetLinearFiltering(true);
    const Color colour = WithAlpha(tint, static_cast<float>(tint.alpha) * sceneAlpha);
    g->SetColor(colour);
    g->SetTintImages(colour != Color::White);
    // The source splits at (1 - u) W and (1 - v) H; its far part is shown first, and the piece
    // that continues it starts a pixel early so that the seam is covered.
    const float splitX = std::trunc((1 - scrollU) * width);
    const float splitY = std::trunc((1 - scrollV) * height);
    const float originX = static_cast<float>(mainImage.sourceRect.x);
    const float originY = static_cast<float>(mainImage.sourceRect.y);
    // Pairs of source start and length, in the order shown. With a width of 200, scrollU 0.25 and
    // an origin of 0, splitX is 150: first {150, 50}, then {0, 150}. The lengths add up to the
    // full width, so nothing is lost or repeated.
    const float columns[2][2] = {{originX + splitX, width - splitX}, {originX, splitX}};
    const float rows[2][2] = {{originY + splitY, height - splitY}, {originY, splitY}};
    float destY = top;
    for (int32_t row = 0; row < 2; ++row) {
        // There is a seam only if the first piece has a size. When it is empty the second piece
        // starts the picture, and an early pixel would stick out past its edge.
        const float overlapY = row == 1 && rows[0][1] > 0 ? 1 : 0;
        float destX = left;
        for (int32_t column = 0; column < 2; ++column) {
            const float overlapX = column == 1 && columns[0][1] > 0 ? 1 : 0;
            const float sourceWidth = columns[column][1];
            const float sourceHeight = rows[row][1];
            if (sourceWidth > 0 && sourceHeight > 0) {
                // The piece starts a pixel early and is a pixel longer, so at scale 1 its far edge
                // stays put: in the example above it starts at 49 and, 151 wide, still ends at
                // 200.
                DrawImagePart(g, picture, columns[column][0], rows[row][0], sourceWidth, sourceHeight, destX - overlapX,
                              destY - overlapY, (sourceWidth + overlapX) * sx, (sourceHeight + overlapY) * sy);
            }
            // Advances by the size without the overlap, which keeps the extra pixel from shifting
            // what follows.
            destX += sourceWidth * sx;
        }
        destY += rows[row][1] * sy;
    }
}

// Draws one source rectangle as two triangles, turning each corner by hand. The pivot is the
// object's draw position and not the middle of the piece, so the pieces of a scrolling picture
// turn together as one.
void CDrawableObject::DrawImagePart(Graphics* g, LarkImage* picture, float sourceX, float sourceY, float sourceWidth,
                                    float sourceHeight, float destX, float destY, float destWidth, float destHeight) {
    const float pictureWidth = static_cast<float>(picture->GetWidth());
    const float pictureHeight = static_cast<float>(picture->GetHeight());
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return;
    }
    Transform turn;
    turn.RotateDeg(GetAngle());
    const Matrix3& matrix = *turn.GetMatrix();
    const CFloatPoint pivot = GetDrawPosition(true);
    const auto corner = [&](float x, float y, float u, float v) {
        const float offset[2] = {x - pivot.x, y - pivot.y};
        float turned[2];
        matrix.TransformPoint(turned, offset);
        TriVertex vertex;
        vertex.x = turned[0] + pivot.x;
        vertex.y = turned[1] + pivot.y;
        // Texture coordinates are fractions of the whole picture: a source x of 150 in a picture
        // 600 wide gives 0.25.
        vertex.u = u / pictureWidth;
        vertex.v = v / pictureHeight;
        // Opaque white leaves the tint to the colour that DrawScrolling set on g.
        vertex.color = 0xFFFFFFFFu;
        return vertex;
    };
    const TriVertex topLeft = corner(destX, destY, sourceX, sourceY);
    const TriVertex topRight = corner(destX + destWidth, destY, sourceX + sourceWidth, sourceY);
    const TriVertex bottomLeft = corner(destX, destY + destHeight, sourceX, sourceY + sourceHeight);
    const TriVertex bottomRight =
            corner(destX + destWidth, destY + destHeight, sourceX + sourceWidth, sourceY + sourceHeight);
    // The two triangles share the diagonal from top right to bottom left, so they cover the
    // rectangle without a gap.
    g->DrawTriangleTex(picture, topLeft, topRight, bottomLeft);
    g->DrawTriangleTex(picture, topRight, bottomRight, bottomLeft);
}

}  // namespace Lark
