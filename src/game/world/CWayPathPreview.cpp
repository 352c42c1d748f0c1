#include "game/world/CWayPathPreview.h"

#include <algorithm>
#include <cmath>

#include "framework/app/UpdateStep.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"

namespace {

using Lark::kUpdateSeconds;
// About one dot per this many pixels of the route.
constexpr float kDotSpacing = 25.0f;
// A route from hostile data may be as long as a float allows; its dots stop at this count.
constexpr int32_t kMaxDots = 1 << 16;
// Seconds after which the dots fade out.
constexpr float kShowTime = 1.3f;
// Alpha per update, in and out.
constexpr float kWayPathPreviewFadeStep = 0.03f;

// The level's scene, and the margin around it within which a dot's picture may still show.
constexpr float kBoardWidth = 1024;
constexpr float kBoardHeight = 768;
constexpr float kBoardMargin = 64;

Lark::CImageInfo LoadDotImage(const char* name) {
    return Lark::gGameApp != nullptr ? Lark::gGameApp->GetImage(name, true) : Lark::CImageInfo{};
}

// The spaces between dots. Kept in single precision through the double reciprocal, which loses one
// for some lengths (175 pixels give 6 spaces and so 7 dots, not 8); 0 for a route shorter than one
// spacing.
int32_t CountDotSpaces(float length) {
    if (!(length >= kDotSpacing)) {
        return 0;
    }
    if (!(length < kDotSpacing * static_cast<float>(kMaxDots))) {
        return kMaxDots;
    }
    const float spaces = 1.0f / (1.0f / (length / kDotSpacing));
    return static_cast<int32_t>(spaces);
}

}  // namespace

CWayPathPreview::CWayPathPreview(const std::vector<CWayPoint*>& route)
    : wayImage(LoadDotImage("images/hud/way")), blockedImage(LoadDotImage("images/hud/way_impassable")) {
    for (const CWayPoint* const wayPoint : route) {
        path->AddPoint(wayPoint->x, wayPoint->y, wayPoint->blocked == 0 ? 1 : 0);
    }
    path->Rebuild();
    if (path->GetSamples().empty()) {
        return;
    }
    const int32_t spaces = CountDotSpaces(path->GetLength());
    if (spaces == 0) {
        AddDot(0);
        return;
    }
    step = 1.0f / static_cast<float>(spaces);
    for (int32_t i = 0; i <= spaces; ++i) {
        AddDot(static_cast<float>(i) * step);
    }
}

bool CWayPathPreview::IsOnBoard(float x, float y) {
    return x >= -kBoardMargin && x < kBoardWidth + kBoardMargin && y >= -kBoardMargin &&
           y < kBoardHeight + kBoardMargin;
}

void CWayPathPreview::AddDot(float t) {
    uint8_t passable = 1;
    const CFloatPoint point = path->PointAt(t, &passable);
    if (!IsOnBoard(point.x, point.y)) {
        return;
    }
    dots.push_back(std::make_unique<CDrawWayPoint>(std::trunc(point.x), std::trunc(point.y),
                                                   passable != 0 ? wayImage : blockedImage));
}

bool CWayPathPreview::Update() {
    timer += kUpdateSeconds;
    alpha = timer < kShowTime ? std::min(alpha + kWayPathPreviewFadeStep, 1.0f)
                              : std::max(alpha - kWayPathPreviewFadeStep, 0.0f);
    for (const std::unique_ptr<CDrawWayPoint>& dot : dots) {
        dot->alpha = alpha;
    }
    return alpha <= 0;
}
