#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/ui/graphics/Rect.h"
#include "game/app/CImageInfo.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/app/rules/CInteractionAction.h"
#include "game/scenes/CFrameSound.h"

class CAnimation;
class KVideo;
namespace platform::particles {
class ParticleEmitter;
}

namespace Lark {

class CBaseBoard;
class CXmlNode;
struct CXmlAttribute;
class Graphics;
class LarkImage;
class Transform;

// While set, objects whose media path names an "action_" emitter are made without it (deferred);
// building layouts and levels set it while they load.
extern bool gDeferActionEmitters;

// One thing placed on a board: a still or multi-cel image, a numbered image sequence, an image
// moved by a key-frame animation, a video, or a particle emitter. Boards read them from the Object
// elements of their objects XML; buildings, persons and screens make more in code. Owners read and
// set the fields directly. Times are seconds, stepped by 0.01 per update; positions are pixels.
class CDrawableObject {
public:
    // An animation waiting in the queue.
    struct QueuedAnimation {
        bool looped = false;
        std::string path;
        float delay = 0;
        bool autoRemove = false;
    };
    // An image change waiting for its delay or for the end of the sequence.
    struct PendingChange {
        bool waitForEnd = false;
        bool crossFade = false;
        float delay = 0;
        std::string name;
        bool keepNameAsPath = false;
    };

    // Sets the defaults and, for a non-empty path, loads the media.
    CDrawableObject(const std::string& mediaPath, CBaseBoard* board);
    CDrawableObject(const CDrawableObject&) = delete;
    CDrawableObject& operator=(const CDrawableObject&) = delete;
    // The emitter belongs to the application's pool and is not deleted here.
    virtual ~CDrawableObject();

    // Applies one Object element.
    void ReadXml(const CXmlNode& element);
    // The attribute of an Object element that places the object as ReadXml reads it: center_pos,
    // else pos, each only with exactly two words; null when neither places it.
    static const CXmlAttribute* FindPlace(const CXmlNode& element);

    // Draws the object if the layer is its render queue: true when it was drawn there. The scene
    // alpha (0..1) is the board's whole-scene fade.
    virtual bool Draw(Graphics* g, int32_t layer, CBaseBoard* drawBoard, float sceneAlpha);
    // Draw in the object's own layer at full scene alpha, for owners that draw it themselves.
    virtual bool DrawDirect(Graphics* g, CBaseBoard* drawBoard);
    // One fixed update of 0.01 s.
    virtual void Update(bool hovered);
    // The source rectangle of the picture into the destination as two textured triangles, turned
    // about the draw position by the object's angle.
    void DrawImagePart(Graphics* g, LarkImage* picture, float sourceX, float sourceY, float sourceWidth,
                       float sourceHeight, float destX, float destY, float destWidth, float destHeight);

    // The explicit name when set, else the file name.
    const std::string& GetName() const { return name.empty() ? fileName : name; }
    const std::string& GetImagePath() const { return imagePath; }
    std::string GetImageFolder() const;
    CAnimation* GetAnimation() const { return animation.get(); }
    float GetAlpha() const { return alpha; }
    float GetHighlight() const { return highlight; }
    float GetFrameTime() const { return mainImage.anim.frameDelay; }
    int32_t GetRenderQueue() const { return renderQueue; }
    bool IsVisible() const { return !hidden; }
    bool IsFadingIn() const { return fadingIn; }
    bool IsFadingOut() const { return fadingOut; }
    bool IsMoving() const { return moveTarget.x != 0 || moveTarget.y != 0; }
    int32_t GetLastFrameIndex() const { return static_cast<int32_t>(sequence.size()) - 1; }
    bool HasActionSound(const std::string& soundName) const;

    // The centre plus the animation's position in pixels.
    CFloatPoint GetPosition() const;
    // The scale times the animation's scale; the angle plus the animation's angle.
    CFloatPoint GetScale() const;
    float GetAngle() const;
    // Centre, board offset, the image's draw offset, the screen shake and, when asked, the
    // animation's position.
    CFloatPoint GetDrawPosition(bool withAnimation) const;
    CFloatPoint GetTopLeft() const;
    // The video's size, else the current image's size over its columns and rows (0 for a grid
    // side of 0 or less).
    int32_t GetFrameWidth() const;
    int32_t GetFrameHeight() const;
    // The sequence frame shown, else the main image.
    const CImageInfo& GetCurrentImage() const;
    void SetPosition(float x, float y) { center = {x, y}; }
    void SetScale(float x, float y) { scale = {x, y}; }
    void SetUniformScale(float s) { scale = {s, s}; }
    void SetAngle(float degrees);
    void SetRenderQueue(int32_t queue) { renderQueue = queue; }
    void SetBoardOffset(float x, float y);
    void SetSmoothPosition(bool smooth) { smoothPosition = smooth; }

