#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Lark {

class CDrawableObject;

// Deletes a goal's completion effect and hands its emitter back to the game's pool.
struct CGoalEffectDeleter {
    void operator()(CDrawableObject* effect) const;
};

// What a level asks of the player before it is won, as its level file gives it, with its count
// and how its line in the goal list is crossed out once it is reached.
struct CLevelGoal {
    enum Type : int32_t {
        BuildBuildings = 0,
        CollectResources = 1,
        BuyWorkers = 2,
        CompleteMinigame = 3,
        PutOutForest = 4,
    };
    // The completion effect first flies to the goal's line, then runs along it.
    enum EffectState : int32_t {
        EffectFlying = 1,
        EffectCrossing = 2,
    };

    Type type = BuildBuildings;
    // The goal's place among the goal elements of the level file, as the log names it.
    int32_t fileIndex = 0;
    // The amount to reach.
    int32_t needCount = 0;
    // The count while the goal is open; it stays as it was when the goal was reached.
    int32_t progress = 0;
    // Reached; never cleared.
    bool done = false;
    // A building type or a resource name; empty for the workers goal.
    std::string needName;
    // The least upgrade level of the buildings counted.
    int32_t needUpgradeLevel = 1;
    // The goal's line before its counts are put in; empty when the file names no text.
    std::u16string textTemplate;
    // The line as the goal list shows it.
    std::u16string shownText;
    // The strike line: alpha 0..1, its length now and at full length (the line's width in the HUD
    // font and 20), in pixels.
    float strikeAlpha = 0;
    float strikeLength = 0;
    float strikeTarget = 0;
    // 0 shows the empty check box, 1 the ticked one.
    float checkAlpha = 0;
    bool crossSoundPlayed = false;
    // Lives from the goal's completion until the crossing is over and its emitter has stopped.
    std::unique_ptr<CDrawableObject, CGoalEffectDeleter> effect;
    EffectState effectState = EffectFlying;
};

}  // namespace Lark
