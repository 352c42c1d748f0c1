/*
 * Plays a level by feeding mouse events to the widget manager. BeforeUpdate decides and
 * AfterUpdate releases the button. Pressing a board object takes two updates: Aim moves the mouse
 * there, and PressAimed presses in the next one if the board then reports the object as hovered.
 * Buttons are pressed at once through PressCentre. Act tries its moves in a fixed order and stops
 * at the first it can make. The counter `now` drives the pace, the rests and the wait before a
 * dialog is skipped.
 */
#include "support/ScriptedLevelPlayer.h"

#include <algorithm>
#include <memory>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/level/CLevelGoal.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"

namespace {

// Updates an object rests after a press before it may be pressed again.
constexpr int64_t kRestUpdates = 400;
// The spacing of the points tried for a visible point, and the line the HUD bar starts at.
constexpr int32_t kGridStep = 6;
// Bounds just the grid search in VisiblePoint; the centre, which is tried first, is not held to
// it.
constexpr int32_t kLowestPress = 670;
// The ability that calls the supply plane, as the rules name it.
constexpr const char* kSupplyPlaneAbility = "drop_resources";

}  // namespace

void ScriptedLevelPlayer::BeforeUpdate(Lark::CGameBoard& board) {
    ++now;
    // Sampled before this update's move, so queuedSum divided by the number of updates gives the
    // mean queue length.
    queuedSum += static_cast<int64_t>(board.orderQueue.size());
    longestQueue = std::max(longestQueue, board.orderQueue.size());
    // An aimed press is finished before anything else, even before a dialog is looked at.
    if (aimed != nullptr) {
        PressAimed(board);
    } else if (skipsDialogs && SkipDialog(board)) {
        return;
    } else if (now >= nextAct) {
        // Set before acting, so an act that finds nothing to do also costs a full pace: with pace
        // 30 at update 100, the next act comes at 130.
        nextAct = now + pace;
        Act(board);
    }
}

void ScriptedLevelPlayer::AfterUpdate() {
    if (pressed) {
        // Releases at the point of the press. The button has been down since BeforeUpdate, so what
        // runs between the two calls sees it held.
        widgets.MouseUp(pressAt.x, pressAt.y, 1);
        pressed = false;
    }
}

void ScriptedLevelPlayer::Act(Lark::CGameBoard& board) {
    for (const std::unique_ptr<CSpawnedResource>& resource : board.spawnedResources) {
        if (resource->IsWaiting() && resource->delay <= 0) {
            const CFloatPoint at = resource->GetSceneObject()->GetPosition();
            widgets.MouseMove(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
            // Moving the mouse over the resource is the whole move. The count rises with the move,
            // so a resource still waiting at the next act is counted again.
            ++pickUps;
            return;
        }
    }
    if (pressesAbilities && PressChargedAbility(board)) {
        return;
    }
    // Stands before the queue limit, so a full order queue does not hold back hiring and upgrades.
    if (playsForGoals && (HireForGoal(board) || UpgradeForGoal(board))) {
        return;
    }
    if (board.orderQueue.size() >= queueLimit) {
        return;
    }
    CBuilding* const selected = board.GetSelectedBuilding();
    Lark::CMyButton* const addWorker = board.GetCommandButton(ActionAddWorker);
    // Sends a worker into the building selected at present. The rest keeps the same building from
    // being asked again for 400 updates.
    if (selected != nullptr && IsRested(selected) && WantsWorkerInside(board, *selected) && addWorker != nullptr &&
        addWorker->IsVisible() && !addWorker->IsDisabled()) {
        PressCentre(*addWorker);
        rests[selected] = now + kRestUpdates;
        return;
    }
    Candidates candidates;
    if (pressesThreats) {
        AddFreeThreats(board, candidates);
    }
    for (CBuilding* const building : board.buildingOrder) {
        // The main building is left out here; HireForGoal is what presses it.
        if (building != board.mainBuilding && WantsPress(board, *building)) {
            candidates.emplace_back(building, building->GetLayoutBounds());
        }
    }
    for (const std::unique_ptr<CResourceProducer>& producer : board.producerOrder) {
        if (!producer->IsEmpty() && producer->CanInteract(false, false, false)) {
            candidates.emplace_back(producer.get(), producer->GetLayoutBounds());
        }
    }
    for (size_t step = 0; step < candidates.size(); ++step) {
        // Takes turns over the list, starting after the last object chosen. With 5 candidates and
        // turn 7 the search starts at index 2; if index 3 is taken, turn becomes 9 and the next
        // search starts at index 4. An empty list never reaches the modulo.
        const auto& [object, bounds] = candidates[(turn + step) % candidates.size()];
        // Objects already queued or already someone's target are passed over, so no order is given
        // twice.
        if (IsRested(object) && !board.IsQueuedTarget(object) && board.CountPersonsTargeting(object, true) == 0) {
            turn += step + 1;
            aimedThreat = object->person != nullptr;
            // A threat's bounds are a bare point with no size, so there is no area to search.
            Aim(object, aimedThreat ? Lark::Point{bounds.x, bounds.y} : VisiblePoint(board, object, bounds));
            return;
        }
    }
}

// Adds the targets of persons who are neither hidden nor busy; a wolf also has to be at its post.
// The person's position goes in as a rectangle of size zero.
void ScriptedLevelPlayer::AddFreeThreats(Lark::CGameBoard& board, Candidates& to) {
    for (const std::unique_ptr<CPerson>& person : board.persons) {
        CInteractionObj* const target = person->ownTarget.get();
        if (target == nullptr || person->hidden != 0 || person->IsBusy(false) ||
            (person->isWolf != 0 && !person->IsAtPost())) {
            continue;
        }
        const CFloatPoint at = person->GetPosition();
        to.emplace_back(target, Lark::Rect{static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), 0, 0});
    }
}