    // Kept within 0..255; the effective alpha is its whole part.
    void SetAlpha(float value);
    void FadeIn(float step, float delay, bool fromZero);
    void FadeOut(float step, float delay);
    void Show() { hidden = false; }
    // Hides now for 0 or less, else after the time.
    void HideAfter(float seconds);
    void SetShowDelay(float seconds) { showDelay = seconds; }
    void HideWhenAnimationEnds() { hideWhenAnimationEnds = true; }
    void SetHighlight(float value) { highlight = value; }
    // Kept within 0..255; ignored while the target is locked.
    void SetHighlightTarget(float value);
    void SetHighlightLimit(float value);
    void SetLooped(bool value) { looped = value; }
    // Also the animation's speed.
    void SetSpeed(float value);
    void SetCollidable(bool value) { collidable = value; }
    void SetDrawnByOwner(bool value) { drawnByOwner = value; }
    void SetEmitterFollowsVisibility(bool value) { emitterFollowsVisibility = value; }
    void SetEmitterStopsAtOnce(bool value) { emitterStopsAtOnce = value; }
    // The object's emitter, when it has one: running (an interrupted one emits again), stopped
    // with its particles gone, left to die out (no new particles, the live ones finish), or run
    // again from its start.
    void StartEmitter();
    void StopEmitter();
    void LetEmitterDieOut();
    void RestartEmitter();
    void ScaleTo(float targetX, float targetY, float speed, float delay);
    // (0, 0) is no target: nothing moves.
    void MoveTo(float x, float y, float speed, float delay);
    // 0 when at or past the end.
    void SetFrameIndex(float frame);

    // Nothing for the current file name. With a delay the change waits; otherwise the image (in
    // the object's folder, or the name as the whole path with keep) replaces the main image,
    // cross-fading from the old one when asked.
    void ChangeImage(const std::string& newName, float delay, bool crossFade, bool keepNameAsPath);
    // The change waits for the end of the sequence or cel animation (or 1000 seconds).
    void QueueSequence(const std::string& newName, bool crossFade, bool keepNameAsPath);
    void ClearQueuedSequence() { pendingChange.reset(); }
    void LoadOverImage();
    // count blinks of the highlight, rising first; with a path its image is drawn for them.
    void StartBlink(const std::string& highlightPath, int32_t count);
    // A random sequence frame, for sequences of more than one frame.
    void SetRandomFrame();
    // The frame actions of a sequence leaving that whole frame.
    void RunFrameActions(int32_t frame);

    void SetAnimation(const std::string& path, bool looped, bool smooth);
    void PlayAnimation(const std::string& path, bool looped, bool smooth, bool remember);
    void QueueAnimation(const std::string& path, bool looped, float delay, bool autoRemove);
    void ClearAnimationQueue() { animationQueue.clear(); }
    void DeleteAnimation();

    // x, y, width and height about the top-left, grown by the margins and moved by the insets.
    Rect GetHitRect(float growX, float growY) const;
    // Whether the hit rectangle holds the point; false for objects that cannot be hit now.
    bool HitTestRect(int32_t x, int32_t y) const;
    // Only objects that collide by rectangle can be hit; emitters never.
    bool HitTest(int32_t x, int32_t y) const;

    // Identity and media.
    std::string name;
    std::string fileName;
    std::string imagePath;
    CBaseBoard* board = nullptr;
    CImageInfo mainImage;
    CImageInfo overImage;
    CImageInfo highlightImage;
    CImageInfo previousImage;
    std::string previousFileName;
    float crossFadeAlpha = 0;
    float crossFadeStep = 6;
    std::vector<CImageInfo> sequence;
    float sequenceFrame = 0;
    float sequenceSpeed = 1;
    int32_t sequenceLoopFrame = -1;
    float currentCel = 0;
    float celTimer = 0;
    bool looped = true;
    // Multiplies the pace of sequences, cels and the animation.
    float speed = 1;
    std::unique_ptr<KVideo> video;
    std::unique_ptr<KVideo> alphaVideo;
    float videoTimer = 10;
    // From the application's emitter pool; not owned.
    platform::particles::ParticleEmitter* emitter = nullptr;
    bool emitterDeferred = false;
    bool actionEmitter = false;
    bool emitterFollowsAngle = false;
    bool emitterFollowsObject = true;
    bool emitterKeepsParticles = true;
    bool emitterFollowsVisibility = true;
    bool emitterStopsAtOnce = true;
    float trailStepLength = 100;
    float trailAmplitude = 0;
    std::unique_ptr<CAnimation> animation;
    bool smoothAnimation = true;
    bool keepAnimationResult = false;
    bool animationSuspendsMovement = false;
    bool animationOffsetApplies = true;
    bool rotateMeshWithObject = false;
    std::vector<QueuedAnimation> animationQueue;
    std::string resumeAnimationPath;
    bool resumeAnimationLooped = false;
    std::unique_ptr<PendingChange> pendingChange;
    const std::vector<CInteractionAction>* interactionActions = nullptr;
    std::vector<CFrameSound> actionSounds;

