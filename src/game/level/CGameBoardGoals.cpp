// Goals of the level: counting them, the win they make, and crossing them out in the goal list.

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/ui/fonts/ImageFont.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CFloatPoint.h"
#include "game/app/maths/GameMaths.h"
#include "game/app/text/NumberTemplate.h"
#include "game/level/CGameBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/world/CBuilding.h"
#include "platform/particles/ParticleEmitter.h"

namespace Lark {

namespace {

using platform::particles::EmitterState;

// Recounts the goals, decides the win and plays the crossing-out of each goal that is reached.
// UpdateGoals latches a goal as done and launches its effect; UpdateGoalList then moves that
// effect on with each call, first to the goal's line and then along its text, while the strike
// line and the tick follow. The two sides meet in CLevelGoal: done and effectState choose the
// phase, and strikeTarget, measured by FillGoalText, must be set before the flight ends. Once
// levelWon is set the recount stops, but the list can still finish its animation.
constexpr const char* kGoalEffect = "task_completed.emt";
constexpr const char* kCrossingSound = "sounds/crossing_task";
// The goal list: the effect ends at the left of goal line i, at (40, 697 + 20 i).
constexpr float kGoalLineX = 40;
// This and the step below must agree with kGoalTop and kGoalStep of the HUD, or the effect would
// run beside the text it crosses out.
constexpr float kFirstGoalLineY = 697;
constexpr float kGoalLineStep = 20;
constexpr float kFlySpeed = 5;
constexpr float kCrossSpeed = 7;
// The sideways swing of the flight as a part of its length.
constexpr float kFlySwing = 0.2f;
constexpr float kTrailStep = 1.0f;
// Per second: the strike line's alpha, its growth in pixels and the tick's alpha.
constexpr float kStrikeFadeRate = 2;
constexpr float kStrikeGrowRate = 250;
constexpr float kTickFadeRate = 2;
// The HUD starts the strike line at x 30 and the text at x 37, so a line of text width plus 20
// ends 13 pixels past the text.
constexpr float kStrikeMargin = 20;

}  // namespace

// The point (x, y) is where the effects of newly reached goals start. Progress is set anew from
// the current counts and not added up, so calling this more often than needed does no harm.
void CGameBoard::UpdateGoals(float x, float y, bool force) {
    if (levelWon) {
        return;
    }
    // A forced win leaves the goals as they are: none is marked done, no effect starts and nothing
    // is crossed out.
    if (force) {
        HideTutorialArrow();
        levelWon = true;
        return;
    }
    bool allReached = true;
    for (size_t line = 0; line < goals.size(); ++line) {
        CLevelGoal& goal = goals[line];
        // A reached goal is never counted again, so it stays reached when its resources are spent
        // afterwards.
        if (goal.done) {
            continue;
        }
        switch (goal.type) {
            case CLevelGoal::BuildBuildings:
                goal.progress = CountBuildingsForGoal(goal.needName, goal.needUpgradeLevel);
                break;
            case CLevelGoal::CollectResources:
                goal.progress = GetResourceCount(goal.needName);
                break;
            case CLevelGoal::BuyWorkers:
                goal.progress = workerCount;
                break;
            case CLevelGoal::CompleteMinigame:
                goal.progress = minigameServed;
                break;
            case CLevelGoal::PutOutForest:
                goal.progress = firesPutOut;
                break;
        }
        if (goal.progress < goal.needCount) {
            allReached = false;
        } else {
            goal.done = true;
            if (goal.effect == nullptr) {
                LaunchGoalEffect(goal, line, x, y);
            }
        }
        // Also runs for a goal reached just now, so the line shows its final numbers and
        // strikeTarget fits that text before the crossing begins.
        FillGoalText(goal);
    }
    // A level without goals is won as well.
    if (allReached) {
        levelWon = true;
        HideTutorialArrow();
    }
}

// Creates the effect at (x, y) and sends it to the goal's line. Only the first leg is set up here;
// AdvanceGoalEffect starts the second when the movement ends.
void CGameBoard::LaunchGoalEffect(CLevelGoal& goal, size_t line, float x, float y) {
    goal.effect.reset(new CDrawableObject(kGoalEffect, nullptr));
    CDrawableObject& effect = *goal.effect;
    effect.SetEmitterFollowsVisibility(false);
    effect.emitterFollowsObject = false;
    effect.emitterKeepsParticles = false;
    effect.trailStepLength = kTrailStep;
    effect.SetPosition(x, y);
    if (effect.emitter != nullptr) {
        // Placed before the restart, so that the emitter starts out from (x, y).
        effect.emitter->setPosition({x, y, 0});
        effect.emitter->restart();
        effect.emitter->setLoopMode(platform::particles::kLoopRepeat);
    }
    const CFloatPoint target{kGoalLineX, kFirstGoalLineY + kGoalLineStep * static_cast<float>(line)};
    effect.MoveTo(target.x, target.y, kFlySpeed, 0);
    effect.trailAmplitude = CFloatPoint{target.x - x, target.y - y}.GetLength() * kFlySwing;
}

// Each kind of goal hands its template a different list of numbers. Having 3 of 10 gives 3, 10 for
// a minigame or research point goal and 10, 3, 10 for the rest, while a forest goal shows its
// template unfilled.
void CGameBoard::FillGoalText(CLevelGoal& goal) {
    if (goal.type == CLevelGoal::PutOutForest) {
        goal.shownText = goal.textTemplate;
    } else if (goal.type == CLevelGoal::CompleteMinigame ||
               (goal.type == CLevelGoal::BuildBuildings && goal.needName == "research_point")) {
        goal.shownText = FillNumberTemplate(goal.textTemplate, {goal.progress, goal.needCount});
    } else {
        goal.shownText = FillNumberTemplate(goal.textTemplate, {goal.needCount, goal.progress, goal.needCount});
    }
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::HudFont) : nullptr;
    // Without a font the width counts as 0 and the strike line is just the margin long.
    const float width = font != nullptr ? static_cast<float>(font->StringWidth(goal.shownText)) : 0;
    goal.strikeTarget = width + kStrikeMargin;
}

