#pragma once

#include <cstdint>
#include <string>

#include "game/world/CInteractionObj.h"

// A target that answers only what every kind of object must answer itself: a worker may start, a
// job ends at once, nothing is paid or drawn.
class PlainTarget : public CInteractionObj {
public:
    using CInteractionObj::CInteractionObj;

    bool CanInteract(bool, bool, bool) override { return true; }
    bool DoWork(CWorldPerson*) override { return true; }
    std::string GetActionName() override { return "work"; }
    void PayForAction(CActionKind) override {}
    void RefundAction(CActionKind) override {}
    void DrawOverSceneObject(Lark::Graphics*) override {}
    void DrawQueueMarker(Lark::Graphics*) override {}
    int32_t GetObjectKind() override { return 0; }
    void RebuildInteractionPoints() override {}
};
