/*
 * Plays one key-frame animation by advancing a fractional frame number and turning it into blended
 * values and mesh vertices. The constructor copies the parsed data, after which the key frames do
 * not change. Update moves the frame, refreshes the mesh when it is due and then plays frame
 * sounds; the getters and both mesh methods draw on Sample, which picks the two key frames to
 * blend. Corners are written in reverse order within each triangle, and SetupMeshTexCoords,
 * UpdateMesh and RotateMesh must agree on that.
 */
#include "game/scenes/CAnimation.h"

#include <algorithm>
#include <cmath>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"
#include "game/scenes/CBaseBoard.h"

namespace {

using Lark::kUpdateSeconds;
// The mesh is recomputed at most this often unless a setter forces it.
constexpr float kMeshRefresh = 0.04f;
constexpr float kAnimationScreenWidth = 1024;
constexpr float kScreenHeight = 768;

float Blend(float from, float to, float t) {
    return from + (to - from) * t;
}

// The .bnm beside the path: its last three characters replaced by "bnm"; empty for a path of three
// characters or fewer.
std::string BnmPathOf(const std::string& path) {
    return path.size() <= 3 ? std::string() : path.substr(0, path.size() - 3) + "bnm";
}

}  // namespace

// The bnmPath initialiser reads the path member, so path has to stay declared before bnmPath in
// the class. Both spellings of the path go to LoadData: the given one finds the file, the
// normalised one is the cache key.
CAnimation::CAnimation(const std::string& givenPath, Lark::CDrawableObject* owner)
    : path(Lark::NormalizePath(givenPath)),
      name(Lark::PathFileName(givenPath, true)),
      bnmPath(BnmPathOf(path)),
      owner(owner) {
    const auto sounds = Lark::gAnimFrameSounds.find(name);
    if (sounds != Lark::gAnimFrameSounds.end()) {
        for (const Lark::CAnimFrameSound& sound : sounds->second) {
            frameSounds.push_back({sound.soundName, sound.frame});
        }
    }
    const CAnimationCacheEntry data = LoadData(givenPath, path);
    fps = data.fps;
    frames = data.frames;
    texturePoints = data.texturePoints;
    triangleCount = data.triangleCount;
    if (triangleCount > 0) {
        vertices.resize(static_cast<size_t>(triangleCount) * 3);
        SetupMeshTexCoords();
        UpdateMesh(true);
    }
}

CAnimation::~CAnimation() = default;

// Texture coordinates do not change between frames, so they are written once. Triangle 1 takes
// points 3, 4, 5 into vertices 5, 4, 3.
void CAnimation::SetupMeshTexCoords() {
    const uint32_t white = static_cast<uint32_t>(Lark::Color::White.ToPacked());
    for (int32_t triangle = 0; triangle < triangleCount; ++triangle) {
        for (int32_t corner = 0; corner < 3; ++corner) {
            Lark::TriVertex& vertex = vertices[static_cast<size_t>(triangle * 3 + 2 - corner)];
            const CFloatPoint& point = texturePoints[static_cast<size_t>(triangle * 3 + corner)];
            vertex.u = point.x;
            vertex.v = point.y;
            vertex.color = white;
        }
    }
}

void CAnimation::Update() {
    if (paused) {
        return;
    }
    meshTimer += kUpdateSeconds;
    previousFrame = currentFrame;
    // At 15 fps and speed 1 a step adds 0.15 frames.
    currentFrame += fps * speed * kUpdateSeconds;
    const int32_t count = GetFrameCount();
    if (looped) {
        // Without frames there is nothing to loop over: the frame stays at 0.
        while (count > 0 && currentFrame >= static_cast<float>(count)) {
            firstPass = false;
            // With a loop frame at or past the end this while would never finish. The overshoot is
            // dropped: with 10 frames, 10.05 becomes loopFrame itself.
            loopFrame = std::min(loopFrame, count - 1);
            currentFrame = static_cast<float>(loopFrame);
        }
        if (count == 0) {
            currentFrame = 0;
        }
    } else if (currentFrame >= static_cast<float>(count - 1)) {
        // An animation without frames lands on -1, which IsFinished also compares with, so it ends
        // at its first unlooped update.
        currentFrame = static_cast<float>(count - 1);
    }
    UpdateMesh(false);
    FireFrameEvents();
}

