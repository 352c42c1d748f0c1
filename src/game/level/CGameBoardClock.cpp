// The level's clock in hard mode, the medals it drops and the fades of the clock panel and medals.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr float kHudFadeSpeed = 2;

// The time held to the longest medal time either side of 0 (a time that is no number to 0); true
// when it lay outside.
bool Hold(float& time) {
    constexpr float kLongest = CGameBoard::kLongestMedalTime;
    const float held = std::isnan(time) ? 0.0f : std::clamp(time, -kLongest, kLongest);
    const bool outside = held != time;
    time = held;
    return outside;
}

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
    const double longest = kLongestMedalTime;
    const double clamped = std::clamp(static_cast<double>(seconds), -longest, longest);
    return static_cast<int32_t>(std::lround(clamped * (1000.0 / kUpdateStepMs)));
}

void CGameBoard::HoldMedalTimes(const std::string& writtenGoldTime) {
    const float gold = goldTime;
    const float silver = silverTime;
    const float bronze = bronzeTime;
    const bool goldHeld = Hold(goldTime);
    const bool silverHeld = Hold(silverTime);
    const bool bronzeHeld = Hold(bronzeTime);
    if (goldHeld || silverHeld || bronzeHeld) {
        LogMessage("Level %s: gold_time \"%s\" gives the medal times %g, %g and %g s; they are held to %g, %g and %g s",
                   boardPath.c_str(), writtenGoldTime.c_str(), static_cast<double>(gold), static_cast<double>(silver),
                   static_cast<double>(bronze), static_cast<double>(goldTime), static_cast<double>(silverTime),
                   static_cast<double>(bronzeTime));
    }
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
