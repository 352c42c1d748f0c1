#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameBoard.h"
#include "game/persons/CPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "game/world/CResourceProducer.h"
#include "game/world/CSpawnedResource.h"

// A player who keeps the level's workers busy through the mouse alone, as presses reach the level
// from the widget manager: every few updates the pointer passes over a resource waiting on the
// ground, or rests on a building to build or repair, a built building that wants a worker inside
// (selected, then its add-worker button pressed) or a producer to work, and presses it on the next
// update once the level shows that object under the pointer. An object just pressed rests a while,
// and no object with an order queued or a person sent is pressed again (a press on it would cancel
// its order). Orders are given while fewer than queueLimit wait. A player who presses threats
// also presses, in turn with the others, a wolf at its post, the bear and a robber standing
// away from its hideout, as long as they are in view and free (the level sends its hero).
// A customer's wish is answered by pressing the luggage that holds the wished item, then
// passing over the item. A player who skips dialogs presses a dialog's skip button while it
// shows (a player reads for a quarter second first); one who presses abilities presses an
// ability's button as soon as it is charged.
class BenchLevelPlayer {
public:
    BenchLevelPlayer(Lark::WidgetManager& widgets, size_t queueLimit, int32_t pace, bool pressesThreats = false)
        : widgets(widgets), queueLimit(queueLimit), pace(pace), pressesThreats(pressesThreats) {}

    // Before an update: the pointer moves, or presses where it rested.
    void BeforeUpdate(Lark::CGameBoard& board) {
        ++now;
        queuedSum += static_cast<int64_t>(board.orderQueue.size());
        longestQueue = std::max(longestQueue, board.orderQueue.size());
        if (aimed != nullptr) {
            PressAimed(board);
        } else if (skipsDialogs && SkipDialog(board)) {
            return;
        } else if (now >= nextAct) {
            nextAct = now + pace;
            Act(board);
        }
    }
    // After an update: a pressed button is let go.
    void AfterUpdate() {
        if (pressed) {
            widgets.MouseUp(pressAt.x, pressAt.y, 1);
            pressed = false;
        }
    }

    // Habits beyond keeping the workers busy, off unless set.
    bool skipsDialogs = false;
    bool pressesAbilities = false;
    // A type of building the player leaves unbuilt; empty for none.
    std::string leavesUnbuilt;

    int64_t presses = 0;
    // Of the presses, those on a dialog's skip button and on an ability's button.
    int64_t dialogSkips = 0;
    int64_t abilityPresses = 0;
    // Passes of the pointer over a resource waiting on the ground.
    int64_t pickUps = 0;
    // Of the presses, those on a threat.
    int64_t threatPresses = 0;
    // Aims at objects the level did not show under the pointer (another object covered them).
    int64_t missed = 0;
    size_t longestQueue = 0;
    // The orders waiting, summed over the updates.
    int64_t queuedSum = 0;

private:
    // Updates an object rests after a press before it may be pressed again.
    static constexpr int64_t kRestUpdates = 400;
    // The spacing of the points tried for a visible point, and the line the HUD bar starts at.
    static constexpr int32_t kGridStep = 6;
    static constexpr int32_t kLowestPress = 670;
    // The ability that calls the supply plane, as the rules name it.
    static constexpr const char* kSupplyPlaneAbility = "drop_resources";

