// The level's clock in hard mode, the medals it drops and the fades of the clock panel and medals.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/app/UpdateStep.h"
#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr float kHudFadeSpeed = 2;
// Far beyond any level's times, and still well inside the update counter's range.
constexpr double kLongestMedalTime = 1e7;

// A medal falls off the HUD and hides when its fall ends.
void DropMedal(CDrawableObject* medal, bool& dropped) {
    dropped = true;
    if (medal != nullptr) {
        medal->PlayAnimation("data/animations/levels/medal_drop.anm", false, true, false);
        medal->HideWhenAnimationEnds();
    }
    if (gGameApp != nullptr) {
        PlaySoundOnce("sounds/medal_drop");
    }
}

}  // namespace

int32_t CGameBoard::SecondsToUpdates(float seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    const double clamped = std::clamp(static_cast<double>(seconds), -kLongestMedalTime, kLongestMedalTime);
    return static_cast<int32_t>(std::lround(clamped * (1000.0 / kUpdateStepMs)));
}

void CGameBoard::FixMedalUpdates() {
    goldUpdates = SecondsToUpdates(goldTime);
    silverUpdates = SecondsToUpdates(silverTime);
    bronzeUpdates = SecondsToUpdates(bronzeTime);
}

void CGameBoard::UpdateTimerAndMedals() {
    if (!timeFrozen && hardMode) {
        ++playUpdates;
        playTime = static_cast<float>(playUpdates) * kUpdateSeconds;
    }
    // Checked while the clock stands too: frozen time keeps what it has dropped.
    if (playUpdates > goldUpdates && !goldMedalDropped) {
        DropMedal(goldMedal, goldMedalDropped);
        OpenLoseStarTutorial();
    }
    if (playUpdates > silverUpdates && !silverMedalDropped) {
        DropMedal(silverMedal, silverMedalDropped);
    }
    if (playUpdates > bronzeUpdates && !bronzeMedalDropped) {
        DropMedal(bronzeMedal, bronzeMedalDropped);
    }
}

int32_t CGameBoard::GetMedalCount() const {
    if (playUpdates <= goldUpdates) {
        return 3;
    }
    if (playUpdates <= silverUpdates) {
        return 2;
    }
    return playUpdates <= bronzeUpdates ? 1 : 0;
}

void CGameBoard::UpdateHudFades() {
    const float step = kHudFadeSpeed * kUpdateSeconds;
    if (hardMode) {
        timePanelAlpha += step;
        medalAlpha += step;
    } else {
        // Without the clock the medals show only once the level is won, to fly off as stars.
        timePanelAlpha -= step;
        medalAlpha += levelWon ? step : -step;
    }
    timePanelAlpha = std::clamp(timePanelAlpha, 0.0f, 1.0f);
    medalAlpha = std::clamp(medalAlpha, 0.0f, 1.0f);
}

}  // namespace Lark
