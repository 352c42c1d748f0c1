#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/world/CInteractionObj.h"

class CAnimation;
class CLevelContext;

// The target that stands for a wolf, a bear or a robber, so that the main hero or the sheriff is
// sent to the person like to any building. It answers for its person (the base's `person`, not
// owned): a bear's feed is paid and refunded in food, wolves and robbers cost nothing.
class CPersonsInteractionObj : public CInteractionObj {
public:
    // At (x, y), taking the type name as the action the hero plays there ("scare_wolf",
    // "feeding"); its one interaction point is that position.
    CPersonsInteractionObj(CLevelContext* board, CWorldPerson* person, float x, float y, const std::string& type);
    ~CPersonsInteractionObj() override;

    // Without a person always; else the person decides (a bear the level cannot feed shows its
    // shortage when costs are checked).
    bool CanInteract(bool checkCosts, bool force, bool showShortage) override;
    // One update of the hero's encounter with the person; true once it is over. Without a person
    // never finished.
    bool DoWork(CWorldPerson* hero) override;
    std::string GetActionName() override { return typeName; }
    // A bear's feed cost leaves the food counter, shown at the bear.
    void PayForAction(CActionKind kind) override;
    // No action stays ordered; a bear's feed cost comes back to the food counter.
    void RefundAction(CActionKind kind) override;
    void DrawOverSceneObject(Lark::Graphics* /*g*/) override {}
    // The person's queue marker; nothing without a person.
    void DrawQueueMarker(Lark::Graphics* g) override;
    // Replaces the overlay by the animation of the path, played once.
    void PlayOverlayAnimation(const std::string& animationPath) override;
    Lark::CBaseBoard* GetLayoutBoard() override { return nullptr; }
    int32_t GetObjectKind() override { return 2; }
    // A wolf or a robber 7, a bear 0, anything else (or no person) the pointer, 4.
    int32_t GetCursorType() override;
    bool IsRobberTarget(bool /*onlyWorking*/) override { return false; }
    // The position only; no way point is added.
    void RebuildInteractionPoints() override;

    CAnimation* GetOverlayAnimation() const { return overlayAnimation.get(); }

private:
    // The person's feed cost when it is a bear, else 0.
    int32_t FeedCost() const;

    std::unique_ptr<CAnimation> overlayAnimation;
    CLevelContext* board = nullptr;
};
