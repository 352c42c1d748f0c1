/*
 * Moves and draws one butterfly that wanders over a 1024 by 768 area. The constructor picks a
 * place and a kind, loads that kind's frames and calls PickDirection, which stores a speed, a wing
 * rate, a wish and a countdown. Update then advances the wing frame, moves along the direction,
 * turns it toward the wish and picks anew when the countdown runs out.
 */
#include "game/scenes/CButterfly.h"

#include <cmath>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Transform.h"
#include "game/app/GameNumberedFrames.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/GameRuleLookups.h"

namespace Lark {

namespace {

constexpr float kWingFramesPerSecond = 25.0f;
// How fast the flight turns toward its wish, per update.
constexpr float kTurnStep = 0.01f;
// Inside this box a butterfly picks a wish at random; outside it heads for the centre.
constexpr int32_t kMarginLeft = 100;
constexpr int32_t kMarginRight = 923;
constexpr int32_t kMarginTop = 100;
constexpr int32_t kMarginBottom = 667;
constexpr float kButterflyCentreX = 512.0f;
constexpr float kButterflyCentreY = 384.0f;
// About 14 picks in 100 are a fast flight.
constexpr int32_t kFastFlightAbove = 85;

}  // namespace

CButterfly::CButterfly() {
    x = GameRandomFloat(1024.0f);
    y = GameRandomFloat(768.0f);
    kind = Format("butterfly_%i", GameRandomInt(3) + 1);
    const std::string base = "images/animals/" + kind + "/stay/stay_";
    LoadNumberedFrames(frames, base);
    loopFrame = GetSequenceLoopFrame(base + "0000");
    PickDirection(true);
}

void CButterfly::PickDirection(bool atOnce) {
    speed = GameRandomFloat(10.0f) + 10.0f;
    // The slow speed is drawn even when a fast one replaces it, so a fast pick uses one random
    // more; replays depend on this order of draws. Slow flights get 10 to 20 pixels per second,
    // fast ones 50 to 100.
    if (GameRandomInt(100) > kFastFlightAbove) {
        speed = GameRandomFloat(50.0f) + 50.0f;
    }
    wingRate = GameRandomFloat(1.0f) + 0.5f;
    changeCountdown = GameRandomFloat(1.5f) + 0.5f;
    const auto cellX = static_cast<int32_t>(x);
    const auto cellY = static_cast<int32_t>(y);
    if (cellX < kMarginLeft || cellX > kMarginRight || cellY < kMarginTop || cellY > kMarginBottom) {
        // At (50, 384) this gives (462, 0), which the normalizing below turns into (1, 0):
        // straight right.
        wantedDirection = {kButterflyCentreX - x, kButterflyCentreY - y};
    } else {
        // Both randoms are drawn in this order, whatever the compiler's argument order.
        const float wishX = 1.0f - GameRandomFloat(2.0f);
        const float wishY = 1.0f - GameRandomFloat(2.0f);
        wantedDirection = {wishX, wishY};
    }
    wantedDirection = wantedDirection.GetNormalized();
    if (atOnce) {
        direction = wantedDirection;
    }
}

bool CButterfly::WrapFrame() {
    const auto count = static_cast<float>(frames.size());
    if (frame < count) {
        return false;
    }
    // A loop frame above 0 leaves out the opening frames on later rounds. Otherwise the fraction
    // is kept: 20.2 of 20 frames becomes 0.2. One subtraction is enough, since an update adds at
    // most 1.5 * 25 * 0.01 = 0.375 frames.
    if (loopFrame > 0) {
        frame = static_cast<float>(loopFrame);
        if (frame >= count) {
            frame = 0;
        }
    } else {
        frame -= count;
    }
    return true;
}

void CButterfly::Update() {
    frame += wingRate * kWingFramesPerSecond * kUpdateSeconds;
    WrapFrame();
    x += kUpdateSeconds * speed * direction.x;
    y += kUpdateSeconds * speed * direction.y;
    MovePointTowards(&direction, wantedDirection.x, wantedDirection.y, kTurnStep);
    changeCountdown -= kUpdateSeconds;
    if (changeCountdown <= 0) {
        PickDirection(false);
    }
}

void CButterfly::Draw(Graphics* g) {
    // With no frames loaded, frame 0 already equals the count of 0, so the empty list is not
    // indexed.
    if (g == nullptr || frame >= static_cast<float>(frames.size())) {
        return;
    }
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetTintImages(false);
    g->SetLinearFiltering(false);
    const CImageInfo& picture = frames[static_cast<size_t>(frame)];
    Transform identity;
    g->DrawImageTransform(picture.image, &identity, picture.sourceRect,
                          std::trunc(x + static_cast<float>(picture.offsetX)),
                          std::trunc(y - static_cast<float>(picture.offsetY)));
}

}  // namespace Lark
