// The level's clock in hard mode, the medals it drops and the fades of the clock panel and medals.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "game/app/CGameApp.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr float kHudFadeSpeed = 2;

// Whether a medal time can be played against: a number of at least one update.
bool IsPlayable(float time) {
    return time >= CGameBoard::kShortestMedalTime;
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
    const float given[] = {goldTime, silverTime, bronzeTime};
    const std::string saidGiven = Format("Level %s: gold_time \"%s\" gives the medal times %g, %g and %g s",
                                         boardPath.c_str(), writtenGoldTime.c_str(), static_cast<double>(given[0]),
                                         static_cast<double>(given[1]), static_cast<double>(given[2]));
    if (!std::all_of(std::begin(given), std::end(given), IsPlayable)) {
        goldTime = kDefaultGoldTime;
        silverTime = kDefaultSilverTime;
        bronzeTime = kDefaultBronzeTime;
        LogMessage("%s; a medal time must be at least %g s, so the level keeps %g, %g and %g s", saidGiven.c_str(),
                   static_cast<double>(kShortestMedalTime), static_cast<double>(goldTime),
                   static_cast<double>(silverTime), static_cast<double>(bronzeTime));
        return;
    }
    goldTime = std::min(goldTime, kLongestMedalTime);
    silverTime = std::min(silverTime, kLongestMedalTime);
    bronzeTime = std::min(bronzeTime, kLongestMedalTime);
    if (goldTime != given[0] || silverTime != given[1] || bronzeTime != given[2]) {
        LogMessage("%s; they are held to %g, %g and %g s", saidGiven.c_str(), static_cast<double>(goldTime),
                   static_cast<double>(silverTime), static_cast<double>(bronzeTime));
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
