#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/ui/graphics/TriVertex.h"
#include "game/scenes/CAnimationCache.h"

namespace Lark {
class CDrawableObject;
}

// A key-frame animation: a position, scale, angle and alpha factor per key frame, and optionally
// a textured triangle mesh whose corners move from frame to frame. It is advanced once per fixed
// update of 0.01 s and sampled between key frames. The data comes from the run's animation cache,
// else from the .bnm binary copy, else from the .anm text (see Load).
class CAnimation {
public:
    // One sound played when the animation enters a frame.
    struct FrameSound {
        std::string sound;
        int32_t frame = 0;
    };

    // Loads the animation; never fails: missing or damaged files give an animation without
    // frames. The owner may be null; the animation does not own it.
    CAnimation(const std::string& path, Lark::CDrawableObject* owner);
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;
    ~CAnimation();

    // The path lower-cased with "\" separators: the cache key.
    const std::string& GetPath() const { return path; }
    // The file name without folder and extension, case kept: the key of the frame-sound table.
    const std::string& GetName() const { return name; }
    const std::string& GetBnmPath() const { return bnmPath; }
    Lark::CDrawableObject* GetOwner() const { return owner; }

    // One update step: advances the frame by fps x speed x 0.01, loops or stops at the end,
    // refreshes the mesh and plays the sounds of a frame entered.
    void Update();
    void SetPaused(bool newPaused) { paused = newPaused; }
    bool IsPaused() const { return paused; }
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    float GetSpeed() const { return speed; }
    void SetLooped(bool newLooped) { looped = newLooped; }
    bool IsLooped() const { return looped; }
    void SetAutoRemove(bool newAutoRemove) { autoRemove = newAutoRemove; }
    bool GetAutoRemove() const { return autoRemove; }
    // Lowered to the last frame when at or past the end, raised to 0 when negative.
    void SetLoopFrame(int32_t frame);
    int32_t GetLoopFrame() const { return loopFrame; }
    // Kept within 0 .. frame count - 1, then the mesh is refreshed.
    void SetFrame(float frame);
    float GetFrame() const { return currentFrame; }
    // Jumps to the last frame and returns the frame count.
    int32_t GoToLastFrame();
    bool IsFinished() const;
    int32_t GetFrameCount() const { return static_cast<int32_t>(frames.size()); }
    float GetFps() const { return fps; }
    int32_t GetTriangleCount() const { return triangleCount; }
    bool IsFirstPass() const { return firstPass; }

    // Sampled at the current frame. Positions are fractions of the logical screen; (0, 0),
    // (1, 1), 0 and 1 without frames.
    CFloatPoint GetPosition() const;
    CFloatPoint GetScale() const;
    float GetAngle() const;
    float GetAlpha() const;
    // No mesh, and every key frame at position (0, 0), scale (1, 1) and angle 0; computed once.
    bool IsStatic();

    bool HasMesh() const { return triangleCount > 0; }
    // The mesh's place in pixels; a change refreshes the mesh at once.
    void SetPosition(float x, float y);
    CFloatPoint GetMeshPosition() const { return position; }
    void SetMeshOffset(float x, float y);
    CFloatPoint GetMeshOffset() const { return meshOffset; }
    // A change is written into every mesh vertex.
    void SetColor(const Lark::Color& newColor);
    const Lark::Color& GetColor() const { return color; }
    CFloatPoint GetMeshCenter() const { return meshCenter; }
    // Recomputes the vertex positions, at most every 0.04 s unless forced.
    void UpdateMesh(bool force);
    // Turns the mesh about (cx, cy) by the angle; with hold the turn is applied again by every
    // later mesh update, without it any held turn is forgotten.
    void RotateMesh(float cx, float cy, float degrees, bool hold);
    // Triangle count times three vertices, for drawing textured triangles; null without a mesh.
    const Lark::TriVertex (*GetVertices() const)[3] {
        return vertices.empty() ? nullptr : reinterpret_cast<const Lark::TriVertex(*)[3]>(vertices.data());
    }
    const std::vector<FrameSound>& GetFrameSounds() const { return frameSounds; }

    // The file steps of loading, for a path as given (with "/" or "\" separators).
    //
    // Whether the .anm counts as converted: its first byte is "b", or it cannot be opened.
    static bool IsAnmConverted(const std::string& anmPath);
    // False when the file cannot be opened or is damaged.
    static bool ReadAnm(const std::string& anmPath, CAnimationCacheEntry& data);
    // False, without reading, when the .bnm does not exist; false when it is damaged.
    static bool ReadBnm(const std::string& bnmPath, CAnimationCacheEntry& data);
    // Replaces the file whole; false (the old file kept) when it cannot be written.
    static bool WriteBnm(const std::string& bnmPath, const CAnimationCacheEntry& data);
    // Puts the byte "b" in front of the file's bytes; the file is replaced whole, so a failed
    // write leaves it as it was.
    static bool PrefixAnmFile(const std::string& anmPath);
    // Whether loading may write beside the path: it ends in ".anm" (any case) and stays inside
    // the program folder (relative, never climbing above it).
    static bool MayConvert(const std::string& anmPath);

private:
    // The parsed data of the path: cache, .bnm or text, converting the text on first use.
    static CAnimationCacheEntry LoadData(const std::string& givenPath, const std::string& key);
    void SetupMeshTexCoords();
    void FireFrameEvents();
    // The key frames that frame a sampled value, and how far between them the current frame is.
    struct Span {
        const CAnimationFrame* from;
        const CAnimationFrame* to;
        float t;
    };
    std::optional<Span> Sample() const;
    static CFloatPoint SampleCorner(const Span& span, int32_t corner);

    // Triangle count x 3 records; a triangle's corners are stored in reverse file order.
    std::vector<Lark::TriVertex> vertices;
    std::string path;
    std::string name;
    std::string bnmPath;
    float currentFrame = 0;
    float previousFrame = 0;
    int32_t loopFrame = 0;
    float fps = 15;
    float speed = 1;
    std::optional<bool> isStatic;
    bool paused = false;
    std::vector<FrameSound> frameSounds;
    std::vector<CAnimationFrame> frames;
    std::vector<CFloatPoint> texturePoints;
    int32_t triangleCount = 0;
    Lark::Color color = Lark::Color::White;
    bool firstPass = true;
    bool looped = true;
    bool autoRemove = false;
    CFloatPoint position;
    CFloatPoint meshOffset;
    CFloatPoint meshCenter;
    bool rotationHeld = false;
    float heldCenterX = 0;
    float heldCenterY = 0;
    float heldAngle = 0;
    Lark::CDrawableObject* owner = nullptr;
    float meshTimer = 0;
};