void CAnimation::FireFrameEvents() {
    const int32_t frame = Lark::TruncateToInt(currentFrame);
    // Only entering a whole frame counts: 2.95 to 3.10 plays the sounds of frame 3, 3.10 to 3.25
    // plays none.
    if (Lark::TruncateToInt(previousFrame) == frame) {
        return;
    }
    for (const FrameSound& sound : frameSounds) {
        if (sound.frame == frame && Lark::gGameApp != nullptr) {
            Lark::PlaySoundOnce(sound.sound);
        }
    }
}

void CAnimation::SetLoopFrame(int32_t frame) {
    loopFrame = frame;
    if (loopFrame >= GetFrameCount()) {
        loopFrame = GetFrameCount() - 1;
    }
    // A loop frame from data may be negative; frames below 0 do not exist.
    loopFrame = std::max(loopFrame, 0);
}

void CAnimation::SetFrame(float frame) {
    currentFrame = frame < 0 ? 0 : frame;
    if (currentFrame >= static_cast<float>(GetFrameCount())) {
        currentFrame = static_cast<float>(GetFrameCount() - 1);
    }
    UpdateMesh(true);
}

// Unlike SetFrame, this leaves the mesh alone until its next refresh.
int32_t CAnimation::GoToLastFrame() {
    currentFrame = static_cast<float>(GetFrameCount() - 1);
    return GetFrameCount();
}

// Exact comparison works because Update, SetFrame and GoToLastFrame assign this very value at the
// end.
bool CAnimation::IsFinished() const {
    return !looped && currentFrame == static_cast<float>(GetFrameCount() - 1);
}

// Frame number n blends from key frame n - 1 to n: 3.25 lies a quarter of the way from key frame 2
// to 3. Below 1 the first pass holds key frame 0, while later passes blend the last key frame into
// the first so that the loop closes without a jump.
std::optional<CAnimation::Span> CAnimation::Sample() const {
    if (frames.empty()) {
        return std::nullopt;
    }
    const int32_t last = GetFrameCount() - 1;
    const int32_t a = std::clamp(Lark::TruncateToInt(currentFrame), 0, last);
    const float t = std::isfinite(currentFrame) ? currentFrame - static_cast<float>(a) : 0.0f;
    if (a >= 1) {
        return Span{&frames[static_cast<size_t>(a - 1)], &frames[static_cast<size_t>(a)], t};
    }
    if (firstPass) {
        return Span{&frames[0], &frames[0], 0.0f};
    }
    return Span{&frames[static_cast<size_t>(last)], &frames[0], t};
}

CFloatPoint CAnimation::GetPosition() const {
    const std::optional<Span> span = Sample();
    if (!span) {
        return {};
    }
    return {Blend(span->from->x, span->to->x, span->t), Blend(span->from->y, span->to->y, span->t)};
}

CFloatPoint CAnimation::GetScale() const {
    const std::optional<Span> span = Sample();
    if (!span) {
        return {1, 1};
    }
    return {Blend(span->from->scaleX, span->to->scaleX, span->t), Blend(span->from->scaleY, span->to->scaleY, span->t)};
}

// Adds part of the shortest turn instead of blending the raw angles, which across the wrap-around
// would swing the long way round.
float CAnimation::GetAngle() const {
    const std::optional<Span> span = Sample();
    if (!span) {
        return 0;
    }
    return span->from->angle + Lark::ShortestAngleDelta(span->from->angle, span->to->angle) * span->t;
}

float CAnimation::GetAlpha() const {
    const std::optional<Span> span = Sample();
    return span ? Blend(span->from->alpha, span->to->alpha, span->t) : 1.0f;
}

// Caching holds because the key frames stay fixed after construction. Alpha is not tested, so a
// static animation may still fade.
bool CAnimation::IsStatic() {
    if (!isStatic) {
        bool still = !HasMesh();
        for (const CAnimationFrame& frame : frames) {
            still = still && frame.x == 0 && frame.y == 0 && frame.scaleX == 1 && frame.scaleY == 1 && frame.angle == 0;
        }
        isStatic = still;
    }
    return *isStatic;
}

