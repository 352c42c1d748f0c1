#pragma once

#include "game/app/maths/CDrawableDummy.h"

namespace Lark {
class CDrawableObject;
}

// Puts one scene object of a level into the depth-sorted pass; its board marks the object as drawn
// by its owner, so the layered draw leaves it to this.
class CSortedObject : public CDrawableDummy {
public:
    // The scene object is not owned.
    explicit CSortedObject(Lark::CDrawableObject* sceneObject) : sceneObject(sceneObject) {}

    // The scene object drawn directly, also though it is drawn by its owner.
    void Draw(Lark::Graphics* g) override;
    // The y of the scene object's current position, so a moving object changes its place.
    float GetSortY() override;

    Lark::CDrawableObject* sceneObject;
};