    // Placement.
    CFloatPoint center;
    CFloatPoint boardOffset;
    CFloatPoint scale{1, 1};
    float angle = 0;
    int32_t renderQueue = 1;
    bool scalesWithScene = true;
    bool shakesWithScreen = true;
    bool smoothPosition = false;
    CFloatPoint moveTarget;
    CFloatPoint moveStart;
    float moveSpeed = 1;
    float moveDelay = 0;
    CFloatPoint scaleTarget{-1, -1};
    float scaleSpeed = 1;
    float scaleDelay = 0;
    float uniformScaleTarget = -1;
    float uniformScaleDelay = 0;
    float pendingScale = -1;
    float targetAngle = 0;
    float angleSpeed = 1;
    float angleDelay = 0;
    float scrollU = 0;
    float scrollV = 0;
    float scrollSpeedU = 0;
    float scrollSpeedV = 0;

    // Appearance.
    Color tint = Color::White;
    float alpha = 255;
    int32_t blendMode = 0;
    bool fadingIn = true;
    float fadeInStep = 3;
    float fadeInDelay = 0;
    bool fadingOut = false;
    float fadeOutStep = 3;
    float fadeOutDelay = 0;
    bool hideWhenFadedOut = true;
    bool fadeInAgain = false;
    float fadeInAgainDelay = 0;
    bool fadeOutAgain = false;
    float fadeOutAgainDelay = 0;
    std::vector<std::string> fadeOutEmitters;
    float highlight = 0;
    float highlightTarget = 0;
    float highlightLimit = 100;
    bool highlightTargetLocked = false;
    bool blinkRising = false;
    bool blinkFalling = false;
    float blinkHoldTime = 0;
    float blinkPauseTime = 0;
    int32_t blinksLeft = 0;
    float blinkRiseStep = 3;
    float blinkFallStep = 3;
    float hoverGlow = 0;
    float hoverTime = 0;
    bool fadeOutWhenSequenceEnds = false;
    bool hidden = false;
    float showDelay = -1;
    float hideCountdown = 0;
    float updatePause = 0;
    bool hideWhenAnimationEnds = false;
    float reshowDelayMin = 0;
    float reshowDelayMax = 0;
    float age = 0;
    bool drawnByOwner = false;
    bool askBoardFirst = false;
    bool notifyBoardAfterDrawing = false;
    bool needPredrawPersons = false;
    bool finishedAnimationUnfiltered = false;
    bool hiddenEmitterFades = true;

    // Hit testing and board data.
    bool collidable = true;
    bool collideByRect = false;
    int32_t hitMargin = 0;
    int32_t hitInsetX = 0;
    int32_t hitInsetY = 0;
    int32_t hitInsetWidth = 0;
    int32_t hitInsetHeight = 0;
    bool transparentNotHit = true;
    bool ownerDrawnNotHit = true;
    bool pathObject = false;
    int32_t pathNumber = 1;
    int32_t id = 0;
    std::vector<int32_t> linkedIds;
    std::string secondCommand;

private:
    // The effective alpha from the alpha and the animation's factor.
    void UpdateEffectiveAlpha();

    // Media.
    void LoadMedia(const std::string& path, bool fromXml);
    void DetectImageSequence();
    void PlaceEmitter(float x, float y, bool keepParticles);

    // Update steps.
    void UpdateActionSounds();
    void UpdateHiddenEmitter();
    void UpdateSequence();
    void UpdateMovement();
    void MoveWithEmitterTrail();
    void UpdateEasing();
    void UpdateCrossFade();
    void UpdateHighlight();
    void UpdateScaleEasing();
    void UpdateAnimation();
    void PlayQueuedAnimation();
    void UpdateFades();
    void UpdateCels();
    bool HasReshowRange() const;
    float RandomReshowDelay() const;
    // Carries out a change that waits for the end; false when there is none.
    bool CarryOutWaitingChange();
    void CarryOutPendingChange();

    // Drawing.
    static Rect CelRect(const CImageInfo& image, float cel);
    // How far the scene scale moves the object about the screen centre.
    CFloatPoint SceneScaleMove() const;
    CBaseBoard* CurrentBoard() const;
    void DrawVideo(Graphics* g);
    void DrawMesh(Graphics* g, float sceneAlpha, const CFloatPoint& sceneMove);
    void DrawImage(Graphics* g, Transform& transform, float sceneAlpha);
    void DrawScrolling(Graphics* g, float sceneAlpha);
};

}  // namespace Lark