void CAnimation::SetPosition(float x, float y) {
    if (position.x == x && position.y == y) {
        return;
    }
    position = {x, y};
    // Stands in as the centre when there is no mesh; otherwise UpdateMesh replaces it.
    meshCenter = position;
    UpdateMesh(true);
}

void CAnimation::SetMeshOffset(float x, float y) {
    if (meshOffset.x == x && meshOffset.y == y) {
        return;
    }
    meshOffset = {x, y};
    UpdateMesh(true);
}

void CAnimation::SetColor(const Lark::Color& newColor) {
    if (newColor == color) {
        return;
    }
    color = newColor;
    const uint32_t packed = static_cast<uint32_t>(color.ToPacked());
    for (Lark::TriVertex& vertex : vertices) {
        vertex.color = packed;
    }
}

CFloatPoint CAnimation::SampleCorner(const Span& span, int32_t corner) {
    const CFloatPoint& from = span.from->corners[static_cast<size_t>(corner)];
    const CFloatPoint& to = span.to->corners[static_cast<size_t>(corner)];
    return {Blend(from.x, to.x, span.t), Blend(from.y, to.y, span.t)};
}

void CAnimation::UpdateMesh(bool force) {
    if (!force && meshTimer < kMeshRefresh) {
        return;
    }
    meshTimer = 0;
    const std::optional<Span> span = Sample();
    if (vertices.empty() || !span) {
        return;
    }
    const CFloatPoint& sceneScale = Lark::gSceneScale;
    float sumX = 0;
    float sumY = 0;
    for (int32_t triangle = 0; triangle < triangleCount; ++triangle) {
        float triangleX = 0;
        float triangleY = 0;
        for (int32_t corner = 0; corner < 3; ++corner) {
            const CFloatPoint point = SampleCorner(*span, triangle * 3 + corner);
            Lark::TriVertex& vertex = vertices[static_cast<size_t>(triangle * 3 + 2 - corner)];
            vertex.x = point.x * kAnimationScreenWidth * sceneScale.x + meshOffset.x + position.x;
            vertex.y = point.y * kScreenHeight * sceneScale.y + meshOffset.y + position.y;
            triangleX += vertex.x;
            triangleY += vertex.y;
        }
        sumX += triangleX / 3;
        sumY += triangleY / 3;
    }
    // The mean of the triangles' centres, each counted equally whatever its size; triangleCount is
    // above 0 here, or vertices would be empty.
    meshCenter = {sumX / static_cast<float>(triangleCount), sumY / static_cast<float>(triangleCount)};
    // The loop above wrote unturned positions, so a held turn has to be applied again.
    if (rotationHeld) {
        RotateMesh(heldCenterX, heldCenterY, heldAngle, true);
    }
}

// Turns freshly sampled corners, not the current vertices, so repeated calls do not add up.
void CAnimation::RotateMesh(float cx, float cy, float degrees, bool hold) {
    rotationHeld = hold;
    if (hold) {
        heldCenterX = cx;
        heldCenterY = cy;
        heldAngle = degrees;
    }
    const std::optional<Span> span = Sample();
    if (vertices.empty() || !span) {
        return;
    }
    Lark::Transform turn;
    turn.RotateDeg(degrees);
    const Lark::Matrix3& matrix = *turn.GetMatrix();
    for (int32_t triangle = 0; triangle < triangleCount; ++triangle) {
        for (int32_t corner = 0; corner < 3; ++corner) {
            const CFloatPoint sampled = SampleCorner(*span, triangle * 3 + corner);
            // Moved so that the pivot is the origin, which the matrix turns about; the pivot is
            // added back below.
            const float point[2] = {sampled.x * kAnimationScreenWidth + position.x - cx,
                                    sampled.y * kScreenHeight + position.y - cy};
            float turned[2];
            matrix.TransformPoint(turned, point);
            Lark::TriVertex& vertex = vertices[static_cast<size_t>(triangle * 3 + 2 - corner)];
            vertex.x = turned[0] + cx;
            vertex.y = turned[1] + cy;
        }
    }
}
