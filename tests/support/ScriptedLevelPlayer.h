#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"

class CBuilding;
class CInteractionObj;
namespace Lark {
class CGameBoard;
class Widget;
class WidgetManager;
}  // namespace Lark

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
// ability's button as soon as it is charged. One who plays for the goals reads the level's goal
// list and does what keeping busy leaves undone: while a goal wants more workers, selects the
// camp and presses its hire button, and while a goal wants a building upgraded, presses that
// building's upgrade button.
class ScriptedLevelPlayer {
public:
    ScriptedLevelPlayer(Lark::WidgetManager& widgets, size_t queueLimit, int32_t pace, bool pressesThreats = false)
        : widgets(widgets), queueLimit(queueLimit), pace(pace), pressesThreats(pressesThreats) {}

    // Before an update: the pointer moves, or presses where it rested.
    void BeforeUpdate(Lark::CGameBoard& board);
    // After an update: a pressed button is let go.
    void AfterUpdate();

    // Habits beyond keeping the workers busy, off unless set.
    bool skipsDialogs = false;
    bool pressesAbilities = false;
    bool playsForGoals = false;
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
    using Candidates = std::vector<std::pair<CInteractionObj*, Lark::Rect>>;

    void Act(Lark::CGameBoard& board);
    // The own targets of the threats a press reaches (in view and free, a wolf only at its post),
    // each with the empty rectangle at its feet, where the level shows it under the pointer.
    static void AddFreeThreats(Lark::CGameBoard& board, Candidates& to);
    // A point where the level picks the object under the pointer (objects of the level overlap,
    // the first in its order covering the others): the middle when it shows there, else the first
    // point of a fine grid over its bounds that does; remembered while it stays so.
    Lark::Point VisiblePoint(Lark::CGameBoard& board, CInteractionObj* object, const Lark::Rect& bounds);
    // The building or producer the level picks under a resting pointer there.
    static CInteractionObj* PickedAt(Lark::CGameBoard& board, const Lark::Point& at);
    // A building to build, one that wants a worker inside, or luggage holding a wished item.
    bool WantsPress(Lark::CGameBoard& board, CBuilding& building) const;
    static bool HoldsWishedItem(Lark::CGameBoard& board, CBuilding& building);
    // The skip button of an open dialog pressed, once the dialog has shown a while; true while a
    // dialog is open and the button shows (the player does nothing else meanwhile).
    bool SkipDialog(Lark::CGameBoard& board);
    // The abilities in turn, the supply plane's first, each pressed as soon as it is charged (a
    // press drains every other ability's charge, so pressing whichever is charged first would
    // leave the longer ones waiting for ever).
    bool PressChargedAbility(Lark::CGameBoard& board);
    // The camp selected, then its hire button pressed once it can be; true when the player acted.
    bool HireForGoal(Lark::CGameBoard& board);
    // A building short of the upgrade level a goal names whose upgrade button can be pressed.
    bool UpgradeForGoal(Lark::CGameBoard& board);
    static bool IsGoalOpen(const Lark::CGameBoard& board, int32_t type);
    static bool WantsWorkerInside(Lark::CGameBoard& board, CBuilding& building);
    bool IsRested(CInteractionObj* object) const;
    void Aim(CInteractionObj* object, const Lark::Point& at);
    void PressAimed(Lark::CGameBoard& board);
    void PressCentre(const Lark::Widget& widget);
    void Press(int32_t x, int32_t y);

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
