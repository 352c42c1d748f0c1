// The progress of building, and the payment of a long-time building: built over several visits,
// it takes its materials unit by unit while its workers are at it, pauses while a material is
// out, and shows what it took in sums.
#include <cmath>
#include <string_view>
#include <vector>

#include "framework/app/UpdateStep.h"
#include "game/scenes/CBaseBoard.h"
#include "game/world/CBuilding.h"
#include "game/world/CLevelContext.h"
#include "game/world/CWorldPerson.h"

namespace {

using Lark::kUpdateSeconds;

// One resource's account of a long-time building.
struct Account {
    const char* name;
    int32_t cost;
    int32_t& owed;
    int32_t& undisplayed;
    float& fraction;
    float& paidUnshown;
};

}  // namespace

bool CBuilding::HasResourcesForLongBuild(std::vector<Lark::CImageInfo>* missingIcons) {
    if (!settings.longTimeBuildingProcces) {
        return true;
    }
    const struct {
        const char* name;
        int32_t owed;
        const Lark::CImageInfo& icon;
    } needs[] = {{"coal", owedCoal, coalMissingImage},
                 {"food", owedFood, foodMissingImage},
                 {"gold", owedGold, goldMissingImage},
                 {"wood", owedWood, woodMissingImage}};
    bool enough = true;
    for (const auto& need : needs) {
        if (need.owed > 0 && board->GetResourceCount(need.name) <= 0) {
            enough = false;
            if (missingIcons != nullptr) {
                missingIcons->push_back(need.icon);
            }
        }
    }
    return enough;
}

void CBuilding::UpdateBuildProgress() {
    const float speed = board->GetWorkSpeedFactor();
    if (!settings.longTimeBuildingProcces) {
        workElapsed += speed * kUpdateSeconds;
        return;
    }
    if (!HasResourcesForLongBuild(nullptr)) {
        if (paying) {
            const std::vector<CWorldPerson*> busy = board->GetBusyPersonsAt(this);
            for (CWorldPerson* const person : busy) {
                if (!person->IsWorkPaused()) {
                    person->PauseWork();
                }
            }
            layoutBoard->SetAnimationsPaused(true);
            waitingForResources = true;
            // The player is pointed at a stalled site he is not looking at, while builders wait there.
            if (board->GetSelectedObject() != this && !busy.empty()) {
                ShowTutorialArrow();
            }
        }
        paying = false;
        return;
    }
    if (!paying) {
        for (CWorldPerson* const person : board->GetBusyPersonsAt(this)) {
            if (person->IsWorkPaused()) {
                person->ResumeWork();
            }
        }
        layoutBoard->SetAnimationsPaused(false);
        attentionTimer = 0;
        waitingForResources = false;
    }
    paying = true;
    const float step = speed * kUpdateSeconds * static_cast<float>(board->CountBusyPersonsAt(this));
    workElapsed += step;
    // The accrual runs over the build time; a build time of 0 stands for the layout's animation,
    // which is what the stage lasts.
    const float time = settings.buildTime == 0 ? workDuration : settings.buildTime;
    Account accounts[] = {
            {"gold", settings.goldBuildCost, owedGold, undisplayedGold, payFractionGold, paidUnshownGold},
            {"wood", settings.woodBuildCost, owedWood, undisplayedWood, payFractionWood, paidUnshownWood},
            {"food", settings.foodBuildCost, owedFood, undisplayedFood, payFractionFood, paidUnshownFood},
            {"coal", settings.coalBuildCost, owedCoal, undisplayedCoal, payFractionCoal, paidUnshownCoal},
    };
    bool showSums = false;
    for (Account& account : accounts) {
        if (time != 0) {
            account.fraction += static_cast<float>(account.cost) * step / time;
        }
        // Never more than the cost: a resource owed no more is not taken.
        if (account.fraction >= 1.0f && account.owed > 0) {
            --account.owed;
            account.fraction -= 1.0f;
            account.paidUnshown += 1.0f;
            const std::string_view name = account.name;
            board->TakeResources(name == "gold" ? 1 : 0, name == "food" ? 1 : 0, name == "wood" ? 1 : 0,
                                 name == "coal" ? 1 : 0);
        }
        showSums = showSums || account.paidUnshown >= settings.longTimeBuildingAliquotVal;
    }
    if (!showSums) {
        return;
    }
    const auto whole = [](float paid) {
        return static_cast<int32_t>(std::floor(paid));
    };
    board->SpendResources(whole(paidUnshownGold), whole(paidUnshownFood), whole(paidUnshownWood),
                          whole(paidUnshownCoal), effectX, effectY, true);
    for (Account& account : accounts) {
        const int32_t shown = whole(account.paidUnshown);
        account.undisplayed -= shown;
        account.paidUnshown -= static_cast<float>(shown);
    }
}
