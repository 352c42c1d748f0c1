// The level's win: the level-completed sounds, the statistics with the medals flying off as stars,
// the fireworks that follow, and the medals drawn over the level-won dialog.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/GameRandom.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"

namespace Lark {

namespace {

constexpr const char* kMayorDialog = "data/game_dialogs/level_0_mayor_dilaog.xml";
constexpr const char* kStarImage = "images/statistic/star";
// The statistics' delay when they follow the win at once, and when they follow a dialog.
constexpr float kStatisticsDelay = 4.0f;
constexpr float kStatisticsDelayAfterDialog = 2.0f;

// The fireworks start this long after the statistics and stop this long after them.
constexpr float kFireworksStart = 0.8f;
constexpr float kFireworksEnd = 10.0f;
constexpr int32_t kBurstsPerGroup = 4;
constexpr float kBurstPause = 0.25f;
constexpr float kGroupPause = 2.0f;

// Where a medal still in place flies as a star, and how long it waits first.
struct StarFlight {
    CDrawableObject* CGameBoard::*medal;
    bool CGameBoard::*dropped;
    CFloatPoint target;
    float wait;
};
constexpr std::array<StarFlight, 3> kStarFlights{{
        {&CGameBoard::bronzeMedal, &CGameBoard::bronzeMedalDropped, {431, 374}, 0.5f},
        {&CGameBoard::silverMedal, &CGameBoard::silverMedalDropped, {514, 289}, 0.8f},
        {&CGameBoard::goldMedal, &CGameBoard::goldMedalDropped, {593, 374}, 1.1f},
}};

void PlayWinSound(const char* name, int32_t maxCopies) {
    if (gGameApp != nullptr) {
        gGameApp->PlaySound(name, false, 100, maxCopies, nullptr);
    }
}

int32_t StarImageWidth() {
    if (gGameApp == nullptr) {
        return 0;
    }
    const CImageInfo star = gGameApp->GetImage(kStarImage, false);
    return star.columns <= 0 ? 0 : star.sourceRect.width / star.columns;
}

}  // namespace

void CGameBoard::UpdateLevelCompleted() {
    if (!levelWon || gameDialog != nullptr) {
        return;
    }
    if (resultShown) {
        UpdateFireworks();
    }
    if (winSequenceStarted) {
        return;
    }
    winSequenceStarted = true;
    PlayWinSound("sounds/level_completed/level_completed_0000", 2);
    if (gGameApp != nullptr) {
        gGameApp->PlayMusic("music/no_music.ogg", false);
    }
    // Silence follows the win: no other track of the level takes over.
    musicPlaylist.clear();
    DismissSpawnedResources();
    int32_t result = 0;
    if (levelNumber != 0 || (profile != nullptr && profile->GetLevelResult(0, &result))) {
        ShowWinStatistics(kStatisticsDelay);
    } else {
        // The statistics follow when the mayor has spoken; at once when there is no dialog to open.
        gameDialog = OpenGameDialog(kMayorDialog);
        if (gameDialog == nullptr) {
            ShowWinStatistics(kStatisticsDelayAfterDialog);
        }
    }
    if (profile != nullptr && tutorialRunning) {
        profile->SetFlag("game_tutor_completed", "yes");
    }
}

void CGameBoard::UpdateFireworks() {
    fireworksDelay += kUpdateSeconds;
    if (fireworksDelay > kFireworksStart && fireworksDelay < kFireworksEnd) {
        fireworksTimer += kUpdateSeconds;
    }
    if (fireworksTimer <= fireworksGroupPause) {
        return;
    }
    ++fireworksBurst;
    if (fireworksBurst >= kBurstsPerGroup) {
        fireworksBurst = 0;
        fireworksGroupPause = kGroupPause;
    } else {
        fireworksGroupPause = kBurstPause;
    }
    fireworksTimer = 0;
    // The draws come in this order for every emitter: x, y, colour.
    const int32_t count = GameRandomInt(2) + 1;
    for (int32_t index = 0; index < count; ++index) {
        const float x = 100 + GameRandomFloat(824);
        const float y = 100 + GameRandomFloat(568);
        const char* const name = GameRandomInt(100) > 50 ? "fireworks_red" : "fireworks_green";
        SpawnEmitter(x, y, name, false, nullptr, false);
    }
    PlayWinSound("sounds/win_fireworks/win_fireworks_0000", 4);
}

void CGameBoard::ShowWinStatistics(float delay) {
    // The win sequence, the end of the mayor's dialog and the difficulty choice may each lead
    // here: the result is shown, stored and flown once.
    if (resultShown) {
        return;
    }
    resultShown = true;
    FadeOutThreats();
    const int32_t stars = GetMedalCount();
    LogMessage("Level %i win. Play time = %f", levelNumber, static_cast<double>(playTime));
    if (gGameApp != nullptr) {
        gGameApp->ShowLevelWinDialog(levelNumber, stars, delay);
    }
    if (profile != nullptr) {
        profile->SetLevelResult(levelNumber, stars);
    }
    for (const StarFlight& flight : kStarFlights) {
        CDrawableObject* const medal = this->*flight.medal;
        if (medal != nullptr && !(this->*flight.dropped)) {
            FlyStar(*medal, flight.target, delay + flight.wait);
        }
    }
}

void CGameBoard::FlyStar(CDrawableObject& medal, CFloatPoint target, float wait) {
    const int32_t medalWidth = medal.GetFrameWidth();
    const int32_t starWidth = StarImageWidth();
    medal.ChangeImage(kStarImage, kUpdateSeconds, false, true);
    medal.SetUniformScale(starWidth > 0 ? static_cast<float>(medalWidth) / static_cast<float>(starWidth) : 1.0f);
    medal.ScaleTo(1, 1, 0.1f, 0);
    if (!hardMode) {
        // Without the clock the medals were never on show: the stars come in from the right.
        medal.SetPosition(static_cast<float>(medalWidth) + 1024, medal.GetPosition().y);
    }
    medal.MoveTo(target.x, target.y, 10, 0);
    medal.PlayAnimation("data/animations/statistics/star.anm", false, true, false);
    medal.updatePause = wait;
    AddDelayedSound("sounds/statistic/star_move", wait, 3);
}

void CGameBoard::FadeOutThreats() {
    for (const std::unique_ptr<CPerson>& person : persons) {
        if (person->isWolf != 0 || person->isRobber != 0) {
            person->StartFadeOut();
        }
    }
}

void CGameBoard::LevelWinDialogClosed() {
    for (CDrawableObject* const medal : {goldMedal, silverMedal, bronzeMedal}) {
        if (medal != nullptr) {
            medal->HideAfter(0);
        }
    }
}

void CGameBoard::DrawExtras(Graphics* g, float alpha) {
    for (CDrawableObject* const medal : {goldMedal, silverMedal, bronzeMedal}) {
        if (medal != nullptr) {
            medal->SetAlpha(alpha * medalAlpha * 255);
            medal->DrawDirect(g, this);
        }
    }
}

}  // namespace Lark