int32_t CGameBoard::CountBuildingsForGoal(const std::string& type, int32_t level) {
    return static_cast<int32_t>(std::count_if(buildingOrder.begin(), buildingOrder.end(), [&](CBuilding* building) {
        // A research point counts even while it is not enabled; other types must be both built and
        // enabled. The level is a minimum, so a building upgraded further still counts.
        return building->IsBuilt() && (building->IsEnabled() || building->baseType == "research_point") &&
               building->baseType == type && building->GetLevel() >= level;
    }));
}

// Unlike CountBuildingsForGoal this ignores the level and whether the building is enabled, so its
// count can be higher.
int32_t CGameBoard::CountBuiltOfType(const std::string& type) {
    return static_cast<int32_t>(std::count_if(buildingOrder.begin(), buildingOrder.end(), [&](CBuilding* building) {
        return building->IsBuilt() && building->baseType == type;
    }));
}

void CGameBoard::UpdateGoalList() {
    for (CLevelGoal& goal : goals) {
        // The effect moves before the strike is tested, so the strike line starts in the same
        // update in which the flight ends.
        if (goal.effect != nullptr) {
            AdvanceGoalEffect(goal);
        }
        if (goal.done && goal.effectState != CLevelGoal::EffectFlying) {
            AdvanceGoalStrike(goal);
        }
    }
}

// Steps through flight, crossing and dying out, acting only when the current movement has ended.
void CGameBoard::AdvanceGoalEffect(CLevelGoal& goal) {
    CDrawableObject& effect = *goal.effect;
    effect.Update(false);
    if (effect.IsMoving()) {
        return;
    }
    if (goal.effectState == CLevelGoal::EffectFlying) {
        goal.effectState = CLevelGoal::EffectCrossing;
        // Without the swing the effect runs straight along the text.
        effect.trailAmplitude = 0;
        const CFloatPoint at = effect.GetPosition();
        effect.MoveTo(at.x + goal.strikeTarget, at.y, kCrossSpeed, 0);
        return;
    }
    // The crossing is over. A running emitter is told to die out, and later updates wait until it
    // reports Stopped; an effect without an emitter goes at once.
    if (effect.emitter != nullptr && effect.emitter->getState() == EmitterState::Running) {
        effect.LetEmitterDieOut();
    } else if (effect.emitter == nullptr || effect.emitter->getState() == EmitterState::Stopped) {
        // This destroys the object that the reference above names, so nothing may use it
        // afterwards.
        goal.effect.reset();
    }
}

// Runs in three stages: the line fades in, then grows to strikeTarget, then the tick fades in. At
// a rate of 2 per second each fade from 0 takes half a second.
void CGameBoard::AdvanceGoalStrike(CLevelGoal& goal) {
    goal.strikeAlpha = std::min(goal.strikeAlpha + kStrikeFadeRate * kUpdateSeconds, 1.0f);
    if (goal.strikeAlpha < 1) {
        return;
    }
    // The flag keeps the sound to one playing, as this point is reached again on every later
    // update.
    if (!goal.crossSoundPlayed) {
        PlayLevelSound(kCrossingSound);
        goal.crossSoundPlayed = true;
    }
    // Growing by 250 pixels takes one second. The tick waits for the call to report true.
    if (MoveValueTowards(&goal.strikeLength, goal.strikeTarget, kStrikeGrowRate * kUpdateSeconds)) {
        goal.checkAlpha = std::min(goal.checkAlpha + kTickFadeRate * kUpdateSeconds, 1.0f);
    }
}

}  // namespace Lark