// Finds a point where this object, and not one lying over it, would be picked. A remembered point
// is tested again on each use, because what covers it can change.
Lark::Point ScriptedLevelPlayer::VisiblePoint(Lark::CGameBoard& board, CInteractionObj* object,
                                              const Lark::Rect& bounds) {
    const auto known = visiblePoints.find(object);
    if (known != visiblePoints.end() && PickedAt(board, known->second) == object) {
        return known->second;
    }
    Lark::Point found{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    // Runs only while the centre picks something else. Bounds starting at x 100 with width 20 are
    // tried at 103, 109 and 115 in each row. If no point fits, the centre is returned, and
    // PressAimed counts a miss if the object is not hovered there.
    for (int32_t y = bounds.y + kGridStep / 2;
         y < bounds.y + bounds.height && y < kLowestPress && PickedAt(board, found) != object; y += kGridStep) {
        for (int32_t x = bounds.x + kGridStep / 2; x < bounds.x + bounds.width; x += kGridStep) {
            if (PickedAt(board, {x, y}) == object) {
                found = {x, y};
                break;
            }
        }
    }
    visiblePoints[object] = found;
    return found;
}

// Buildings come before producers and the first hit in list order wins; depleted buildings and
// empty producers let the point through to what lies behind.
CInteractionObj* ScriptedLevelPlayer::PickedAt(Lark::CGameBoard& board, const Lark::Point& at) {
    for (CBuilding* const building : board.buildingOrder) {
        if (!building->depleted && building->HitTest(at.x, at.y)) {
            return building;
        }
    }
    for (const std::unique_ptr<CResourceProducer>& producer : board.producerOrder) {
        if (!producer->IsEmpty() && producer->HitTest(at.x, at.y)) {
            return producer.get();
        }
    }
    return nullptr;
}

bool ScriptedLevelPlayer::WantsPress(Lark::CGameBoard& board, CBuilding& building) const {
    if (!building.IsBuilt()) {
        // An unbuilt building is worth a press unless its type is the one to be left unbuilt.
        return building.baseType != leavesUnbuilt;
    }
    return WantsWorkerInside(board, building) || HoldsWishedItem(board, building);
}

bool ScriptedLevelPlayer::HoldsWishedItem(Lark::CGameBoard& board, CBuilding& building) {
    return building.isLuggage && !board.FindWantedItemInScene(building.GetLayoutBoard()).empty();
}

// Returns true as long as a skippable dialog is open, which keeps BeforeUpdate from acting. The
// dialog stays for one pace: first seen at update 50 with pace 30, it is skipped at 80. A
// dialogSince of 0 means that no wait is running.
bool ScriptedLevelPlayer::SkipDialog(Lark::CGameBoard& board) {
    const Lark::CMyButton* const skip = board.skipDialogButton.get();
    if (!board.HasGameDialog() || skip == nullptr || !skip->IsVisible() || skip->IsDisabled()) {
        dialogSince = 0;
        return false;
    }
    if (dialogSince == 0) {
        dialogSince = now;
    } else if (now - dialogSince >= pace) {
        PressCentre(*skip);
        ++dialogSkips;
        dialogSince = 0;
    }
    return true;
}

bool ScriptedLevelPlayer::PressChargedAbility(Lark::CGameBoard& board) {
    const std::vector<std::unique_ptr<Lark::CMyButton>>& buttons = board.abilityButtons;
    if (buttons.empty()) {
        return false;
    }
    // Until the first press, the turn is set to the supply plane if there is one. With the plane
    // at index 2 of 4, the order is 2, 3, 0, 1.
    if (abilityPresses == 0) {
        const auto plane = std::find_if(buttons.begin(), buttons.end(), [&board](const auto& button) {
            return board.abilities.at(button.get()).name == kSupplyPlaneAbility;
        });
        abilityTurn = plane != buttons.end() ? static_cast<size_t>(plane - buttons.begin()) : 0;
    }
    const Lark::CMyButton& button = *buttons[abilityTurn % buttons.size()];
    // The turn does not move on, so the player waits for this ability even if another is ready.
    if (!button.IsVisible() || button.IsDisabled()) {
        return false;
    }
    PressCentre(button);
    ++abilityPresses;
    ++abilityTurn;
    return true;
}

// Works over several acts: one aims at the camp to select it, and a later one, finding it
// selected, presses the hire button. False lets Act go on to its other moves.
bool ScriptedLevelPlayer::HireForGoal(Lark::CGameBoard& board) {
    CBuilding* const camp = board.mainBuilding;
    if (camp == nullptr || board.hiring || board.workerCount >= board.maxWorkers ||
        !IsGoalOpen(board, Lark::CLevelGoal::BuyWorkers)) {
        return false;
    }
    if (board.GetSelectedBuilding() != camp) {
        if (!IsRested(camp)) {
            return false;
        }
        aimedThreat = false;
        Aim(camp, VisiblePoint(board, camp, camp->GetLayoutBounds()));
        return true;
    }
    const Lark::CMyButton* const hire = board.buyWorkerButton.get();
    if (hire == nullptr || !hire->IsVisible() || hire->IsDisabled()) {
        return false;
    }
    PressCentre(*hire);
    return true;
}

bool ScriptedLevelPlayer::UpgradeForGoal(Lark::CGameBoard& board) {
    for (const Lark::CLevelGoal& goal : board.goals) {
        // Only goals for level 2 or higher count here. For level 3, a building at level 2
        // qualifies and one at level 3 does not.
        if (goal.done || goal.type != Lark::CLevelGoal::BuildBuildings || goal.needUpgradeLevel <= 1) {
            continue;
        }
        for (CBuilding* const building : board.buildingOrder) {
            const Lark::CMyButton* const upgrade = building->upgradeButton;
            if (building->baseType == goal.needName && building->GetLevel() < goal.needUpgradeLevel &&
                upgrade != nullptr && upgrade->IsVisible() && !upgrade->IsDisabled() && IsRested(building)) {
                PressCentre(*upgrade);
                rests[building] = now + kRestUpdates;
                return true;
            }
        }
    }
    return false;
}

bool ScriptedLevelPlayer::IsGoalOpen(const Lark::CGameBoard& board, int32_t type) {
    return std::any_of(board.goals.begin(), board.goals.end(),
                       [type](const Lark::CLevelGoal& goal) { return !goal.done && goal.type == type; });
}

bool ScriptedLevelPlayer::WantsWorkerInside(Lark::CGameBoard& board, CBuilding& building) {
    return building.IsBuilt() && building.settings.workerPlacedInside && !building.depleted &&
           board.CountPersonsTargeting(&building, true) == 0;
}

bool ScriptedLevelPlayer::IsRested(CInteractionObj* object) const {
    const auto rest = rests.find(object);
    // An object never pressed counts as rested; one pressed at update 100 is rested again at 500.
    return rest == rests.end() || rest->second <= now;
}

void ScriptedLevelPlayer::Aim(CInteractionObj* object, const Lark::Point& at) {
    aimed = object;
    pressAt = at;
    widgets.MouseMove(at.x, at.y);
}

void ScriptedLevelPlayer::PressAimed(Lark::CGameBoard& board) {
    CInteractionObj* const object = aimed;
    aimed = nullptr;
    // The rest starts even if the press misses, so an object that cannot be reached does not take
    // up every act. The pointer serves as a key and for comparison and is not dereferenced.
    rests[object] = now + kRestUpdates;
    if (board.hoveredObject != object) {
        ++missed;
        return;
    }
    widgets.MouseDown(pressAt.x, pressAt.y, 1);
    pressed = true;
    ++presses;
    threatPresses += aimedThreat ? 1 : 0;
}

void ScriptedLevelPlayer::PressCentre(const Lark::Widget& widget) {
    Press(widget.GetX() + widget.GetWidth() / 2, widget.GetY() + widget.GetHeight() / 2);
}

// Moves first, so that the widget is under the mouse when the button goes down. Unlike PressAimed,
// it does not check what is hovered.
void ScriptedLevelPlayer::Press(int32_t x, int32_t y) {
    pressAt = {x, y};
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    pressed = true;
    ++presses;
}