    void Act(Lark::CGameBoard& board) {
        for (const std::unique_ptr<CSpawnedResource>& resource : board.spawnedResources) {
            if (resource->IsWaiting() && resource->delay <= 0) {
                const CFloatPoint at = resource->GetSceneObject()->GetPosition();
                widgets.MouseMove(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
                ++pickUps;
                return;
            }
        }
        if (pressesAbilities && PressChargedAbility(board)) {
            return;
        }
        if (board.orderQueue.size() >= queueLimit) {
            return;
        }
        CBuilding* const selected = board.GetSelectedBuilding();
        Lark::CMyButton* const addWorker = board.GetCommandButton(ActionAddWorker);
        if (selected != nullptr && IsRested(selected) && WantsWorkerInside(board, *selected) && addWorker != nullptr &&
            addWorker->IsVisible() && !addWorker->IsDisabled()) {
            PressCentre(*addWorker);
            rests[selected] = now + kRestUpdates;
            return;
        }
        std::vector<std::pair<CInteractionObj*, Lark::Rect>> candidates;
        if (pressesThreats) {
            AddFreeThreats(board, candidates);
        }
        for (CBuilding* const building : board.buildingOrder) {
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
            const auto& [object, bounds] = candidates[(turn + step) % candidates.size()];
            if (IsRested(object) && !board.IsQueuedTarget(object) && board.CountPersonsTargeting(object, true) == 0) {
                turn += step + 1;
                aimedThreat = object->person != nullptr;
                Aim(object, aimedThreat ? Lark::Point{bounds.x, bounds.y} : VisiblePoint(board, object, bounds));
                return;
            }
        }
    }
    // The own targets of the threats a press reaches (in view and free, a wolf only at its post),
    // each with the empty rectangle at its feet, where the level shows it under the pointer.
    static void AddFreeThreats(Lark::CGameBoard& board, std::vector<std::pair<CInteractionObj*, Lark::Rect>>& to) {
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
    // A point where the level picks the object under the pointer (objects of the level overlap,
    // the first in its order covering the others): the middle when it shows there, else the first
    // point of a fine grid over its bounds that does; remembered while it stays so.
    Lark::Point VisiblePoint(Lark::CGameBoard& board, CInteractionObj* object, const Lark::Rect& bounds) {
        const auto known = visiblePoints.find(object);
        if (known != visiblePoints.end() && PickedAt(board, known->second) == object) {
            return known->second;
        }
        Lark::Point found{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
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
    // The building or producer the level picks under a resting pointer there.
    static CInteractionObj* PickedAt(Lark::CGameBoard& board, const Lark::Point& at) {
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
    // A building to build, one that wants a worker inside, or luggage holding a wished item.
    bool WantsPress(Lark::CGameBoard& board, CBuilding& building) const {
        if (!building.IsBuilt()) {
            return building.baseType != leavesUnbuilt;
        }
        return WantsWorkerInside(board, building) || HoldsWishedItem(board, building);
    }
    static bool HoldsWishedItem(Lark::CGameBoard& board, CBuilding& building) {
        return building.isLuggage && !board.FindWantedItemInScene(building.GetLayoutBoard()).empty();
    }
    // The skip button of an open dialog pressed, once the dialog has shown a while; true while a
    // dialog is open and the button shows (the player does nothing else meanwhile).
    bool SkipDialog(Lark::CGameBoard& board) {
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
    // The abilities in turn, the supply plane's first, each pressed as soon as it is charged (a
    // press drains every other ability's charge, so pressing whichever is charged first would
    // leave the longer ones waiting for ever).
    bool PressChargedAbility(Lark::CGameBoard& board) {
        const std::vector<std::unique_ptr<Lark::CMyButton>>& buttons = board.abilityButtons;
        if (buttons.empty()) {
            return false;
        }
        if (abilityPresses == 0) {
            const auto plane = std::find_if(buttons.begin(), buttons.end(), [&board](const auto& button) {
                return board.abilities.at(button.get()).name == kSupplyPlaneAbility;
            });
            abilityTurn = plane != buttons.end() ? static_cast<size_t>(plane - buttons.begin()) : 0;
        }
        const Lark::CMyButton& button = *buttons[abilityTurn % buttons.size()];
        if (!button.IsVisible() || button.IsDisabled()) {
            return false;
        }
        PressCentre(button);
        ++abilityPresses;
        ++abilityTurn;
        return true;
    }
    static bool WantsWorkerInside(Lark::CGameBoard& board, CBuilding& building) {
        return building.IsBuilt() && building.settings.workerPlacedInside && !building.depleted &&
               board.CountPersonsTargeting(&building, true) == 0;
    }
    bool IsRested(CInteractionObj* object) const {
        const auto rest = rests.find(object);
        return rest == rests.end() || rest->second <= now;
    }
    void Aim(CInteractionObj* object, const Lark::Point& at) {
        aimed = object;
        pressAt = at;
        widgets.MouseMove(at.x, at.y);
    }
    void PressAimed(Lark::CGameBoard& board) {
        CInteractionObj* const object = aimed;
        aimed = nullptr;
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
    void PressCentre(const Lark::Widget& widget) {
        Press(widget.GetX() + widget.GetWidth() / 2, widget.GetY() + widget.GetHeight() / 2);
    }
    void Press(int32_t x, int32_t y) {
        pressAt = {x, y};
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, 1);
        pressed = true;
        ++presses;
    }

    Lark::WidgetManager& widgets;
    const size_t queueLimit;
    const int32_t pace;
    const bool pressesThreats;
    int64_t now = 0;
    int64_t nextAct = 0;
    size_t abilityTurn = 0;
    // When the open dialog was first seen with its skip button; 0 for none.
    int64_t dialogSince = 0;
    size_t turn = 0;
    CInteractionObj* aimed = nullptr;
    bool aimedThreat = false;
    Lark::Point pressAt;
    bool pressed = false;
    std::map<CInteractionObj*, int64_t> rests;
    std::map<CInteractionObj*, Lark::Point> visiblePoints;
};
